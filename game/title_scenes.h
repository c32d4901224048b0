/*
 * Declares the scene entry points: each takes the engine by reference, and the menu also takes the
 * session.
 */
#pragma once

#include <memory>

namespace mogu {
class Engine;
}

namespace mogu::game {

struct Session;

void splashScene(Engine& k);
void menuScene(Engine& k, Session& session);
void winScene(Engine& k);
void gameOverScene(Engine& k);

} // namespace mogu::game
