#include "engine/media/components/move.h"

#include "engine/core/game_obj.h"
#include "engine/media/components/pos.h"

namespace mogu {

void MoveComp::update() {
    // The pos component may have been detached since the requirement was checked.
    if (auto* p = obj->c<PosComp>("pos")) p->move(direction.scale(speed));
}

std::shared_ptr<MoveComp> move(Vec2 direction, double speed) {
    return std::make_shared<MoveComp>(direction, speed);
}

std::shared_ptr<MoveComp> move(double angle, double speed) {
    return std::make_shared<MoveComp>(Vec2::fromAngle(angle), speed);
}

} // namespace mogu
