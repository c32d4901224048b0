#include "engine/core/engine.h"
#include "engine/media/draw/draw.h"
#include "engine/media/gfx/gfx.h"

namespace mogu {

Vec2 Engine::camPos() const {
    return gfx_ ? gfx_->camPos() : center();
}
Vec2 Engine::camPos(Vec2 p) {
    return gfx_ ? gfx_->camPos(p) : center();
}
Vec2 Engine::camScale() const {
    return gfx_ ? gfx_->camScale() : Vec2{1, 1};
}
Vec2 Engine::camScale(Vec2 s) {
    return gfx_ ? gfx_->camScale(s) : Vec2{1, 1};
}
double Engine::camRot() const {
    return gfx_ ? gfx_->camRot() : 0;
}
double Engine::camRot(double angle) {
    return gfx_ ? gfx_->camRot(angle) : 0;
}
Vec2 Engine::toScreen(Vec2 p) const {
    return gfx_ ? gfx_->toScreen(p) : p;
}
Vec2 Engine::toWorld(Vec2 p) const {
    return gfx_ ? gfx_->toWorld(p) : p;
}

void Engine::drawRect(const RectOpts& opt) {
    if (gfx_) mogu::drawRect(*gfx_, opt);
}
void Engine::drawCircle(const CircleOpts& opt) {
    if (gfx_) mogu::drawCircle(*gfx_, opt);
}
void Engine::drawEllipse(const EllipseOpts& opt) {
    if (gfx_) mogu::drawEllipse(*gfx_, opt);
}
void Engine::drawLine(const LineOpts& opt) {
    if (gfx_) mogu::drawLine(*gfx_, opt);
}
void Engine::drawLines(const LinesOpts& opt) {
    if (gfx_) mogu::drawLines(*gfx_, opt);
}
void Engine::drawTriangle(const TriangleOpts& opt) {
    if (gfx_) mogu::drawTriangle(*gfx_, opt);
}
void Engine::drawPolygon(const PolygonOpts& opt) {
    if (gfx_) mogu::drawPolygon(*gfx_, opt);
}

} // namespace mogu
