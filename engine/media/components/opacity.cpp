/*
 * Exposes the object's opacity as a member and fades it to zero through an engine tween.
 */
#include "engine/media/components/opacity.h"

#include "engine/core/engine_core.h"
#include "engine/core/format.h"

namespace mogu {

void OpacityComp::declare(MemberDecl& d) {
    d.field("opacity", opacity);
    d.op("fadeOut");
}

TimerController OpacityComp::fadeOut(double time, Easing easing) {
    GameObj& o = object();
    std::weak_ptr<GameObj> target = o.weak_from_this();
    return o.engine().tween<double>(
        opacity, 0.0, time,
        [target](const double& v) {
            // Checked on every step, since the object may be gone or have lost its opacity
            // mid-fade; the weak pointer does not keep it alive.
            if (auto o = target.lock(); o && o->has("opacity")) o->set("opacity", v);
        },
        easing);
}

std::optional<std::string> OpacityComp::inspect() const {
    // One decimal, with ties going up: 0.25 is shown as 0.3.
    return fmtNum(roundFixed(opacity, 1));
}

std::shared_ptr<OpacityComp> opacity(double v) {
    return std::make_shared<OpacityComp>(v);
}

} // namespace mogu
