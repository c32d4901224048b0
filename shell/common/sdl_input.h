#pragma once

#include "engine/core/platform.h"

#include <SDL.h>
#include <vector>

namespace mogu {

// Appends the input records an SDL event stands for (none for events that are not input).
// Window events become Visibility and Focus records as they come; dropping repeats of the
// current state is the platform's business.
void appendInputRecords(const SDL_Event& event, std::vector<InputEvent>& out);

// A wheel notch scrolls this many pixels, as a desktop web view reports it.
inline constexpr double kWheelPixelsPerNotch = 100;

} // namespace mogu
