#pragma once

#include "engine/core/vec2.h"

#include <memory>

namespace mogu {

class GameObj;

// One report about an overlapping pair, seen from `source`.
class Collision {
  public:
    Collision(std::weak_ptr<GameObj> source, std::weak_ptr<GameObj> target, Vec2 displacement,
              bool resolved = false)
        : displacement(displacement), resolved(resolved), source_(std::move(source)),
          target_(std::move(target)) {}

    // Objects are held weakly: records must not keep removed objects alive.
    std::shared_ptr<GameObj> source() const { return source_.lock(); }
    std::shared_ptr<GameObj> target() const { return target_.lock(); }

    // The translation that would move `source` out of `target`.
    Vec2 displacement;
    bool resolved = false;

    Collision reverse() const { return {target_, source_, -displacement, resolved}; }
    // Takes `other`'s measures; its objects only when they are not these already, which
    // spares the reference counting of a report about the same pair.
    void update(const Collision& other) {
        displacement = other.displacement;
        resolved = other.resolved;
        if (!sameObject(source_, other.source_)) source_ = other.source_;
        if (!sameObject(target_, other.target_)) target_ = other.target_;
    }
    // True if this names `source` and `target`, compared without reference counting.
    bool names(const std::shared_ptr<GameObj>& source,
               const std::shared_ptr<GameObj>& target) const {
        return sameObject(source_, source) && sameObject(target_, target);
    }
    bool hasOverlap() const { return !(displacement.x == 0 && displacement.y == 0); }
    bool isLeft() const { return displacement.x > 0; }
    bool isRight() const { return displacement.x < 0; }
    bool isTop() const { return displacement.y > 0; }
    bool isBottom() const { return displacement.y < 0; }
    void preventResolution() { resolved = true; }

  private:
    template <class Ptr> static bool sameObject(const std::weak_ptr<GameObj>& a, const Ptr& b) {
        return !a.owner_before(b) && !b.owner_before(a);
    }

    std::weak_ptr<GameObj> source_;
    std::weak_ptr<GameObj> target_;
};

} // namespace mogu
