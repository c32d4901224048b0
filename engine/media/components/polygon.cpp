/*
 * Draws the component's points as a polygon, building the options afresh from the current fields
 * on each draw, so changed points, colours or radius show the next time.
 */
#include "engine/media/components/polygon.h"

#include "engine/media/components/render_props.h"
#include "engine/media/draw/draw.h"
#include "engine/media/engine_media.h"

namespace mogu {

void PolygonComp::declare(MemberDecl& d) {
    d.field("pts", pts);
    d.field("colors", colors);
    d.field("radius", radius);
    d.op("renderArea");
}

void PolygonComp::draw() {
    Gfx* gfx = EngineMedia::of(object()).gfx();
    if (!gfx) return;
    const RenderProps rp = getRenderProps(object());
    PolygonOpts o;
    o.pts = pts;
    o.colors = colors;
    o.fill = fill_;
    o.radius = radius;
    // Unlike the circle, rp.anchor is not copied into the options, as the points are drawn where
    // they are.
    applyRenderProps(o, rp);
    o.outline = rp.outline;
    drawPolygon(*gfx, o);
}

std::shared_ptr<PolygonComp> polygon(std::vector<Vec2> pts, PolygonCompOpts opts) {
    return std::make_shared<PolygonComp>(std::move(pts), std::move(opts));
}

} // namespace mogu
