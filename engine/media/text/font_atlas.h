#pragma once

#include "engine/core/quad.h"
#include "engine/media/text/font_face.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace mogu {

class GfxContext;
class Texture;

// A rectangle in atlas pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const PixelRect&) const = default;
};

// The glyphs of one family, packed row by row into a 2048 x 2048 RGBA image on first use.
// The image lives on the CPU; the renderer copies the dirty regions into its texture.
class FontAtlas {
  public:
    static constexpr int kSize = 2048;

    FontAtlas(std::shared_ptr<FontFace> face, std::string filter,
              std::optional<FontOutline> outline);

    // Rasterises and places every character not yet held, in order. Throws
    // std::runtime_error("Font atlas exceeds character limit") when a cell no longer fits.
    void fill(const std::vector<std::string>& chars);

    const PixelRect* cell(const std::string& ch) const;
    static Quad quadOf(const PixelRect& cell);

    const std::string& family() const { return face_->family(); }
    const std::string& filter() const { return filter_; }
    const std::optional<FontOutline>& outline() const { return outline_; }
    FontFace& face() { return *face_; }
    size_t cellCount() const { return cells_.size(); }

    // The whole image, straight RGBA, kSize x kSize.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Regions written since the last call, oldest first; placing cells side by side in a
    // row grows one region.
    std::vector<PixelRect> takeDirty();

    // The GPU copy, made on first use with the family's filter and kept current: only the
    // regions written since the last call are copied in.
    Texture& texture(GfxContext& ctx);

  private:
    void place(const std::string& ch, const GlyphImage& img);

    std::shared_ptr<FontFace> face_;
    std::string filter_;
    std::optional<FontOutline> outline_;
    std::unordered_map<std::string, PixelRect> cells_;
    std::vector<uint8_t> pixels_;
    std::vector<PixelRect> dirty_;
    int cursorX_ = 0;
    int cursorY_ = 0;
    std::shared_ptr<Texture> tex_;
};

} // namespace mogu
