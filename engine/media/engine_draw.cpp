/*
 * Passes the engine's camera, transform and drawing calls on to the attached graphics object, and
 * lets them be made when there is none. Without graphics, queries answer with neutral values,
 * while pushes and draws do nothing, so game code can run unchanged. Text formatting is the
 * exception: it works from the fonts alone.
 */
#include "engine/media/draw/draw.h"
#include "engine/media/engine_media.h"
#include "engine/media/gfx/gfx.h"
#include "engine/media/text/draw_text.h"
#include "engine/media/text/format_text.h"

namespace mogu {

Vec2 EngineMedia::camPos() const {
    return gfx_ ? gfx_->camPos() : center();
}
Vec2 EngineMedia::camPos(Vec2 p) {
    // Without graphics the argument is dropped rather than stored, and the centre comes back as if
    // no camera had moved. The scale and rotation setters likewise return 1 and 0.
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
    // With no camera, screen and world coordinates coincide.
    return gfx_ ? gfx_->toScreen(p) : p;
}
Vec2 EngineMedia::toWorld(Vec2 p) const {
    return gfx_ ? gfx_->toWorld(p) : p;
}

double EngineMedia::width() const {
    // The engine's own width_ stands in when no graphics object can report a size.
    return gfx_ ? gfx_->width() : width_;
}
double EngineMedia::height() const {
    return gfx_ ? gfx_->height() : height_;
}
void EngineMedia::setBackground(const Color& c, double alpha) {
    if (gfx_) gfx_->setBackground(c, alpha);
}
std::optional<Color> EngineMedia::getBackground() const {
    return gfx_ ? gfx_->getBackground() : std::nullopt;
}

void EngineMedia::pushTransform() {
    if (gfx_) gfx_->pushTransform();
}
void EngineMedia::popTransform() {
    if (gfx_) gfx_->popTransform();
}
void EngineMedia::pushTranslate(Vec2 t) {
    if (gfx_) gfx_->pushTranslate(t);
}
void EngineMedia::pushScale(Vec2 s) {
    if (gfx_) gfx_->pushScale(s);
}
void EngineMedia::pushRotate(double angle) {
    if (gfx_) gfx_->pushRotate(angle);
}
void EngineMedia::pushMatrix(const Mat4& m) {
    if (gfx_) gfx_->pushMatrix(m);
}

void EngineMedia::drawRect(const RectOpts& opt) {
    // The mogu:: prefix is needed: inside the class, plain drawRect would find this one-argument
    // member and hide the free function. The same goes for the wrappers below.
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
void EngineMedia::drawUVQuad(const UVQuadOpts& opt) {
    if (gfx_) mogu::drawUVQuad(*gfx_, opt);
}
void EngineMedia::drawSprite(const DrawSpriteOpts& opt) {
    // Also needs assets_, which is dereferenced as soon as graphics are attached.
    if (gfx_) mogu::drawSprite(*gfx_, *assets_, opt);
}
FormattedText EngineMedia::formatText(const TextOptions& opt) {
    // Dereferences fonts_, so initText must have run first, with or without graphics.
    return mogu::formatText(*fonts_, opt);
}
void EngineMedia::drawFormattedText(const FormattedText& text) {
    if (gfx_) mogu::drawFormattedText(*gfx_, text);
}

} // namespace mogu
