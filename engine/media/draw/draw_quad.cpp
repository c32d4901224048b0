#include "engine/media/draw/draw.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace mogu {

void drawUVQuad(Gfx& gfx, const UVQuadOpts& opt) {
    if (!opt.width || !opt.height)
        throw std::runtime_error(R"(drawUVQuad() requires property "width" and "height".)");
    const double w = *opt.width, h = *opt.height;
    if (w <= 0 || h <= 0) return;
    const Quad q = opt.quad.value_or(Quad{});
    const Color color = opt.color.value_or(Color{});
    const double opacity = opt.opacity.value_or(1);

    // A tenth of a texel in, so neighbours on a shared sheet never bleed in.
    const double dx = opt.tex ? 0.1 / opt.tex->width() : 0;
    const double dy = opt.tex ? 0.1 / opt.tex->height() : 0;
    double uL = q.x + dx, uR = q.x + q.w - dx;
    double vT = q.y + dy, vB = q.y + q.h - dy;
    if (opt.flipX) std::swap(uL, uR);
    if (opt.flipY) std::swap(vT, vB);

    Gfx::TransformScope scope(gfx);
    if (opt.pos) gfx.pushTranslate(*opt.pos);
    if (opt.angle) gfx.pushRotate(*opt.angle);
    if (opt.scale) gfx.pushScale(*opt.scale);
    gfx.pushTranslate(centeredAnchorOffset(opt.anchor.value_or("topleft"), w, h));

    const Vertex verts[4] = {
        {{-w / 2, h / 2}, {uL, vB}, color, opacity},
        {{-w / 2, -h / 2}, {uL, vT}, color, opacity},
        {{w / 2, -h / 2}, {uR, vT}, color, opacity},
        {{w / 2, h / 2}, {uR, vB}, color, opacity},
    };
    const uint16_t indices[6] = {0, 1, 3, 1, 2, 3};
    // Opaque texels at full opacity through the default shader replace what is under them
    // whether blended or not; unblended, the driver neither reads the target nor keeps
    // drawing what the quad hides.
    const bool opaque =
        opacity == 1 && opt.shader.empty() && opt.tex && opt.tex->opaqueRegion(q.x, q.y, q.w, q.h);
    // A picture mostly transparent is drawn only over the part that shows (the default shader
    // gives its transparent texels alpha 0, which blends to nothing), with two texels
    // to spare (samples sit a tenth of a texel in; linear sampling reaches half a texel).
    std::optional<ViewRect> shown;
    if (!opaque && opt.tex && opt.shader.empty())
        if (const auto v = opt.tex->visiblePart(q.x, q.y, q.w, q.h)) {
            const double tw = opt.tex->width(), th = opt.tex->height();
            const double rx = q.x * tw, ry = q.y * th, rw = q.w * tw, rh = q.h * th;
            double a0 = std::clamp((v->x0 - 2 - rx) / rw, 0.0, 1.0);
            double a1 = std::clamp((v->x1 + 2 - rx) / rw, 0.0, 1.0);
            double b0 = std::clamp((v->y0 - 2 - ry) / rh, 0.0, 1.0);
            double b1 = std::clamp((v->y1 + 2 - ry) / rh, 0.0, 1.0);
            if (opt.flipX) std::tie(a0, a1) = std::pair{1 - a1, 1 - a0};
            if (opt.flipY) std::tie(b0, b1) = std::pair{1 - b1, 1 - b0};
            if (a1 > a0 && b1 > b0)
                shown = ViewRect{-w / 2 + a0 * w, -h / 2 + b0 * h, (a1 - a0) * w, (b1 - b0) * h};
            else
                shown = ViewRect{};
        }
    gfx.drawRaw(verts, indices, opt.fixed, opt.tex, opt.shader, opt.uniform, !opaque, shown);
}

void drawTexture(Gfx& gfx, const TextureOpts& opt) {
    if (!opt.tex) throw std::runtime_error(R"(drawTexture() requires property "tex".)");
    const Quad q = opt.quad.value_or(Quad{});
    const double s = opt.tex->width() * q.w;
    const double t = opt.tex->height() * q.h;
    const double w = opt.width.value_or(0), h = opt.height.value_or(0);
    Vec2 fit{1, 1};
    if (w != 0 && h != 0)
        fit = {w / s, h / t};
    else if (w != 0)
        fit = Vec2{w / s};
    else if (h != 0)
        fit = Vec2{h / t};

    drawUVQuad(gfx, {.width = s,
                     .height = t,
                     .pos = opt.pos,
                     .scale = fit.scale(opt.scale.value_or(Vec2{1, 1})),
                     .angle = opt.angle,
                     .anchor = opt.anchor,
                     .color = opt.color,
                     .opacity = opt.opacity,
                     .tex = opt.tex,
                     .quad = q,
                     .flipX = opt.flipX,
                     .flipY = opt.flipY,
                     .fixed = opt.fixed,
                     .shader = opt.shader,
                     .uniform = opt.uniform});
}

} // namespace mogu
