#pragma once

#include "engine/core/canvas.h"

namespace mogu {

class Gfx;

// The object tree's canvas on the renderer: the draw pass's transforms, the camera and the
// inspect outlines, each passed on to the renderer it is given.
class GfxCanvas final : public Canvas {
  public:
    explicit GfxCanvas(Gfx& gfx) : gfx_(gfx) {}

    void pushTransform() override;
    void popTransform() override;
    void pushTranslate(Vec2 p) override;
    void pushScale(Vec2 s) override;
    void pushRotate(double angle) override;
    bool fixed() const override;
    void setFixed(bool fixed) override;
    Vec2 toWorld(Vec2 p) const override;
    Mat4 cameraTransform() const override;
    void resetCamera() override;
    void drawOutline(const Shape& shape, double width, Color color, std::optional<Anchor> anchor,
                     bool fixed) override;
    double viewportScale() const override;
    int lastDrawCalls() const override;

  private:
    Gfx& gfx_;
};

} // namespace mogu
