#pragma once

#include "engine/media/text/font_face.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace mogu {

// Options a loaded font may be given.
struct FontOptions {
    std::optional<std::string> filter;
    std::optional<int> size;
    std::optional<FontOutline> outline;
};

// A loaded font family: its face plus how its atlas is sampled and outlined.
struct FontData {
    static constexpr int kMaxSize = 256;

    std::shared_ptr<FontFace> fontface;
    std::string filter = "linear";
    // Validated and kept; the atlas always rasterises at 64 px.
    int size = 64;
    std::optional<FontOutline> outline;
};

// Makes the face named `family` from font bytes. Throws std::runtime_error with
// "Max font size: 256" for a size above the limit, or with the decoder's message.
FontData fontDataFromBytes(std::string family, std::span<const uint8_t> bytes,
                           const FontOptions& options = {});

} // namespace mogu
