/*
 * Keeps an object's hit points and turns changes to them into events. Damage, healing and direct
 * writes end in checkDeath, which uses dead_ to raise "death" on the fall to 0 and not on later
 * changes below it. The on... methods wrap typed handlers around the object's untyped event
 * arguments.
 */
#include "engine/core/health.h"

#include "engine/core/format.h"
#include "engine/core/game_obj.h"

#include <algorithm>

namespace mogu {

// Starting at 0 or below counts as already dead, so no "death" is raised until the points have
// risen above 0 and fallen again.
HealthComp::HealthComp(double hp, std::optional<double> maxHP)
    : hp(hp), maxHP(maxHP), dead_(hp <= 0) {}

void HealthComp::declare(MemberDecl& d) {
    // Points written through the object count as setHP's.
    d.field("hp", hp, [this] { checkDeath(); });
    d.field("maxHP", maxHP);
    for (const char* op : {"hurt", "heal", "setHP", "onHurt", "onHeal", "onDeath"})
        d.op(op);
}

double HealthComp::capped(double v) const {
    return maxHP ? std::min(v, *maxHP) : v;
}

// Handlers may destroy the object (a death handler usually does) or detach this component:
// both are held until the raise is over.
void HealthComp::hurt(double n) {
    const auto self = shared_from_this();
    GameObj& o = object();
    const GameObjPtr hold = o.weak_from_this().lock();
    hp -= n;
    // Listeners run before the death check and see the reduced points; one that brings them back
    // above 0 prevents "death".
    o.trigger("hurt", {n});
    checkDeath();
}

void HealthComp::heal(double n) {
    const auto self = shared_from_this();
    GameObj& o = object();
    const GameObjPtr hold = o.weak_from_this().lock();
    hp = capped(hp + n);
    // The event carries the amount asked for: at 8 of 10, heal(5) leaves 10 and reports 5.
    o.trigger("heal", {n});
    checkDeath();
}

void HealthComp::setHP(double n) {
    const auto self = shared_from_this();
    GameObj& o = object();
    const GameObjPtr hold = o.weak_from_this().lock();
    hp = capped(n);
    checkDeath();
}

void HealthComp::checkDeath() {
    if (hp > 0) {
        dead_ = false;
        return;
    }
    if (dead_) return;
    // Set before the trigger, so a death handler that changes the points again does not raise
    // "death" a second time while they stay at 0 or below.
    dead_ = true;
    if (obj) obj->trigger("death");
}

EventController HealthComp::onHurt(std::function<void(double)> fn) {
    return object().on("hurt", [fn = std::move(fn)](const Args& a) { fn(arg<double>(a, 0)); });
}

EventController HealthComp::onHeal(std::function<void(double)> fn) {
    return object().on("heal", [fn = std::move(fn)](const Args& a) { fn(arg<double>(a, 0)); });
}

EventController HealthComp::onDeath(std::function<void()> fn) {
    return object().on("death", [fn = std::move(fn)](const Args&) { fn(); });
}

std::optional<std::string> HealthComp::inspect() const {
    return maxHP ? fmtNum(hp) + "/" + fmtNum(*maxHP) : fmtNum(hp);
}

std::shared_ptr<HealthComp> health(double hp, std::optional<double> maxHP) {
    return std::make_shared<HealthComp>(hp, maxHP);
}

} // namespace mogu
