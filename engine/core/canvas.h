#pragma once

#include "engine/core/anchor.h"
#include "engine/core/color.h"
#include "engine/core/mat4.h"
#include "engine/core/shapes.h"
#include "engine/core/vec2.h"

#include <optional>

namespace mogu {

// What the object tree needs from the renderer, which sits above it: the transform stack of
// the draw pass, the camera's mapping and the inspect outlines. The media layer implements
// it; an engine without graphics has none, and the passes then only raise their events.
class Canvas {
  public:
    virtual ~Canvas() = default;

    // The transform stack an object's draw runs in.
    virtual void pushTransform() = 0;
    virtual void popTransform() = 0;
    virtual void pushTranslate(Vec2 p) = 0;
    virtual void pushScale(Vec2 s) = 0;
    virtual void pushRotate(double angle) = 0;
    // Whether draws ignore the camera.
    virtual bool fixed() const = 0;
    virtual void setFixed(bool fixed) = 0;

    // The camera: a point in the window to the world, the world-to-window transform, and the
    // reset every scene starts with.
    virtual Vec2 toWorld(Vec2 p) const = 0;
    virtual Mat4 cameraTransform() const = 0;
    virtual void resetCamera() = 0;

    // An unfilled outline of `width` window pixels around a shape, in the current transform.
    virtual void drawOutline(const Shape& shape, double width, Color color,
                             std::optional<Anchor> anchor, bool fixed) = 0;
    // How many window pixels one logical pixel covers.
    virtual double viewportScale() const = 0;
    // Draw calls of the last frame.
    virtual int lastDrawCalls() const = 0;
};

} // namespace mogu
