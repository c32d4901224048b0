#pragma once

#include <string>

namespace mogu {

class Fonts;
class Gfx;

// The screen that replaces the game for good after an error: a blue surface, "Error" in
// orange and the message in white below it, laid out in window pixels.
void drawErrorScreen(Gfx& gfx, Fonts& fonts, const std::string& message);

} // namespace mogu
