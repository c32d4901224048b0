#pragma once

namespace mogu {

// The one window's fixed settings: client area in logical pixels, never resized by the user.
struct WindowConfig {
    const char* title;
    int width;
    int height;
};

inline constexpr WindowConfig kMainWindow{"Mogu Vorlith", 600, 600};

} // namespace mogu
