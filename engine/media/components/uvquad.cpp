/*
 * Draws a texture-less quad of its own size, taking colour, opacity, anchor, shader and uniform
 * from its object at each draw.
 */
#include "engine/media/components/uvquad.h"

#include "engine/core/format.h"
#include "engine/media/components/render_props.h"
#include "engine/media/draw/draw.h"
#include "engine/media/engine_media.h"

#include <cmath>

namespace mogu {

void UVQuadComp::declare(MemberDecl& d) {
    d.field("width", width);
    d.field("height", height);
    d.op("renderArea");
}

void UVQuadComp::draw() {
    Gfx* gfx = EngineMedia::of(object()).gfx();
    // With no graphics attached there is nothing to draw on, so the object's members are not even
    // read.
    if (!gfx) return;
    const RenderProps rp = getRenderProps(object());
    UVQuadOpts o;
    o.width = width;
    o.height = height;
    o.anchor = rp.anchor;
    applyRenderProps(o, rp);
    drawUVQuad(*gfx, o);
}

std::optional<std::string> UVQuadComp::inspect() const {
    // Rounded up for display: 10.2 shows as 11.
    return fmtNum(std::ceil(width)) + ", " + fmtNum(std::ceil(height));
}

std::shared_ptr<UVQuadComp> uvquad(double width, double height) {
    return std::make_shared<UVQuadComp>(width, height);
}

} // namespace mogu
