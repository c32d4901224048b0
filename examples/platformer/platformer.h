#pragma once

#include "engine/api.h"

namespace mogu::examples {

// A one-screen platformer on physics bodies: gravity, solid ground, a one-way ledge, a lift
// and coins, with a fall into the pit sending the player back to the start.
EngineOptions platformerOptions();
void runPlatformer(Engine& k);

constexpr int kPlatformerCoins = 5;
inline const Vec2 kPlatformerStart{60, 440};

} // namespace mogu::examples
