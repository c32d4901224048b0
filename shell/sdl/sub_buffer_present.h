#pragma once

#include "engine/core/platform.h"

#include <span>

namespace mogu {

// Presents a window by copying parts of its back buffer to the screen (GLX's
// GLX_MESA_copy_sub_buffer) instead of swapping. The back buffer is then never swapped away,
// so it keeps the last frame, and a frame that changed a few boxes sends only those: a
// software driver otherwise fills the whole window again every frame.
class SubBufferPresent {
  public:
    // Usable only for the current GLX context of an X11 window with the extension; empty
    // otherwise (EGL, Wayland, Windows, a page).
    static SubBufferPresent forCurrentContext();

    explicit operator bool() const { return copy_ != nullptr; }
    // Shows the rects (window pixels, rows from the bottom) of the back buffer on screen.
    void present(std::span<const WindowRect> rects) const;

  private:
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int width,
                                   int height);
    CopySubBuffer copy_ = nullptr;
    void* display_ = nullptr;
    unsigned long drawable_ = 0;
};

} // namespace mogu
