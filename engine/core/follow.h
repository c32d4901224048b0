#pragma once

#include "engine/core/comp.h"
#include "engine/core/vec2.h"

#include <memory>

namespace mogu {

// Each update puts the object at its target's `pos` plus `offset`. It holds the target weakly
// and lets it go once the target is out of the tree; the object then stays where it was.
class FollowComp : public Comp {
  public:
    FollowComp(const std::shared_ptr<GameObj>& target, Vec2 offset)
        : offset(offset), target_(target) {}
    std::string id() const override { return "follow"; }
    std::vector<std::string> require() const override { return {"pos"}; }
    unsigned hooks() const override { return HookUpdate; }
    void update() override;

    std::shared_ptr<GameObj> target() const { return target_.lock(); }
    void setTarget(const std::shared_ptr<GameObj>& t) { target_ = t; }

    Vec2 offset;

  private:
    std::weak_ptr<GameObj> target_;
};

std::shared_ptr<FollowComp> follow(const std::shared_ptr<GameObj>& target, Vec2 offset = {});

} // namespace mogu
