#pragma once

#include "engine/core/quad.h"
#include "engine/media/text/font_face.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace mogu {

class GfxContext;
class Texture;

// A family's atlas has no room left for a cell.
struct FontAtlasFull : std::runtime_error {
    FontAtlasFull() : std::runtime_error("Font atlas exceeds character limit") {}
};

// A rectangle in atlas pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const PixelRect&) const = default;
};

// The glyphs of one family, packed row by row into a 2048 x 2048 RGBA image on first use.
// Cells and their quads are in that image's units, but the texture holds only its top rows
// that are in use (a power of two, grown as cells are placed): a family rarely needs more
// than a few rows. Newly placed glyphs wait on the CPU only until the texture takes them; no
// copy of the whole image is kept.
class FontAtlas {
  public:
    static constexpr int kSize = 2048;

    // Pixels placed since the texture last took them: a run of cells placed side by side in
    // one row. Rows of `rgba` are `stride` pixels apart, room for the row's remaining cells.
    struct Strip {
        PixelRect rect;
        int stride = 0;
        std::vector<uint8_t> rgba;
    };

    FontAtlas(std::shared_ptr<FontFace> face, std::string filter,
              std::optional<FontOutline> outline);

    // Rasterises and places every character not yet held, in order. Throws FontAtlasFull
    // when a cell no longer fits, or with `skipWhenFull` leaves such characters without one.
    void fill(const std::vector<std::string>& chars, bool skipWhenFull = false);

    const PixelRect* cell(const std::string& ch) const;
    static Quad quadOf(const PixelRect& cell);

    const std::string& family() const { return face_->family(); }
    const std::string& filter() const { return filter_; }
    const std::optional<FontOutline>& outline() const { return outline_; }
    FontFace& face() { return *face_; }
    size_t cellCount() const { return cells_.size(); }

    // Straight RGBA strips waiting for the texture, oldest first.
    const std::vector<Strip>& pending() const { return pending_; }

    // The GPU copy, made on first use (cleared) with the family's filter and kept current:
    // the pending strips are copied in and let go. When the cells outgrow it, a taller
    // texture takes its place: draws still waiting with the old one must be flushed first.
    Texture& texture(GfxContext& ctx);
    bool outgrowsTexture() const;
    // A quad of the image (a cell's) in units of the texture's size; exact, as both heights
    // are powers of two.
    Quad textureQuad(const Quad& q) const;

  private:
    void place(const std::string& ch, const GlyphImage& img);
    // The texture's height for the cells placed: always a row to spare below them, as
    // linear sampling at the top cells' edge reads the clamped bottom row.
    int textureHeight() const;
    void grow(GfxContext& ctx, int height);

    std::shared_ptr<FontFace> face_;
    std::string filter_;
    std::optional<FontOutline> outline_;
    std::unordered_map<std::string, PixelRect> cells_;
    std::vector<Strip> pending_;
    int cursorX_ = 0;
    int cursorY_ = 0;
    int bottom_ = 0; // of the lowest cell
    std::shared_ptr<Texture> tex_;
};

} // namespace mogu
