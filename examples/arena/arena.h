#pragma once

#include "engine/api.h"

namespace mogu::examples {

// A top-down arena: an animated hero slashes the squares that chase it.
EngineOptions arenaOptions();
void runArena(Engine& k);

} // namespace mogu::examples
