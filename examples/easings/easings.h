#pragma once

#include "engine/api.h"

namespace mogu::examples {

// Every easing as a marker running along its own track, with labels, styled and wrapped
// text, and a loop that sends the markers back and forth.
EngineOptions easingsOptions();
void runEasings(Engine& k);

// Where the tracks run, for the tests: markers go from x0 to x1 of their column and back.
constexpr double kEasingsTrackStart = 130, kEasingsTrackLen = 150;
constexpr double kEasingsRun = 1.6, kEasingsPeriod = 2.2;

} // namespace mogu::examples
