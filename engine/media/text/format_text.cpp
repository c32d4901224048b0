/*
 * Lays text out into positioned characters. The public functions pick where the glyphs come from,
 * and one shared routine does the rest: it strips style markup, splits the text into characters,
 * has the atlas place the glyphs, breaks the lines, then aligns them and applies transforms.
 * Breaking finishes before aligning starts, since a line's shift depends on its final width.
 */
#include "engine/media/text/format_text.h"

#include "engine/media/text/char_split.h"
#include "engine/media/text/styled_text.h"
#include "engine/media/text/utf8.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace mogu {

namespace {
// `chars` and `source` run in parallel, so whatever shortens one must shorten the other.
struct Line {
    std::vector<FormattedChar> chars;
    std::vector<size_t> source; // index into the split text of each char
    double width = 0;
};

struct WrapPoint {
    size_t index = 0; // the space's index in the current line
    double x = 0;     // pen position at the space
};

// True for a single code point that takes one UTF-16 unit, which excludes emoji beyond U+FFFF and
// sequences.
bool isSingleUnit(const std::string& ch) {
    const auto cps = decodeUtf8(ch);
    return cps.size() == 1 && utf16Units(cps[0].cp) == 1;
}

// Offsets and angles add up while scale, colour and opacity multiply, so the general transform and
// a style can both act on one character.
void apply(FormattedChar& c, const CharTransform& t) {
    if (t.pos) c.pos = c.pos + *t.pos;
    if (t.scale) c.scale = c.scale.scale(*t.scale);
    if (t.angle) c.angle += *t.angle;
    // Multi-unit characters (emoji) keep their own colours.
    if (t.color && isSingleUnit(c.ch)) c.color = c.color.mult(*t.color);
    if (t.opacity && *t.opacity != 0) c.opacity *= *t.opacity;
}
} // namespace

namespace {
// Font data given directly skips the name lookup; a text without a font uses the default.
ResolvedFont resolveTextFont(Fonts& fonts, const TextFont& font) {
    if (const auto* data = std::get_if<FontData>(&font)) return *data;
    const auto* name = std::get_if<std::string>(&font);
    return fonts.resolve(name ? *name : fonts.defaultFont());
}

struct Cell {
    double w = 0, h = 0;
    Quad quad;
};

// Where the characters' cells come from: a family's atlas, rasterised on demand, or the
// fixed cells of a bitmap font.
struct Glyphs {
    // One of these two must be set before `cell` is called; the bitmap font wins if both are.
    // Neither is owned, so the sources must outlive the layout.
    FontAtlas* atlas = nullptr;
    const BitmapFontData* bitmap = nullptr;

    double baseSize() const { return bitmap ? bitmap->cellHeight : FontFace::kPixelSize; }
    std::optional<Cell> cell(const std::string& ch) const {
        if (bitmap) {
            const Quad* q = bitmap->glyph(ch);
            if (!q) return std::nullopt;
            return Cell{double(bitmap->cellWidth), double(bitmap->cellHeight), *q};
        }
        const PixelRect* c = atlas->cell(ch);
        if (!c) return std::nullopt;
        return Cell{double(c->w), double(c->h), FontAtlas::quadOf(*c)};
    }
};
} // namespace

FontAtlas* textAtlas(Fonts& fonts, const TextFont& font) {
    return fonts.atlasFor(resolveTextFont(fonts, font));
}

// Copies of a bitmap font share one glyph table, so its address gives them all the same key. Other
// fonts use their atlas's address, or null while unusable.
const void* textFontKey(Fonts& fonts, const TextFont& font) {
    const ResolvedFont resolved = resolveTextFont(fonts, font);
    if (const auto* bitmap = std::get_if<BitmapFontData>(&resolved)) return bitmap->glyphs.get();
    return fonts.atlasFor(resolved);
}

