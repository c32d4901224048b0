#pragma once

#include "engine/core/color.h"
#include "engine/core/anchor.h"
#include "engine/media/draw/draw_opts.h"

#include <optional>

namespace mogu {

class GameObj;

// What drawing components read from their object. Values are found by member name, whoever
// set them (a component or plain code), so an assigned `color` tints like a color component.
struct RenderProps {
    std::optional<Color> color;
    std::optional<double> opacity;
    std::optional<Anchor> anchor;
    std::optional<Outline> outline;
    // A registered shader's name, and its uniform values.
    ShaderRef shader;
    Uniform uniform;
};

RenderProps getRenderProps(const GameObj& obj);

} // namespace mogu
