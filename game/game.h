#pragma once

#include "engine/api.h"

namespace mogu::game {

// The options the game starts the engine with: a 600 x 600 surface on black.
EngineOptions options();

// Registers the asset catalogue and the five scenes, then asks for the splash screen.
void boot(Engine& k);

} // namespace mogu::game
