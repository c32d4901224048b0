/*
 * Draws a rectangle sized by its own fields and styled by whatever render members its object
 * holds, and offers width, height and radius as members of that object.
 */
#include "engine/media/components/rect.h"

#include "engine/core/format.h"
#include "engine/media/components/render_props.h"
#include "engine/media/draw/draw.h"
#include "engine/media/engine_media.h"

#include <cmath>

namespace mogu {

void RectComp::declare(MemberDecl& d) {
    d.field("width", width);
    d.field("height", height);
    d.field("radius", radius);
    d.op("renderArea");
}

void RectComp::draw() {
    Gfx* gfx = EngineMedia::of(object()).gfx();
    if (!gfx) return;
    const RenderProps rp = getRenderProps(object());
    RectOpts o;
    o.width = width;
    o.height = height;
    o.radius = radius;
    o.fill = fill_;
    // applyRenderProps leaves anchor and outline alone, so both are copied by hand here; without
    // these lines they would have no effect.
    o.anchor = rp.anchor;
    applyRenderProps(o, rp);
    o.outline = rp.outline;
    drawRect(*gfx, o);
}

std::optional<std::string> RectComp::inspect() const {
    return fmtNum(std::ceil(width)) + ", " + fmtNum(std::ceil(height));
}

std::shared_ptr<RectComp> rect(double width, double height, RectCompOpts opts) {
    return std::make_shared<RectComp>(width, height, opts);
}

} // namespace mogu
