#pragma once

#include "engine/media/gfx/image_data.h"

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace mogu {

// Decodes a PNG file of any colour type and bit depth to straight 8-bit RGBA. Throws
// std::runtime_error when the bytes are not a readable PNG.
ImageData decodePng(std::span<const uint8_t> bytes);

// Width and height from the header alone, or nothing when the bytes do not start a PNG.
std::optional<std::pair<int, int>> pngSize(std::span<const uint8_t> bytes);

// Encodes RGBA pixels as a PNG file (the engine's built-in pictures are made this way, so
// they go through the same decoding as every other picture).
std::vector<uint8_t> encodePng(const ImageData& image);

} // namespace mogu
