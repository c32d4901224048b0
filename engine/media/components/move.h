#pragma once

#include "engine/core/comp.h"
#include "engine/core/vec2.h"

#include <memory>

namespace mogu {

// Moves the object every update, at `speed` pixels per second of the scaled frame time, along
// a direction (only its heading counts) or an angle in degrees.
class MoveComp : public Comp {
  public:
    MoveComp(Vec2 direction, double speed) : direction(direction.unit()), speed(speed) {}
    std::string id() const override { return "move"; }
    std::vector<std::string> require() const override { return {"pos"}; }
    unsigned hooks() const override { return HookUpdate; }
    void update() override;

    Vec2 direction; // unit length, or (0, 0) for none
    double speed;
};

std::shared_ptr<MoveComp> move(Vec2 direction, double speed);
std::shared_ptr<MoveComp> move(double angle, double speed);

} // namespace mogu
