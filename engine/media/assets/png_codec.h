#pragma once

#include "engine/media/gfx/image_data.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace mogu {

// Decodes a PNG file of any colour type and bit depth to straight 8-bit RGBA. Throws
// std::runtime_error when the bytes are not a readable PNG.
ImageData decodePng(std::span<const uint8_t> bytes);

// Reads a PNG top to bottom a band of rows at a time, as `decodePng` would decode it, so a
// large picture can go where it belongs without a whole decoded copy. Interlaced files
// cannot be read so (their rows arrive in passes over the whole picture): the constructor
// throws for them as for unreadable bytes; `decodePng` still reads them. The bytes must
// outlive the reader.
class PngRowReader {
  public:
    explicit PngRowReader(std::span<const uint8_t> bytes);
    ~PngRowReader();
    PngRowReader(const PngRowReader&) = delete;
    PngRowReader& operator=(const PngRowReader&) = delete;

    int width() const;
    int height() const;
    // Decodes the next `rows` rows into `out` (rows x width x 4 bytes). Throws
    // std::runtime_error when the file breaks off or is damaged, or past the last row.
    void readRows(uint8_t* out, int rows);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// Width and height from the header alone, or nothing when the bytes do not start a PNG.
std::optional<std::pair<int, int>> pngSize(std::span<const uint8_t> bytes);

// Encodes RGBA pixels as a PNG file (the engine's built-in pictures are made this way, so
// they go through the same decoding as every other picture).
std::vector<uint8_t> encodePng(const ImageData& image);

} // namespace mogu
