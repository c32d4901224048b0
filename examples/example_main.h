#pragma once

// The entry every example shares: a window of its own title, the engine with the example's
// options, the example's set-up, then the frame loop until the window closes or the engine
// quits, both ending with status 0. Failures end the way the game's do, with the fatal
// message and a non-zero status.

#include "engine/api.h"

namespace mogu::examples {

int runExampleProgram(const char* title, const EngineOptions& options, void (*setup)(Engine&));

} // namespace mogu::examples
