#pragma once

#include "engine/api.h"

namespace mogu::examples {

// Thousands of small bodies with areas under the collision grid, a few hunters that eat
// them, and the counts the debug record keeps.
EngineOptions swarmOptions();
void runSwarm(Engine& k);

constexpr int kSwarmMotes = 2000;

} // namespace mogu::examples
