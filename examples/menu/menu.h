#pragma once

#include "engine/api.h"

namespace mogu::examples {

// A menu panel fixed to the screen over a drifting world: buttons with hover, click,
// keyboard focus and cursors.
EngineOptions menuOptions();
void runMenu(Engine& k);

} // namespace mogu::examples
