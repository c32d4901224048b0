#pragma once

#include "engine/core/collision.h"
#include "engine/core/comp.h"
#include "engine/core/event_controller.h"
#include "engine/core/vec2.h"

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mogu {

class AreaComp;

struct BodyOpt {
    double jumpForce = 640;
    double maxVelocity = std::numeric_limits<double>::infinity(); // of the fall, pixels a second
    bool isStatic = false;
    // Ride on what it stands on when that moves.
    bool stickToPlatform = true;
    double mass = 1;
    double gravityScale = 1;
};

// A physics body: falls with the engine's gravity, and is pushed out of other bodies it meets.
// A static body never moves (a platform, a wall); two moving bodies share the push by mass.
// Events: "ground" (the platform) on landing, "fall" when it starts to fall, "fallOff" when
// what it stood on is gone from under it, "headbutt" (the body above it) when it hits one
// while rising, and "beforePhysicsResolve" / "physicsResolve" (the collision) around each
// push: a handler of the first may `preventResolution` (a one-way platform).
class BodyComp : public Comp {
  public:
    explicit BodyComp(BodyOpt opt);
    std::string id() const override { return "body"; }
    std::vector<std::string> require() const override { return {"pos", "area"}; }
    void declare(MemberDecl& d) override;
    unsigned hooks() const override { return HookAdd | HookUpdate; }
    void add() override;
    void update() override;
    void leftTree() override {
        platform_.reset();
        onPlatform_ = false;
    }

    bool isGrounded() const { return onPlatform_; }
    bool isFalling() const { return vel.y > 0; }
    bool isJumping() const { return vel.y < 0; }
    // What it stands on, if anything.
    std::shared_ptr<GameObj> curPlatform() const { return platform_.lock(); }
    // Leaves the ground upwards with that speed (`jumpForce` without one).
    void jump(std::optional<double> force = std::nullopt);

    EventController onGround(std::function<void(const std::shared_ptr<GameObj>&)> fn);
    EventController onFall(std::function<void()> fn);
    EventController onFallOff(std::function<void()> fn);
    EventController onHeadbutt(std::function<void(const std::shared_ptr<GameObj>&)> fn);
    EventController onBeforePhysicsResolve(std::function<void(Collision&)> fn);
    EventController onPhysicsResolve(std::function<void(Collision&)> fn);

    Vec2 vel;
    double jumpForce;
    double maxVelocity;
    bool isStatic;
    bool stickToPlatform;
    double mass;
    double gravityScale;

  private:
    void resolve(const std::shared_ptr<GameObj>& other, Collision& col);
    // Lands on `other` or hits its head on it after a push of `d`.
    void settle(const std::shared_ptr<GameObj>& other, Vec2 d);
    Vec2* posOf(GameObj& o) const;

    std::weak_ptr<GameObj> platform_;
    bool onPlatform_ = false; // it landed, and has not left since: `platform_` may be gone
    Vec2 platformPos_;        // where the platform was when last looked at
};

std::shared_ptr<BodyComp> body(BodyOpt opt = {});

} // namespace mogu
