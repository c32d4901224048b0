#pragma once

#include "engine/core/color.h"
#include "engine/core/vec2.h"

namespace mogu {

// One vertex handed to `drawRaw`: position in surface pixels before transforms.
struct Vertex {
    Vec2 pos;
    Vec2 uv;
    Color color;
    double opacity = 1;
};

} // namespace mogu
