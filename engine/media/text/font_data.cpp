/*
 * Fills in the defaults of a font's options, then builds its face from the bytes.
 */
#include "engine/media/text/font_data.h"

#include <stdexcept>

namespace mogu {

FontData fontDataFromBytes(std::string family, std::span<const uint8_t> bytes,
                           const FontOptions& options) {
    FontData data;
    data.size = options.size.value_or(64);
    // Checked before the face is made, so an excessive size fails without parsing the bytes; 256
    // itself passes.
    if (data.size > FontData::kMaxSize) {
        throw std::runtime_error("Max font size: " + std::to_string(FontData::kMaxSize));
    }
    data.filter = options.filter.value_or("linear");
    data.outline = options.outline;
    data.fontface = std::make_shared<FontFace>(std::move(family), bytes);
    return data;
}

} // namespace mogu