namespace {
FormattedText noLines(const TextOptions& opt) {
    FormattedText out;
    out.opt = opt;
    return out;
}

// The first pass places each cell by its top left corner and breaks lines; the second aligns the
// lines and moves positions to the cells' centres.
FormattedText layOut(const Glyphs& glyphs, const TextOptions& opt, bool skipWhenFull) {
    FormattedText out = noLines(opt);
    const StyledText styled = unwrapStyles(*opt.text);
    const std::vector<TextChar> chars = splitChars(styled.text);
    if (glyphs.atlas) {
        std::vector<std::string> names;
        names.reserve(chars.size());
        for (const auto& c : chars)
            names.push_back(c.ch);
        // Must run before the first `cell` lookup, which only finds glyphs already placed.
        glyphs.atlas->fill(names, skipWhenFull);
    }

    // A size of 0 means the font's own. At size 32 on a 64 px atlas the factor is 0.5, so a 40 px
    // cell advances 20.
    const double size = opt.size != 0 ? opt.size : glyphs.baseSize();
    const Vec2 s = opt.scale.scale(size / glyphs.baseSize());
    const double wrapWidth = opt.width;
    const double ls = opt.letterSpacing;
    const double lineStep = size + opt.lineSpacing;

    std::vector<Line> lines(1);
    std::optional<WrapPoint> wrap;
    double x = 0;
    double y = 0;
    double maxX = 0;
    auto newLine = [&](double width) {
        lines.back().width = width;
        lines.emplace_back();
        wrap.reset();
        x = 0;
    };

    size_t i = 0;
    while (i < chars.size()) {
        if (chars[i].ch == "\n") {
            y += lineStep;
            // The pen has already moved past the spacing after the last character, which is not
            // part of the line's width.
            newLine(x - ls);
            ++i;
            continue;
        }
        const std::optional<Cell> cell = glyphs.cell(chars[i].ch);
        // A character without a cell takes up no room and gets no index.
        if (!cell) {
            ++i;
            continue;
        }
        const double adv = cell->w * s.x;
        // A char on an empty line stays there even when wider than the wrap width.
        if (wrapWidth > 0 && x + adv > wrapWidth && !lines.back().chars.empty()) {
            // With a width of 100, cells 30 wide and no letter spacing, "ab cd" overflows at "c"
            // (90 + 30). The space was at index 2, x = 60, so "ab" stays with width 60 and the
            // walk resumes at "c".
            y += lineStep;
            Line& cur = lines.back();
            if (wrap) {
                // Carry the word after the last space over; the space itself is dropped.
                // The walk resumes there, as the char after the space may have no cell.
                i = cur.source[wrap->index] + 1;
                cur.chars.resize(wrap->index);
                cur.source.resize(wrap->index);
                newLine(wrap->x - ls);
                continue;
            }
            // With no space to break at, the line ends before this character, which is then placed
            // at the start of the next.
            newLine(x - ls);
        }
        FormattedChar fc;
        fc.ch = chars[i].ch;
        fc.tex = glyphs.atlas;
        fc.sheet = glyphs.bitmap ? glyphs.bitmap->tex : nullptr;
        fc.width = cell->w;
        fc.height = cell->h;
        fc.quad = cell->quad;
        fc.pos = {x, y};
        fc.scale = s;
        fc.color = opt.color;
        fc.opacity = opt.opacity;
        Line& cur = lines.back();
        // Taken before the push and the advance, so both values describe the space itself and
        // cutting there removes it.
        if (fc.ch == " ") wrap = WrapPoint{cur.chars.size(), x};
        cur.chars.push_back(std::move(fc));
        cur.source.push_back(i);
        x += adv;
        // Measured before letter spacing is added, so the text's width ends at the last glyph's
        // edge.
        maxX = std::max(maxX, x);
        x += ls;
        ++i;
    }
    lines.back().width = x - ls;
    // The last line adds its height without line spacing: two lines of 64 with a spacing of 10
    // give 74 + 64 = 138.
    y += size;
    out.height = y;
    out.width = wrapWidth > 0 ? wrapWidth : maxX;

    // The share of the free width put before a line: 120 in a width of 200 moves by 40 when
    // centred, by 80 when right-aligned.
    const double a = opt.align == "center" ? 0.5 : opt.align == "right" ? 1 : 0;
    int index = 0;
    for (auto& line : lines) {
        for (size_t k = 0; k < line.chars.size(); ++k) {
            FormattedChar& c = line.chars[k];
            c.pos.x += (out.width - line.width) * a + c.width * s.x / 2;
            c.pos.y += c.height * s.y / 2;
            // Runs after the lines are broken, so a transform changes how a character looks but
            // not the wrapping or the text's size. The index counts the characters kept, across
            // all lines.
            if (opt.transform) apply(c, opt.transform(index, c.ch));
            // Styles follow the characters they were written around.
            const std::string& style = styled.styleAt(chars[line.source[k]].offset);
            // Applied after the general transform and on top of it; a style name without an entry
            // changes nothing.
            if (!style.empty()) {
                auto it = opt.styles.find(style);
                if (it != opt.styles.end() && it->second) apply(c, it->second(index, c.ch));
            }
            out.chars.push_back(std::move(c));
            ++index;
        }
    }
    return out;
}
} // namespace

FormattedText formatText(Fonts& fonts, const TextOptions& opt) {
    if (!opt.text) throw std::runtime_error("formatText() requires property \"text\".");
    if (opt.text->empty()) return noLines(opt);
    const ResolvedFont resolved = resolveTextFont(fonts, opt.font);
    Glyphs glyphs;
    // Points into `resolved`, which therefore has to live until the layout returns.
    glyphs.bitmap = std::get_if<BitmapFontData>(&resolved);
    if (!glyphs.bitmap) glyphs.atlas = fonts.atlasFor(resolved);
    if (!glyphs.atlas && !glyphs.bitmap) return noLines(opt);
    return layOut(glyphs, opt, false);
}

// Skips font resolution and uses the given atlas whatever `opt.font` says. Characters that no
// longer fit are left out where `formatText` would throw.
FormattedText formatTextOn(FontAtlas& atlas, const TextOptions& opt) {
    if (!opt.text) throw std::runtime_error("formatText() requires property \"text\".");
    if (opt.text->empty()) return noLines(opt);
    Glyphs glyphs;
    glyphs.atlas = &atlas;
    return layOut(glyphs, opt, true);
}

} // namespace mogu
