#pragma once

#include "engine/core/anchor.h"
#include "engine/core/color.h"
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

// Gives a drawing function's options the colour, opacity, shader and uniform of the props;
// the anchor and outline are each component's own choice.
template <class Opts> void applyRenderProps(Opts& o, const RenderProps& rp) {
    o.color = rp.color;
    o.opacity = rp.opacity;
    o.shader = rp.shader;
    o.uniform = rp.uniform;
}

} // namespace mogu
