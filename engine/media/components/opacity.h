#pragma once

#include "engine/core/comp.h"
#include "engine/core/easings.h"
#include "engine/core/timer.h"

namespace mogu {

// 0 (invisible) to 1 (opaque), multiplied into what drawing components draw.
class OpacityComp : public Comp {
  public:
    explicit OpacityComp(double v) : opacity(v) {}
    std::string id() const override { return "opacity"; }
    void declare(MemberDecl& d) override;
    unsigned hooks() const override { return HookInspect; }
    std::optional<std::string> inspect() const override;

    // Tweens `opacity` to 0 on the engine's timers; the tween outlives a detach harmlessly.
    TimerController fadeOut(double time = 1, Easing easing = easings::linear);

    double opacity;
};

std::shared_ptr<OpacityComp> opacity(double v = 1);

} // namespace mogu
