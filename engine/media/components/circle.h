#pragma once

#include "engine/core/comp.h"
#include "engine/core/shapes.h"

namespace mogu {

struct CircleCompOpts {
    // False draws only the outline.
    bool fill = true;
};

// A filled circle drawn at the object's origin through its render properties: centred on
// it, unless the object has an anchor.
class CircleComp : public Comp {
  public:
    CircleComp(double radius, CircleCompOpts opts) : radius(radius), fill_(opts.fill) {}
    std::string id() const override { return "circle"; }
    void declare(MemberDecl& d) override;
    unsigned hooks() const override { return HookDraw | HookInspect; }

    void draw() override;
    // The square around the circle. With an anchor it starts at (0, 0), as a rectangle
    // does, and the area's anchor offset puts it where the anchored circle is drawn.
    std::optional<Shape> renderArea() const override;
    std::optional<std::string> inspect() const override;

    double radius;

  private:
    bool fill_;
};

std::shared_ptr<CircleComp> circle(double radius, CircleCompOpts opts = {});

} // namespace mogu
