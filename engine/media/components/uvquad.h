#pragma once

#include "engine/core/comp.h"
#include "engine/core/shapes.h"

namespace mogu {

// A plain quad, width x height, drawn at the object's origin through its render properties
// as pictures are (no outline).
class UVQuadComp : public Comp {
  public:
    UVQuadComp(double w, double h) : width(w), height(h) {}
    std::string id() const override { return "uvquad"; }
    void declare(MemberDecl& d) override;
    unsigned hooks() const override { return HookDraw | HookInspect; }

    void draw() override;
    // From (0, 0), width x height, as a rectangle's.
    std::optional<Shape> renderArea() const override { return Rect({0, 0}, width, height); }
    std::optional<std::string> inspect() const override;

    double width, height;
};

std::shared_ptr<UVQuadComp> uvquad(double width, double height);

} // namespace mogu
