/*
 * Stores a two-axis scale that can be replaced or multiplied. The number overloads build a vector
 * and call the Vec2 overload, so a change to either rule has one place to go.
 */
#pragma once

#include "engine/core/comp.h"
#include "engine/core/vec2.h"

namespace mogu {

// Scale factors of the object and its subtree.
class ScaleComp : public Comp {
  public:
    explicit ScaleComp(Vec2 s) : scale(s) {}
    std::string id() const override { return "scale"; }
    void declare(MemberDecl& d) override;
    unsigned hooks() const override { return HookInspect; }

    void scaleTo(Vec2 s) { scale = s; }
    void scaleTo(double s) { scaleTo(Vec2{s, s}); }
    void scaleTo(double x, double y) { scaleTo(Vec2{x, y}); }
    // Multiplies the current factors: scaleBy(2) twice from 1 gives 4, while scaleTo(2) twice
    // gives 2.
    void scaleBy(Vec2 s) { scale = scale.scale(s); }
    void scaleBy(double s) { scaleBy(Vec2{s, s}); }
    void scaleBy(double x, double y) { scaleBy(Vec2{x, y}); }

    std::optional<std::string> inspect() const override;

    Vec2 scale;
};

std::shared_ptr<ScaleComp> scale(double s = 1);
std::shared_ptr<ScaleComp> scale(double x, double y);
std::shared_ptr<ScaleComp> scale(Vec2 s);

} // namespace mogu
