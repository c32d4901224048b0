#pragma once

#include "engine/core/vec2.h"

#include <functional>
#include <string>

namespace mogu {

class Engine;
class Fonts;
class GameObj;
class Gfx;

// Whether the mouse is over an object's area.
using HoverTest = std::function<bool(GameObj&)>;

// The debug overlay over a drawn frame, in this order: with inspect on, the outlines of the
// tree, the hovered object's info box at the mouse and the FPS box; the pause icon; the
// time-scale badge; the log box. Entries of the log that have reached their age are
// dropped after being drawn one last time.
void drawDebug(Engine& engine, Gfx& gfx, Fonts& fonts, const HoverTest& isHovering);

// A box of monospace text with its corner at `pos` in window pixels; it opens to the left
// of (above) `pos` when it would reach the right (bottom) edge.
void drawInspectText(Gfx& gfx, Fonts& fonts, Vec2 pos, const std::string& text);

} // namespace mogu
