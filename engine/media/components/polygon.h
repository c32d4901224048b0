#pragma once

#include "engine/core/color.h"
#include "engine/core/comp.h"
#include "engine/core/shapes.h"

#include <vector>

namespace mogu {

struct PolygonCompOpts {
    // Per-point colours, multiplied into the object's colour.
    std::vector<Color> colors{};
    // False draws only the outline.
    bool fill = true;
    // Non-zero: the outline goes without dots at its corners.
    double radius = 0;
};

// A polygon of the given points in the object's space, drawn through its render properties.
// The points are where they are: an anchor does not move them.
class PolygonComp : public Comp {
  public:
    PolygonComp(std::vector<Vec2> pts, PolygonCompOpts opts)
        : pts(std::move(pts)), colors(std::move(opts.colors)), radius(opts.radius),
          fill_(opts.fill) {}
    std::string id() const override { return "polygon"; }
    void declare(MemberDecl& d) override;
    unsigned hooks() const override { return HookDraw; }

    void draw() override;
    // A Polygon of the points; fewer than three fail as a Polygon does.
    std::optional<Shape> renderArea() const override { return Polygon(pts); }

    std::vector<Vec2> pts;
    std::vector<Color> colors;
    double radius;

  private:
    bool fill_;
};

std::shared_ptr<PolygonComp> polygon(std::vector<Vec2> pts, PolygonCompOpts opts = {});

} // namespace mogu
