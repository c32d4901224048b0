#pragma once

#include "engine/core/platform.h"

#include <SDL.h>
#include <map>
#include <string>
#include <vector>

namespace mogu {

// The key values of the keys held down, by physical key. A key repeats and comes up with the
// value it went down with: with Shift pressed meanwhile, "1" would come up as "!", and "1"
// would stay held for good.
using HeldKeyValues = std::map<SDL_Scancode, std::string>;

// Appends the input records an SDL event stands for (none for events that are not input).
// Window events become Visibility and Focus records as they come; dropping repeats of the
// current state is the platform's business. `held` is kept from one event to the next.
void appendInputRecords(const SDL_Event& event, std::vector<InputEvent>& out, HeldKeyValues& held);

// A wheel notch scrolls this many pixels, as a desktop web view reports it.
inline constexpr double kWheelPixelsPerNotch = 100;

} // namespace mogu
