#pragma once

#include "engine/core/comp.h"

#include <memory>
#include <optional>

namespace mogu {

struct LifespanOpt {
    // Seconds at the end of the life over which `opacity` falls to 0 (none: no fade).
    double fade = 0;
};

// Destroys the object once it has been updated for `time` seconds of scaled frame time; a
// paused object does not age.
class LifespanComp : public Comp {
  public:
    LifespanComp(double time, LifespanOpt opt) : time_(time), fade_(opt.fade) {}
    std::string id() const override { return "lifespan"; }
    unsigned hooks() const override { return HookUpdate | HookInspect; }
    void update() override;
    std::optional<std::string> inspect() const override;

    double remaining() const { return time_ - elapsed_; }

  private:
    double time_;
    double fade_;
    double elapsed_ = 0;
    // The opacity the fade starts from, read when it starts.
    std::optional<double> fadeFrom_;
};

std::shared_ptr<LifespanComp> lifespan(double time, LifespanOpt opt = {});

} // namespace mogu
