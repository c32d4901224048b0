#pragma once

#include "engine/core/color.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mogu {

// An outline baked into a family's glyphs.
struct FontOutline {
    double width = 1;
    Color color{0, 0, 0};
};

// One rasterised character: straight RGBA rows, white with the coverage in alpha (the
// outline, when there is one, in its own colour underneath).
struct GlyphImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// A font family made from TrueType/OpenType bytes. Glyphs are always drawn at 64 px with
// the top of the em box at y = 0.
class FontFace {
  public:
    static constexpr int kPixelSize = 64;

    // Throws std::runtime_error with the decoder's message when the bytes are not a font.
    FontFace(std::string family, std::span<const uint8_t> bytes);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& family() const { return family_; }

    // Draws one user-perceived character. Width: the advance rounded up to a whole pixel;
    // height: 64; an outline of width o adds 2o to the width and 3o to the height.
    GlyphImage rasterise(std::string_view ch, const std::optional<FontOutline>& outline);

    // How many characters this face has rasterised so far.
    int rasterCount() const { return rasterCount_; }

  private:
    struct Impl;
    std::string family_;
    std::unique_ptr<Impl> impl_;
    int rasterCount_ = 0;
};

} // namespace mogu
