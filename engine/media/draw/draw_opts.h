/*
 * Plain option bundles for the drawing functions, filled by callers and passed on from shape to
 * shape: a circle's become an ellipse's, then a polygon's, whose outline becomes lines. Callers
 * fill them with designated initializers, which C++ requires in declaration order, so moving a
 * field can break those calls. Optional fields tell "not given" from a real zero. Some are in
 * truth required, and the drawing function throws when they are absent.
 */
#pragma once

#include "engine/core/color.h"
#include "engine/core/quad.h"
#include "engine/core/vec2.h"
#include "engine/core/anchor.h"
#include "engine/media/gfx/shader.h"
#include "engine/media/gfx/texture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mogu {

// Absent fields take each drawing function's own default.

struct Outline {
    // Handed to the line drawing, where absent or 0 gives a width of 1.
    std::optional<double> width{};
    std::optional<Color> color{};
    // "none" draws no dots at the joints.
    std::optional<std::string> join{};
};

struct UVQuadOpts {
    std::optional<double> width{}, height{};
    std::optional<Vec2> pos{}, scale{};
    std::optional<double> angle{};
    std::optional<Anchor> anchor{};
    std::optional<Color> color{};
    std::optional<double> opacity{};
    // Not owned. Null draws the quad in plain colour.
    Texture* tex = nullptr;
    // The part of the texture to show, in fractions of its size: a w of 0.25 on a texture 64 wide
    // covers 16 texels.
    std::optional<Quad> quad{};
    // Flips swap the texture coordinates only; the quad's corners stay where they are.
    bool flipX = false, flipY = false;
    bool fixed = false;
    ShaderRef shader{};
    Uniform uniform{};
};

struct TextureOpts {
    Texture* tex = nullptr;
    std::optional<Quad> quad{};
    // Fit sizes; absent or 0 keeps the natural size.
    std::optional<double> width{}, height{};
    // Scale multiplies the fit: a picture 16 wide fitted to 32 and scaled by 3 is drawn at 6 times
    // its size.
    std::optional<Vec2> pos{}, scale{};
    std::optional<double> angle{};
    std::optional<Anchor> anchor{};
    std::optional<Color> color{};
    std::optional<double> opacity{};
    bool flipX = false, flipY = false;
    bool fixed = false;
    ShaderRef shader{};
    Uniform uniform{};
};

struct PolygonOpts {
    std::optional<std::vector<Vec2>> pts{};
    std::optional<Vec2> pos{}, scale{};
    std::optional<double> angle{};
    // Applied after pos, scale and angle (the anchor offset of shapes built on polygons).
    std::optional<Vec2> offset{};
    std::optional<Color> color{};
    // Per-point colours multiplied into `color`.
    std::vector<Color> colors{};
    std::optional<double> opacity{};
    std::optional<Outline> outline{};
    // With fill off and no outline, nothing is drawn.
    bool fill = true;
    // Does not round the points, which must arrive already rounded; it only tells the outline to
    // leave out joint dots.
    std::optional<double> radius{};
    // Triangles; absent means a fan from the first point.
    std::optional<std::vector<uint16_t>> indices{};
    bool fixed = false;
    ShaderRef shader{};
    Uniform uniform{};
};

struct RectOpts {
    std::optional<double> width{}, height{};
    std::optional<Vec2> pos{}, scale{};
    std::optional<double> angle{};
    // The top left corner when absent, whereas ellipses and circles default to their centre.
    std::optional<Anchor> anchor{};
    std::optional<Color> color{};
    std::optional<double> opacity{};
    std::optional<Outline> outline{};
    bool fill = true;
    // Corner radius.
    std::optional<double> radius{};
    bool fixed = false;
    ShaderRef shader{};
    Uniform uniform{};
};

struct LineOpts {
    std::optional<Vec2> p1{}, p2{};
    std::optional<double> width{};
    std::optional<Color> color{};
    std::optional<double> opacity{};
    bool fixed = false;
    ShaderRef shader{};
    Uniform uniform{};
};

struct LinesOpts {
    // Not closed automatically: a loop must repeat its first point at the end.
    std::optional<std::vector<Vec2>> pts{};
    std::optional<double> width{};
    std::optional<Color> color{};
    std::optional<double> opacity{};
    std::optional<std::string> join{};
    // Set (non-zero) on rounded outlines: segments only, no joint dots.
    std::optional<double> radius{};
    bool fixed = false;
    ShaderRef shader{};
    Uniform uniform{};
};

struct TriangleOpts {
    std::optional<Vec2> p1{}, p2{}, p3{};
    std::optional<Vec2> pos{}, scale{};
    std::optional<double> angle{};
    std::optional<Color> color{};
    std::optional<double> opacity{};
    std::optional<Outline> outline{};
    bool fill = true;
    bool fixed = false;
    ShaderRef shader{};
    Uniform uniform{};
};

struct EllipseOpts {
    std::optional<double> radiusX{}, radiusY{};
    // Arc range in degrees; 0 to 360 when absent.
    std::optional<double> start{}, end{};
    std::optional<Vec2> pos{}, scale{};
    std::optional<double> angle{};
    std::optional<Anchor> anchor{};
    std::optional<Color> color{};
    std::optional<double> opacity{};
    std::optional<Outline> outline{};
    bool fill = true;
    bool fixed = false;
    ShaderRef shader{};
    Uniform uniform{};
};

struct CircleOpts {
    std::optional<double> radius{};
    // There is no angle field here, as drawCircle passes an angle of 0; to turn a slice, shift
    // start and end.
    std::optional<double> start{}, end{};
    std::optional<Vec2> pos{}, scale{};
    std::optional<Anchor> anchor{};
    std::optional<Color> color{};
    std::optional<double> opacity{};
    std::optional<Outline> outline{};
    bool fill = true;
    bool fixed = false;
    ShaderRef shader{};
    Uniform uniform{};
};

} // namespace mogu
