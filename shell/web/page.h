#pragma once

#include <string>

namespace mogu {

// The page around the game's canvas.

// Gives the canvas the keyboard focus, so keys reach the game without a click first.
void focusCanvas();

// Puts `message` in place of the canvas: a page has no terminal to read it from.
void showFatalMessage(const std::string& message);

} // namespace mogu
