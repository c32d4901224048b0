/*
 * Draws a circle from the component's radius and fill combined with the object's render
 * properties, and reports the square that encloses it.
 */
#include "engine/media/components/circle.h"

#include "engine/core/anchor.h"
#include "engine/core/format.h"
#include "engine/core/game_obj.h"
#include "engine/media/components/render_props.h"
#include "engine/media/draw/draw.h"
#include "engine/media/engine_media.h"

#include <cmath>

namespace mogu {

void CircleComp::declare(MemberDecl& d) {
    d.field("radius", radius);
    d.op("renderArea");
}

void CircleComp::draw() {
    Gfx* gfx = EngineMedia::of(object()).gfx();
    // Without a graphics object there is nothing to draw on, so the call does nothing.
    if (!gfx) return;
    const RenderProps rp = getRenderProps(object());
    CircleOpts o;
    o.radius = radius;
    o.fill = fill_;
    o.anchor = rp.anchor;
    applyRenderProps(o, rp);
    o.outline = rp.outline;
    drawCircle(*gfx, o);
}

std::optional<Shape> CircleComp::renderArea() const {
    // A radius of 10 without an anchor, or while detached, gives a 20 by 20 square from (-10,
    // -10).
    const Vec2 at = obj && anchorOf(*obj) ? Vec2{0, 0} : Vec2{-radius, -radius};
    return Rect(at, 2 * radius, 2 * radius);
}

std::optional<std::string> CircleComp::inspect() const {
    // Rounded up, so a radius of 12.2 is shown as 13.
    return fmtNum(std::ceil(radius));
}

std::shared_ptr<CircleComp> circle(double radius, CircleCompOpts opts) {
    return std::make_shared<CircleComp>(radius, opts);
}

} // namespace mogu
