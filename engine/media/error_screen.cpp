/*
 * Paints an error message over the whole surface: a background rectangle first, then a title, then
 * the message, placed by the title's measured height. Both texts are laid out by one helper, which
 * turns to a spare glyph atlas when the usual one is full.
 */
#include "engine/media/error_screen.h"

#include "engine/media/draw/draw.h"
#include "engine/media/gfx/gfx.h"
#include "engine/media/text/draw_text.h"
#include "engine/media/text/font_atlas.h"
#include "engine/media/text/format_text.h"

namespace mogu {

namespace {
// A full atlas may be the very error shown: the screen then lays out on a spare one.
FormattedText layOut(Fonts& fonts, const TextOptions& t) {
    try {
        return formatText(fonts, t);
    } catch (const FontAtlasFull&) {
        // Only a full atlas is retried; an exception from this second layout goes on to the
        // caller.
        return formatTextOn(fonts.spareAtlas(), t);
    }
}
} // namespace

void drawErrorScreen(Gfx& gfx, Fonts& fonts, const std::string& message) {
    gfx.drawUnscaled([&] {
        const double w = gfx.width();
        const double h = gfx.height();
        RectOpts bg;
        bg.pos = Vec2(0, 0);
        bg.width = w;
        bg.height = h;
        bg.color = Color(0, 0, 255);
        bg.fixed = true;
        drawRect(gfx, bg);

        TextOptions t;
        t.font = std::string("monospace");
        t.size = 36;
        // Leaves 32 on each side: a surface 600 wide gives the text 536.
        t.width = w - 64;
        t.letterSpacing = 4;
        t.lineSpacing = 4;
        t.fixed = true;
        t.pos = Vec2(32, 32);
        t.text = "Error";
        t.color = Color(255, 128, 0);
        const FormattedText title = layOut(fonts, t);
        drawFormattedText(gfx, title);

        t.text = message;
        t.color = Color(255, 255, 255);
        t.pos = Vec2(32, 32 + title.height + 16);
        drawFormattedText(gfx, layOut(fonts, t));
    });
}

} // namespace mogu
