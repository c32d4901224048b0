/*
 * Exposes a rotation's angle and operations as object members, and shows the angle rounded to a
 * whole number when inspected.
 */
#include "engine/media/components/rotate.h"

#include "engine/core/format.h"

namespace mogu {

void RotateComp::declare(MemberDecl& d) {
    d.field("angle", angle);
    d.op("rotateBy");
    d.op("rotateTo");
}

std::optional<std::string> RotateComp::inspect() const {
    return fmtNum(roundHalfUp(angle));
}

std::shared_ptr<RotateComp> rotate(double angle) {
    return std::make_shared<RotateComp>(angle);
}

} // namespace mogu
