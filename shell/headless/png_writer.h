#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace mogu {

// Writes RGBA rows from the top as an 8-bit PNG file; false when the file cannot be written.
bool writePng(const std::string& path, std::span<const uint8_t> rgba, int width, int height);

} // namespace mogu
