/*
 * Holds an angle that callers set outright or add to.
 */
#pragma once

#include "engine/core/comp.h"

namespace mogu {

// The object's angle in degrees, clockwise on screen.
class RotateComp : public Comp {
  public:
    explicit RotateComp(double a) : angle(a) {}
    std::string id() const override { return "rotate"; }
    void declare(MemberDecl& d) override;
    unsigned hooks() const override { return HookInspect; }

    // Adds without wrapping, so 350 turned by 20 is stored as 370, not 10. A negative value turns
    // the other way.
    void rotateBy(double a) { angle += a; }
    void rotateTo(double a) { angle = a; }

    std::optional<std::string> inspect() const override;

    double angle;
};

std::shared_ptr<RotateComp> rotate(double angle = 0);

} // namespace mogu
