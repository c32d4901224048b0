#pragma once

#include <cstdint>
#include <span>

namespace mogu {

inline constexpr int kWindowIconSize = 32;

// The window icon: 32 x 32 pixels of RGBA, rows from the top, fully opaque.
std::span<const uint8_t> windowIconPixels();

} // namespace mogu
