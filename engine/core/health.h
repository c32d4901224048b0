#pragma once

#include "engine/core/comp.h"
#include "engine/core/event_controller.h"

#include <functional>
#include <memory>
#include <optional>

namespace mogu {

// Hit points. Raises "hurt" (amount) and "heal" (amount) on the object, and "death" once when
// the points fall to 0 or below; healing back above 0 lets a later fall raise it again.
class HealthComp : public Comp {
  public:
    HealthComp(double hp, std::optional<double> maxHP);
    std::string id() const override { return "health"; }
    void declare(MemberDecl& d) override;
    unsigned hooks() const override { return HookInspect; }
    std::optional<std::string> inspect() const override;

    void hurt(double n = 1);
    // Never above maxHP, when there is one.
    void heal(double n = 1);
    void setHP(double n);

    EventController onHurt(std::function<void(double amount)> fn);
    EventController onHeal(std::function<void(double amount)> fn);
    EventController onDeath(std::function<void()> fn);

    double hp;
    std::optional<double> maxHP;

  private:
    double capped(double v) const;
    // Raises "death" if the points have just reached 0.
    void checkDeath();
    bool dead_ = false;
};

std::shared_ptr<HealthComp> health(double hp, std::optional<double> maxHP = std::nullopt);

} // namespace mogu
