/*
 * Moves an object by velocity and gravity, and pushes it out of the bodies it overlaps. Each
 * update carries the object along with its platform, adds gravity to `vel` and then moves `pos`;
 * overlap reports from the object's area lead to `resolve`, which shifts the pair apart and lets
 * `settle` stop vertical motion on both sides. The two paths share `vel` and the platform fields:
 * `settle` records a landing, and `update` ends it once the area no longer lists the platform. Y
 * grows downward, so negative `vel.y` is rising. Events are raised midway and their handlers may
 * detach the component, hence the repeated checks.
 */
#include "engine/core/body.h"

#include "engine/core/area.h"
#include "engine/core/engine_core.h"
#include "engine/core/game_obj.h"

#include <algorithm>

namespace mogu {

BodyComp::BodyComp(BodyOpt opt)
    : jumpForce(opt.jumpForce), maxVelocity(opt.maxVelocity), isStatic(opt.isStatic),
      stickToPlatform(opt.stickToPlatform), mass(opt.mass), gravityScale(opt.gravityScale) {}

void BodyComp::declare(MemberDecl& d) {
    d.field("vel", vel);
    d.field("jumpForce", jumpForce);
    d.field("maxVelocity", maxVelocity);
    d.field("isStatic", isStatic);
    d.field("stickToPlatform", stickToPlatform);
    d.field("mass", mass);
    d.field("gravityScale", gravityScale);
    for (const char* op :
         {"isGrounded", "isFalling", "isJumping", "curPlatform", "jump", "onGround", "onFall",
          "onFallOff", "onHeadbutt", "onBeforePhysicsResolve", "onPhysicsResolve"})
        d.op(op);
}

// Null when the object has no `pos`, so callers test it before moving anything.
Vec2* BodyComp::posOf(GameObj& o) const {
    return o.getMember<Vec2>("pos");
}

void BodyComp::add() {
    // Registered from the add hook, so it goes with the component. Without an area the
    // check of what it requires fails right after.
    if (auto* area = obj->c<AreaComp>("area"))
        area->onCollideUpdate(
            [this](const std::shared_ptr<GameObj>& other, Collision& col) { resolve(other, col); });
}

void BodyComp::resolve(const std::shared_ptr<GameObj>& other, Collision& col) {
    // A static body never gives way itself; the pair is handled from the moving body's report.
    if (isStatic || col.resolved || !other->c<BodyComp>("body")) return;
    // Handlers may detach this body or take its object away; it lives until it returns.
    const auto hold = shared_from_this();
    GameObj* self = obj;
    const auto attached = [&] { return obj == self && self->c<BodyComp>("body") == this; };
    // Handlers work on the copy in `before`; reading it back lets them cancel the push or change
    // the displacement.
    Args before{col};
    self->trigger("beforePhysicsResolve", before);
    col = arg<Collision>(before, 0);
    // Looked up after the event, since its handlers may have detached the other's body.
    const BodyComp* them = other->c<BodyComp>("body");
    Vec2* mine = posOf(*self);
    if (col.resolved || !attached() || !them || !mine) return;

    const Vec2 d = col.displacement;
    if (them->isStatic) {
        *mine = *mine + d;
    } else {
        // The lighter one gives way more.
        const double total = mass + them->mass;
        // With masses 1 and 3 the share is 0.75: for d.y = -8 this object moves up 6 and the other
        // down 2, which together clear the overlap. Two massless bodies split it evenly.
        const double share = total > 0 ? them->mass / total : 0.5;
        *mine = *mine + d * share;
        if (Vec2* theirs = posOf(*other)) *theirs = *theirs - d * (1 - share);
    }
    // Resolved on both sides: the other's report of the pair carries it, so the pair is
    // pushed apart once, and a moving other settles here as its own report would have.
    col.preventResolution();
    // Picked before `settle`, whose handlers may detach or swap the other's body; only this same
    // one, still attached, is settled below.
    BodyComp* pushed = them->isStatic ? nullptr : other->c<BodyComp>("body");
    const auto holdPushed = pushed ? pushed->shared_from_this() : nullptr;
    const GameObjPtr selfPtr = self->shared_from_this();
    settle(other, d);
    if (pushed && pushed->obj == other.get() && other->c<BodyComp>("body") == pushed)
        pushed->settle(selfPtr, -d);
    if (!attached()) return;
    Args after{col};
    self->trigger("physicsResolve", after);
    col = arg<Collision>(after, 0);
}

// `d` is the push this body received. A rising body pushed up keeps its speed, so a jump isn't cut
// short by the platform it is leaving.
void BodyComp::settle(const std::shared_ptr<GameObj>& other, Vec2 d) {
    if (d.y < 0 && vel.y >= 0) {
        // Pushed up: it stands on the other.
        vel.y = 0;
        // Later reports from the same platform raise no new "ground" and leave `platformPos_` to
        // `update`, which still has to apply the platform's movement since then.
        if (platform_.lock() != other) {
            platform_ = other;
            onPlatform_ = true;
            if (const Vec2* at = posOf(*other)) platformPos_ = *at;
            object().trigger("ground", {other});
        }
    } else if (d.y > 0 && vel.y < 0) {
        // Pushed down while rising: it hit its head.
        vel.y = 0;
        object().trigger("headbutt", {other});
    }
}

void BodyComp::update() {
    if (isStatic) return;
    const auto hold = shared_from_this();
    GameObj* self = obj;
    // The flag is kept apart from the weak pointer so that a platform already freed still leads to
    // "fallOff".
    if (onPlatform_) {
        const auto plat = platform_.lock();
        const AreaComp* area = self->c<AreaComp>("area");
        if (!plat || !plat->exists() || !area || !area->isColliding(*plat)) {
            platform_.reset();
            onPlatform_ = false;
            self->trigger("fallOff");
            if (obj != self || self->c<BodyComp>("body") != this) return;
        } else if (stickToPlatform) {
            const Vec2* at = posOf(*plat);
            Vec2* mine = posOf(*self);
            // A platform gone from x 100 to 104 since the last update carries the body 4 to the
            // right.
            if (at && mine) {
                *mine = *mine + (*at - platformPos_);
                platformPos_ = *at;
            }
        }
    }
    EngineCore& k = self->engine();
    const double dt = k.dt();
    // Pressed onto its platform every frame too: the push back keeps it standing there.
    if (const double g = k.getGravity() * gravityScale; g != 0) {
        // "fall" marks the moment `vel.y` turns positive off a platform, as at the top of a jump,
        // and isn't repeated on the way down.
        const bool wasFalling = vel.y > 0;
        // The cap limits downward speed alone; a jump may exceed it.
        vel.y = std::min(vel.y + g * dt, maxVelocity);
        if (!wasFalling && vel.y > 0 && !onPlatform_) {
            self->trigger("fall");
            if (obj != self || self->c<BodyComp>("body") != this) return;
        }
    }
    // `pos` is fetched afresh because handlers ran since the last lookup. Velocity applies even
    // with zero gravity.
    if (Vec2* mine = posOf(*self)) *mine = *mine + vel * dt;
}

// Works in mid-air too. Dropping the platform here means no "fallOff" follows, and landing on it
// again raises "ground".
void BodyComp::jump(std::optional<double> force) {
    vel.y = -force.value_or(jumpForce);
    platform_.reset();
    onPlatform_ = false;
}

EventController BodyComp::onGround(std::function<void(const std::shared_ptr<GameObj>&)> fn) {
    return object().on("ground",
                       [fn = std::move(fn)](const Args& a) { fn(arg<GameObjPtr>(a, 0)); });
}
EventController BodyComp::onFall(std::function<void()> fn) {
    return object().on("fall", [fn = std::move(fn)](const Args&) { fn(); });
}
EventController BodyComp::onFallOff(std::function<void()> fn) {
    return object().on("fallOff", [fn = std::move(fn)](const Args&) { fn(); });
}
EventController BodyComp::onHeadbutt(std::function<void(const std::shared_ptr<GameObj>&)> fn) {
    return object().on("headbutt",
                       [fn = std::move(fn)](const Args& a) { fn(arg<GameObjPtr>(a, 0)); });
}
// The handler gets the collision held in the event's arguments, so its changes reach `resolve`.
EventController BodyComp::onBeforePhysicsResolve(std::function<void(Collision&)> fn) {
    return object().on("beforePhysicsResolve",
                       [fn = std::move(fn)](const Args& a) { fn(argRef<Collision>(a, 0)); });
}
// Raised after both objects have moved, so changing the displacement here no longer shifts them.
EventController BodyComp::onPhysicsResolve(std::function<void(Collision&)> fn) {
    return object().on("physicsResolve",
                       [fn = std::move(fn)](const Args& a) { fn(argRef<Collision>(a, 0)); });
}

std::shared_ptr<BodyComp> body(BodyOpt opt) {
    return std::make_shared<BodyComp>(opt);
}

} // namespace mogu
