/*
 * Keeps an object's position, moves it by frame time, and maps it to world and screen space.
 * Velocity moves end in moveBy, while moveTo can also assign the target directly.
 */
#include "engine/media/components/pos.h"

#include "engine/core/format.h"
#include "engine/core/math_util.h"
#include "engine/media/draw/draw.h"
#include "engine/media/engine_media.h"

namespace mogu {

void PosComp::declare(MemberDecl& d) {
    d.field("pos", pos);
    for (const char* op : {"moveBy", "move", "moveTo", "worldPos", "screenPos"})
        d.op(op);
}

void PosComp::move(Vec2 vel) {
    moveBy(vel.scale(object().engine().dt()));
}

void PosComp::moveTo(Vec2 dest, std::optional<double> speed) {
    if (!speed) {
        pos = dest;
        return;
    }
    const double step = *speed * object().engine().dt();
    // At speed 100 and a frame time of 0.02 the step is 2: from 5 away it moves 2 closer, from 1.5
    // away it lands exactly instead of overshooting.
    if (pos.dist(dest) <= step) {
        pos = dest;
        return;
    }
    // Passes a velocity, not the step, because move multiplies by the frame time itself.
    move(dest.sub(pos).unit().scale(*speed));
}

Vec2 PosComp::worldPos() const {
    const GameObj* parent = obj ? obj->parent() : nullptr;
    // The parent's transform is used as it stands; without a parent, the local position already is
    // the world position.
    return parent ? pos.transform(parent->transform) : pos;
}

Vec2 PosComp::screenPos() const {
    const Vec2 world = worldPos();
    // The walk starts at the object itself, and one fixed ancestor is enough to skip the camera.
    for (const GameObj* o = obj; o; o = o->parent())
        if (o->memberOr<bool>("fixed", false)) return world;
    Gfx* gfx = obj ? EngineMedia::of(*obj).gfx() : nullptr;
    return gfx ? gfx->toScreen(world) : world;
}

std::optional<std::string> PosComp::inspect() const {
    return "(" + fmtNum(roundHalfUp(pos.x)) + ", " + fmtNum(roundHalfUp(pos.y)) + ")";
}

void PosComp::drawInspect() {
    Gfx* gfx = EngineMedia::of(object()).gfx();
    if (!gfx) return;
    CircleOpts o;
    // Divided by the viewport scale to offset its enlargement: at scale 2 the radius is 2.
    o.radius = 4 / gfx->getViewportScale();
    o.color = rgb(255, 0, 0);
    drawCircle(*gfx, o);
}

std::shared_ptr<PosComp> pos(Vec2 p) {
    return std::make_shared<PosComp>(p);
}

std::shared_ptr<PosComp> pos(double x, double y) {
    return std::make_shared<PosComp>(Vec2{x, y});
}

} // namespace mogu
