#include "engine/media/draw/draw.h"
#include "engine/media/engine_media.h"
#include "engine/media/gfx/gfx.h"

namespace mogu {

Vec2 EngineMedia::camPos() const {
    return gfx_ ? gfx_->camPos() : center();
}
Vec2 EngineMedia::camPos(Vec2 p) {
    return gfx_ ? gfx_->camPos(p) : center();
}
Vec2 EngineMedia::camScale() const {
    return gfx_ ? gfx_->camScale() : Vec2{1, 1};
}
Vec2 EngineMedia::camScale(Vec2 s) {
    return gfx_ ? gfx_->camScale(s) : Vec2{1, 1};
}
double EngineMedia::camRot() const {
    return gfx_ ? gfx_->camRot() : 0;
}
double EngineMedia::camRot(double angle) {
    return gfx_ ? gfx_->camRot(angle) : 0;
}
Vec2 EngineMedia::toScreen(Vec2 p) const {
    return gfx_ ? gfx_->toScreen(p) : p;
}
Vec2 EngineMedia::toWorld(Vec2 p) const {
    return gfx_ ? gfx_->toWorld(p) : p;
}

void EngineMedia::drawRect(const RectOpts& opt) {
    if (gfx_) mogu::drawRect(*gfx_, opt);
}
void EngineMedia::drawCircle(const CircleOpts& opt) {
    if (gfx_) mogu::drawCircle(*gfx_, opt);
}
void EngineMedia::drawEllipse(const EllipseOpts& opt) {
    if (gfx_) mogu::drawEllipse(*gfx_, opt);
}
void EngineMedia::drawLine(const LineOpts& opt) {
    if (gfx_) mogu::drawLine(*gfx_, opt);
}
void EngineMedia::drawLines(const LinesOpts& opt) {
    if (gfx_) mogu::drawLines(*gfx_, opt);
}
void EngineMedia::drawTriangle(const TriangleOpts& opt) {
    if (gfx_) mogu::drawTriangle(*gfx_, opt);
}
void EngineMedia::drawPolygon(const PolygonOpts& opt) {
    if (gfx_) mogu::drawPolygon(*gfx_, opt);
}

} // namespace mogu
