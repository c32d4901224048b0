#pragma once

#include "engine/core/mat4.h"
#include "engine/core/vec2.h"

#include <optional>

namespace mogu {

// The camera of the current scene; a scene switch replaces it with a fresh one.
struct Camera {
    // World point shown at the surface's centre; none means the centre itself.
    std::optional<Vec2> pos;
    Vec2 scale{1, 1};
    double angle = 0;
    // Current shake strength in pixels.
    double shake = 0;
    // World to surface, rebuilt once per drawn frame.
    Mat4 transform;
};

} // namespace mogu
