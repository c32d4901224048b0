/*
 * Opens font bytes with FreeType and draws characters from them into RGBA images. The constructor
 * first checks that the file is complete, then opens the face and works out the baseline that
 * places glyphs in their cells. Drawing a character takes two steps: its code points are laid
 * along a pen to find the image's width, then each glyph is rendered and blended in, outlines
 * before fills. The face and its glyph slot are shared state that each load overwrites.
 */
#include "engine/media/text/font_face.h"

#include "engine/media/text/utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace mogu {

namespace {
// FreeType's own error strings; the library is usually built without FT_Error_String's.
const char* ftErrorText(FT_Error err) {
#undef FTERRORS_H_
// The error list header expands through these macros into a switch with one case per error.
// FreeType's main header has already included it, so its guard is undefined first to let it in
// again.
#define FT_ERROR_START_LIST switch (err) {
#define FT_ERRORDEF(e, v, s)                                                                       \
    case v:                                                                                        \
        return s;
#define FT_ERROR_END_LIST }
#include FT_ERRORS_H
    // Reached when the code matches no entry; `ftMessage` then falls back on the number.
    return nullptr;
}

std::string ftMessage(FT_Error err) {
    const char* s = ftErrorText(err);
    return s ? s : "FreeType error " + std::to_string(err);
}

// Reads big-endian, the byte order of these font files. The caller makes sure that four bytes are
// there.
uint32_t readU32(std::span<const uint8_t> b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// FreeType opens a TrueType/OpenType file cut short (a partial download) and draws whatever
// glyphs survive; such a file is refused whole instead, as a damaged font should be.
void checkTablesInside(std::span<const uint8_t> b) {
    constexpr uint32_t kCollection = 0x74746366; // "ttcf"
    constexpr uint32_t kSfnt[] = {0x00010000, 0x74727565, 0x4f54544f, 0x74797031};
    if (b.size() < 12) return; // too short for any format: FreeType names the fault
    size_t dir = 0;
    const uint32_t tag = readU32(b, 0);
    if (tag == kCollection) {
        if (b.size() < 16) throw std::runtime_error("Truncated font: collection header");
        // Only the first font of a collection is checked, the same one the constructor opens with
        // face index 0.
        dir = readU32(b, 12);
    } else if (std::find(std::begin(kSfnt), std::end(kSfnt), tag) == std::end(kSfnt)) {
        return; // another format FreeType reads
    }
    // `dir` comes from the file, so it is compared first: the subtraction would wrap if it lay
    // past the end.
    if (dir > b.size() || b.size() - dir < 12)
        throw std::runtime_error("Truncated font: table directory");
    const size_t tables = size_t(b[dir + 4]) << 8 | b[dir + 5];
    // Records of 16 bytes follow a 12-byte header. With 60 bytes left from `dir`, (60 - 12) / 16
    // gives room for 3 tables.
    if ((b.size() - dir - 12) / 16 < tables)
        throw std::runtime_error("Truncated font: table directory");
    for (size_t i = 0; i < tables; ++i) {
        const size_t rec = dir + 12 + 16 * i;
        // Offset and length are 32 bits each; adding them in 64 bits keeps a huge pair from
        // wrapping to a small end that would pass.
        const uint64_t end = uint64_t(readU32(b, rec + 8)) + readU32(b, rec + 12);
        if (end > b.size()) {
            std::string name(reinterpret_cast<const char*>(&b[rec]), 4);
            // The tag is raw file data, so unprintable bytes become '?' in the message.
            for (char& c : name)
                if (c < 0x20 || c > 0x7e) c = '?';
            throw std::runtime_error("Truncated font: table '" + name + "' ends past the data");
        }
    }
}

bool isAsciiWhitespace(char32_t c) {
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

// Straight-alpha "source over" of one colour with coverage `a` (0..255) onto a pixel.
void blendOver(uint8_t* px, const Color& c, int a) {
    // Leaving early here also keeps `oa` above zero for the division below.
    if (a <= 0) return;
    const double sa = a / 255.0;
    const double da = px[3] / 255.0;
    const double oa = sa + da * (1 - sa);
    const double src[3] = {c.r, c.g, c.b};
    for (int k = 0; k < 3; ++k) {
        // White with coverage 128 over opaque black gives sa = 0.502 and oa = 1, so each channel
        // becomes 128 and alpha stays 255.
        px[k] = static_cast<uint8_t>(std::lround((src[k] * sa + px[k] * da * (1 - sa)) / oa));
    }
    px[3] = static_cast<uint8_t>(std::lround(oa * 255));
}

// A glyph and its pen position in 1/64 pixel, kept so that the outline and fill passes draw at the
// same places.
struct Placed {
    FT_UInt index = 0;
    FT_Pos penX = 0; // 26.6
};
} // namespace

struct FontFace::Impl {
    // FreeType reads from this buffer while the face is open and makes no copy, so it must stay
    // unchanged until the face is released.
    std::vector<uint8_t> bytes;
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    int baseline = 0; // pixels from the top of the em box

    // The face goes before the library that owns it. The null tests cover a constructor that threw
    // halfway.
    ~Impl() {
        if (face) FT_Done_Face(face);
        if (lib) FT_Done_FreeType(lib);
    }

    // Draws the glyph at (x, y) of the pen (26.6 x, whole-pixel baseline) into `img`.
    void draw(GlyphImage& img, const Placed& g, int ox, int oy, const Color& color,
              FT_Stroker stroker) {
        // The face has a single glyph slot, so the glyph is loaded again here. One that fails to
        // load is left out without an error.
        if (FT_Load_Glyph(face, g.index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return;
        FT_Glyph glyph = nullptr;
        if (FT_Get_Glyph(face->glyph, &glyph)) return;
        // Swaps the glyph for its stroked border and frees the original, as the last argument
        // asks.
        if (stroker) FT_Glyph_Stroke(&glyph, stroker, 1);
        // Only the fraction of a pixel goes to the renderer; whole pixels are added to `left`. A
        // pen at 100 splits into 1 pixel and 36/64.
        FT_Vector origin{g.penX & 63, 0};
        if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, &origin, 1)) {
            // A failed conversion leaves the glyph as it was, so it still has to be released here.
            FT_Done_Glyph(glyph);
            return;
        }
        auto* bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
        const FT_Bitmap& bm = bg->bitmap;
        const int left = ox + static_cast<int>(g.penX >> 6) + bg->left;
        // FreeType measures `top` upwards from the baseline, while image rows run downwards.
        const int top = oy + baseline - bg->top;
        for (int r = 0; r < static_cast<int>(bm.rows); ++r) {
            const int y = top + r;
            // Glyphs may reach past their advance or the em box; what falls outside the image is
            // cut off.
            if (y < 0 || y >= img.height) continue;
            for (int c = 0; c < static_cast<int>(bm.width); ++c) {
                const int x = left + c;
                if (x < 0 || x >= img.width) continue;
                blendOver(&img.rgba[(static_cast<size_t>(y) * img.width + x) * 4], color,
                          bm.buffer[r * bm.pitch + c]);
            }
        }
        FT_Done_Glyph(glyph);
    }
};

FontFace::FontFace(std::string family, std::span<const uint8_t> bytes)
    : family_(std::move(family)), impl_(std::make_unique<Impl>()) {
    checkTablesInside(bytes);
    impl_->bytes.assign(bytes.begin(), bytes.end());
    if (FT_Error e = FT_Init_FreeType(&impl_->lib)) throw std::runtime_error(ftMessage(e));
    if (FT_Error e =
            FT_New_Memory_Face(impl_->lib, impl_->bytes.data(),
                               static_cast<FT_Long>(impl_->bytes.size()), 0, &impl_->face)) {
        throw std::runtime_error(ftMessage(e));
    }
    if (FT_Error e = FT_Set_Pixel_Sizes(impl_->face, 0, kPixelSize)) {
        throw std::runtime_error(ftMessage(e));
    }
    // Ascender and descender scaled to fill the em box, so descenders stay inside the cell.
    const double asc = impl_->face->ascender;
    // The descender is normally negative, so this is the full height. With 800 and -200 the
    // baseline is 64 * 800 / 1000 = 51.2, rounded to 51.
    const double span = asc - impl_->face->descender;
    impl_->baseline =
        span > 0 ? static_cast<int>(std::lround(kPixelSize * asc / span)) : kPixelSize;
}

// Defined here because destroying the `unique_ptr` needs the complete `Impl`.
FontFace::~FontFace() = default;

GlyphImage FontFace::rasterise(std::string_view ch, const std::optional<FontOutline>& outline) {
    ++rasterCount_;
    FT_Face face = impl_->face;
    // Lay the code points side by side; joiners and selectors the font lacks draw nothing.
    std::vector<Placed> glyphs;
    FT_Pos pen = 0;
    bool first = true;
    for (const auto& cp : decodeUtf8(ch)) {
        const char32_t c = isAsciiWhitespace(cp.cp) ? U' ' : cp.cp;
        const FT_UInt index = FT_Get_Char_Index(face, c);
        const bool wasFirst = first;
        first = false;
        // An unknown first code point still draws the font's missing-glyph shape; unknown later
        // ones are dropped.
        if (index == 0 && !wasFirst) continue;
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) continue;
        glyphs.push_back({index, pen});
        pen += face->glyph->linearHoriAdvance >> 10; // 16.16 -> 26.6
    }
    const double o = outline ? std::max(0.0, outline->width) : 0.0;
    GlyphImage img;
    // A pen of 2470 is 38.59 px; with an outline of 2 the image is 43 wide and 64 + 6 = 70 high.
    img.width = static_cast<int>(std::ceil(pen / 64.0 + 2 * o));
    img.height = static_cast<int>(std::ceil(kPixelSize + 3 * o));
    img.rgba.assign(static_cast<size_t>(img.width) * img.height * 4, 0);
    const int off = static_cast<int>(std::lround(o));
    if (outline && o > 0) {
        FT_Stroker stroker = nullptr;
        // Without a stroker the fill below is still drawn, in a cell that keeps the outline's
        // room.
        if (!FT_Stroker_New(impl_->lib, &stroker)) {
            // The radius is in 1/64 pixel, so the border reaches `o` pixels to either side of the
            // contour.
            FT_Stroker_Set(stroker, static_cast<FT_Fixed>(std::lround(o * 64)),
                           FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
            for (const auto& g : glyphs)
                impl_->draw(img, g, off, off, outline->color, stroker);
            FT_Stroker_Done(stroker);
        }
    }
    // Fills come after every outline, so one glyph's outline cannot cover its neighbour's fill.
    for (const auto& g : glyphs)
        impl_->draw(img, g, off, off, Color(255, 255, 255), nullptr);
    return img;
}

} // namespace mogu
