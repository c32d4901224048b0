/*
 * Checks the pixel buffer against the given size, then has libpng's simplified API encode and
 * write it in one call.
 */
#include "shell/headless/png_writer.h"

#include <cstdio>
#include <png.h>
#include <vector>

namespace mogu {

bool writePng(const std::string& path, std::span<const uint8_t> rgba, int width, int height) {
    // The cast makes the whole product size_t, not int; 600 x 600 needs exactly 1,440,000 bytes.
    if (rgba.size() != static_cast<size_t>(width) * height * 4) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    const int ok =
        png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), width * 4, nullptr);
    png_image_free(&image);
    return ok != 0;
}

} // namespace mogu
