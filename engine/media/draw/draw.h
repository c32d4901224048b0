#pragma once

#include "engine/media/draw/draw_opts.h"
#include "engine/media/gfx/gfx.h"

#include <vector>

namespace mogu {

// Each throws std::runtime_error with its message when a required field is missing.
void drawUVQuad(Gfx& gfx, const UVQuadOpts& opt);
void drawTexture(Gfx& gfx, const TextureOpts& opt);
void drawRect(Gfx& gfx, const RectOpts& opt);
void drawPolygon(Gfx& gfx, const PolygonOpts& opt);
void drawTriangle(Gfx& gfx, const TriangleOpts& opt);
void drawLine(Gfx& gfx, const LineOpts& opt);
void drawLines(Gfx& gfx, const LinesOpts& opt);
void drawCircle(Gfx& gfx, const CircleOpts& opt);
void drawEllipse(Gfx& gfx, const EllipseOpts& opt);

// Points of the elliptic arc around c from `start` to `end` degrees, ending exactly at `end`.
std::vector<Vec2> getArcPts(Vec2 c, double rx, double ry, double start, double end,
                            double resolution = 1);

} // namespace mogu
