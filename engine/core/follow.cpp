/*
 * Moves an object along with its target, at a fixed offset.
 */
#include "engine/core/follow.h"

#include "engine/core/game_obj.h"

namespace mogu {

void FollowComp::update() {
    const auto t = target_.lock();
    if (!t) return;
    if (!t->exists()) {
        // Dropped for good: a target added back later is not followed again.
        target_.reset();
        return;
    }
    if (const Vec2* p = t->getMember<Vec2>("pos")) obj->set("pos", p->add(offset));
}

std::shared_ptr<FollowComp> follow(const std::shared_ptr<GameObj>& target, Vec2 offset) {
    return std::make_shared<FollowComp>(target, offset);
}

} // namespace mogu
