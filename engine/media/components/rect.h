#pragma once

#include "engine/core/comp.h"
#include "engine/core/shapes.h"

namespace mogu {

struct RectCompOpts {
    double radius = 0;
    // False draws only the outline.
    bool fill = true;
};

// A filled rectangle drawn at the object's origin through its render properties.
class RectComp : public Comp {
  public:
    RectComp(double w, double h, RectCompOpts opts)
        : width(w), height(h), radius(opts.radius), fill_(opts.fill) {}
    std::string id() const override { return "rect"; }
    void declare(MemberDecl& d) override;
    unsigned hooks() const override { return HookDraw | HookInspect; }

    void draw() override;
    // The local shape areas use: from (0, 0), width x height.
    std::optional<Shape> renderArea() const override { return Rect({0, 0}, width, height); }
    std::optional<std::string> inspect() const override;

    double width, height, radius;

  private:
    bool fill_;
};

std::shared_ptr<RectComp> rect(double width, double height, RectCompOpts opts = {});

} // namespace mogu
