#include "engine/media/assets/png_codec.h"

#include <cstring>
#include <png.h>
#include <stdexcept>
#include <string>

namespace mogu {

ImageData decodePng(std::span<const uint8_t> bytes) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size()))
        throw std::runtime_error(std::string("Invalid PNG: ") + img.message);
    // Straight alpha, as the atlas sheets hold it.
    img.format = PNG_FORMAT_RGBA;
    ImageData out;
    out.width = static_cast<int>(img.width);
    out.height = static_cast<int>(img.height);
    out.data.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, out.data.data(), 0, nullptr)) {
        std::string message = img.message;
        png_image_free(&img);
        throw std::runtime_error("Invalid PNG: " + message);
    }
    return out;
}

std::optional<std::pair<int, int>> pngSize(std::span<const uint8_t> bytes) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) return std::nullopt;
    std::pair<int, int> size(static_cast<int>(img.width), static_cast<int>(img.height));
    png_image_free(&img);
    return size;
}

std::vector<uint8_t> encodePng(const ImageData& image) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(image.width);
    img.height = static_cast<png_uint_32>(image.height);
    img.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&img, nullptr, &size, 0, image.data.data(), 0, nullptr))
        throw std::runtime_error(std::string("PNG encoding failed: ") + img.message);
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&img, out.data(), &size, 0, image.data.data(), 0, nullptr))
        throw std::runtime_error(std::string("PNG encoding failed: ") + img.message);
    out.resize(size);
    return out;
}

} // namespace mogu
