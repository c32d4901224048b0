#pragma once

#include "engine/media/gfx/image_data.h"

#include <cstdint>
#include <span>
#include <vector>

namespace mogu {

// Decodes a PNG file of any colour type and bit depth to straight 8-bit RGBA. Throws
// std::runtime_error when the bytes are not a readable PNG.
ImageData decodePng(std::span<const uint8_t> bytes);

// Encodes RGBA pixels as a PNG file (the engine's built-in pictures are made this way, so
// they go through the same decoding as every other picture).
std::vector<uint8_t> encodePng(const ImageData& image);

} // namespace mogu
