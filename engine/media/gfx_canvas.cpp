/*
 * Hands each canvas call straight to the renderer it refers to, so the transform stack, the fixed
 * flag and the camera live there with no copy here; only outlines take work, as a shape is first
 * turned into the options of a rectangle or polygon draw.
 */
#include "engine/media/gfx_canvas.h"

#include "engine/media/draw/draw.h"
#include "engine/media/gfx/gfx.h"

namespace mogu {

void GfxCanvas::pushTransform() {
    gfx_.pushTransform();
}
void GfxCanvas::popTransform() {
    gfx_.popTransform();
}
void GfxCanvas::pushTranslate(Vec2 p) {
    gfx_.pushTranslate(p);
}
void GfxCanvas::pushScale(Vec2 s) {
    gfx_.pushScale(s);
}
void GfxCanvas::pushRotate(double angle) {
    gfx_.pushRotate(angle);
}
bool GfxCanvas::fixed() const {
    return gfx_.fixed();
}
void GfxCanvas::setFixed(bool fixed) {
    gfx_.setFixed(fixed);
}

Vec2 GfxCanvas::toWorld(Vec2 p) const {
    return gfx_.toWorld(p);
}
Mat4 GfxCanvas::cameraTransform() const {
    return gfx_.camera().transform;
}
void GfxCanvas::resetCamera() {
    gfx_.resetCamera();
}

void GfxCanvas::drawOutline(const Shape& shape, double width, Color color,
                            std::optional<Anchor> anchor, bool fixed) {
    const Outline outline{width, color, std::nullopt};
    if (const Rect* r = std::get_if<Rect>(&shape)) {
        RectOpts o;
        o.pos = r->pos;
        o.width = r->width;
        o.height = r->height;
        o.outline = outline;
        // Only the border is wanted: a filled rectangle would cover what it surrounds.
        o.fill = false;
        o.anchor = std::move(anchor);
        o.fixed = fixed;
        drawRect(gfx_, o);
    } else {
        // A polygon's points are where they are: no anchor.
        PolygonOpts o;
        // Whatever is not a Rect has to be a Polygon here: std::get throws std::bad_variant_access
        // for another alternative, so a new kind of shape needs its own branch.
        o.pts = std::get<Polygon>(shape).pts;
        o.outline = outline;
        o.fill = false;
        o.fixed = fixed;
        drawPolygon(gfx_, o);
    }
}

double GfxCanvas::viewportScale() const {
    return gfx_.getViewportScale();
}
int GfxCanvas::lastDrawCalls() const {
    return gfx_.lastDrawCalls();
}

} // namespace mogu
