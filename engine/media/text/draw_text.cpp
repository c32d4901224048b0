/*
 * Turns laid-out characters into quads. The text's position, angle and anchor offset are pushed
 * once as transforms, then each character is drawn inside them with its own position, scale and
 * angle.
 */
#include "engine/media/text/draw_text.h"

#include "engine/core/anchor.h"
#include "engine/media/draw/draw.h"
#include "engine/media/gfx/gfx.h"
#include "engine/media/text/font_atlas.h"
#include "engine/media/text/format_text.h"

namespace mogu {

void drawFormattedText(Gfx& gfx, const FormattedText& text) {
    const TextOptions& opt = text.opt;
    Gfx::TransformScope scope(gfx);
    // The order matters: the anchor offset lies in the turned space, so the text turns about
    // `opt.pos`.
    gfx.pushTranslate(opt.pos);
    gfx.pushRotate(opt.angle);
    gfx.pushTranslate(cornerAnchorOffset(opt.anchor, text.width, text.height));
    for (const auto& c : text.chars) {
        UVQuadOpts q;
        if (c.tex) {
            // Draws waiting in the batch name the atlas's texture; a taller one replaces it.
            if (c.tex->outgrowsTexture()) gfx.flush();
            // This call may create or grow the texture, so it comes before `textureQuad`, which
            // scales by the texture's current height.
            q.tex = &c.tex->texture(gfx.ctx());
            q.quad = c.tex->textureQuad(c.quad);
        } else {
            q.tex = c.sheet; // a bitmap font's cell, already in its sheet's units
            q.quad = c.quad;
        }
        q.width = c.width;
        q.height = c.height;
        q.pos = c.pos;
        q.scale = c.scale;
        q.angle = c.angle;
        q.color = c.color;
        q.opacity = c.opacity;
        // Layout leaves `c.pos` at the cell's centre, so scale and angle act about that point.
        q.anchor = Anchor(std::string("center"));
        q.fixed = opt.fixed;
        q.shader = opt.shader;
        q.uniform = opt.uniform;
        drawUVQuad(gfx, q);
    }
}

void drawText(Gfx& gfx, Fonts& fonts, const TextOptions& opt) {
    drawFormattedText(gfx, formatText(fonts, opt));
}

} // namespace mogu
