/*
 * Exposes a scale vector and its operations as object members and builds the component from one
 * factor, two factors or a vector; a single factor goes to both axes.
 */
#include "engine/media/components/scale.h"

#include "engine/core/format.h"

namespace mogu {

void ScaleComp::declare(MemberDecl& d) {
    d.field("scale", scale);
    d.op("scaleTo");
    d.op("scaleBy");
}

std::optional<std::string> ScaleComp::inspect() const {
    // Rounded for display only; the stored factors keep their full precision.
    return "(" + fmtNum(roundFixed(scale.x, 2)) + ", " + fmtNum(roundFixed(scale.y, 2)) + ")";
}

std::shared_ptr<ScaleComp> scale(double s) {
    return std::make_shared<ScaleComp>(Vec2{s, s});
}

std::shared_ptr<ScaleComp> scale(double x, double y) {
    return std::make_shared<ScaleComp>(Vec2{x, y});
}

std::shared_ptr<ScaleComp> scale(Vec2 s) {
    return std::make_shared<ScaleComp>(s);
}

} // namespace mogu
