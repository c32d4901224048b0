#pragma once

#include "engine/core/vec2.h"

#include <memory>

namespace mogu {

class GameObj;

// One report about an overlapping pair, seen from `source`.
class Collision {
  public:
    Collision(std::shared_ptr<GameObj> source, std::shared_ptr<GameObj> target, Vec2 displacement,
              bool resolved = false)
        : displacement(displacement), resolved(resolved), source_(std::move(source)),
          target_(std::move(target)) {}

    // Held: whoever keeps a report keeps both objects, so a handler can always reach them.
    const std::shared_ptr<GameObj>& source() const { return source_; }
    const std::shared_ptr<GameObj>& target() const { return target_; }

    // The translation that would move `source` out of `target`.
    Vec2 displacement;
    bool resolved = false;

    Collision reverse() const { return {target_, source_, -displacement, resolved}; }
    bool hasOverlap() const { return !(displacement.x == 0 && displacement.y == 0); }
    bool isLeft() const { return displacement.x > 0; }
    bool isRight() const { return displacement.x < 0; }
    bool isTop() const { return displacement.y > 0; }
    bool isBottom() const { return displacement.y < 0; }
    // Also marks the source's recorded report: nothing resolves the pair after this.
    void preventResolution();

  private:
    std::shared_ptr<GameObj> source_;
    std::shared_ptr<GameObj> target_;
};

} // namespace mogu
