#pragma once

#include "engine/core/comp.h"
#include "engine/core/vec2.h"

#include <optional>

namespace mogu {

// Where the object sits in its parent's space.
class PosComp : public Comp {
  public:
    explicit PosComp(Vec2 p) : pos(p) {}
    std::string id() const override { return "pos"; }
    void declare(MemberDecl& d) override;
    unsigned hooks() const override { return HookInspect | HookDrawInspect; }

    void moveBy(Vec2 d) { pos = pos.add(d); }
    void moveBy(double x, double y) { moveBy({x, y}); }
    // Moves by a velocity in pixels per second over this frame.
    void move(Vec2 vel);
    void move(double x, double y) { move({x, y}); }
    // Without a speed: jump to dest. With one: step towards dest, landing on it when close.
    void moveTo(Vec2 dest, std::optional<double> speed = std::nullopt);
    void moveTo(double x, double y, std::optional<double> speed = std::nullopt) {
        moveTo({x, y}, speed);
    }
    Vec2 worldPos() const;
    // worldPos through the camera, unless the object or an ancestor is fixed.
    Vec2 screenPos() const;

    std::optional<std::string> inspect() const override;
    void drawInspect() override;

    Vec2 pos;
};

std::shared_ptr<PosComp> pos(Vec2 p = {});
std::shared_ptr<PosComp> pos(double x, double y);

} // namespace mogu
