/*
 * Ages an object by the engine's frame time, fades its opacity near the end and destroys it when
 * no time is left.
 */
#include "engine/core/lifespan.h"

#include "engine/core/engine_core.h"
#include "engine/core/format.h"
#include "engine/core/game_obj.h"

#include <algorithm>

namespace mogu {

void LifespanComp::update() {
    elapsed_ += obj->engine().dt();
    const double left = std::max(remaining(), 0.0);
    // A fade longer than the life spans all of it.
    const double fade = std::min(fade_, time_);
    if (fade > 0 && left < fade && obj->has("opacity")) {
        if (!fadeFrom_) fadeFrom_ = obj->memberOr<double>("opacity", 1);
        // Scaled from the stored start, not the current opacity, so the fade stays linear: from
        // 0.8, with 0.5 of 2 seconds left, it gives 0.2.
        obj->set("opacity", *fadeFrom_ * left / fade);
    }
    if (left <= 0) obj->destroy();
}

std::optional<std::string> LifespanComp::inspect() const {
    return fmtNum(roundFixed(std::max(remaining(), 0.0), 1)) + "s";
}

std::shared_ptr<LifespanComp> lifespan(double time, LifespanOpt opt) {
    return std::make_shared<LifespanComp>(time, opt);
}

} // namespace mogu
