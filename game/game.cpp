/*
 * Sets up the game for the engine: assets first, then scenes, then the first jump. The scene names
 * are the strings that other code passes to go, and the menu's closure keeps the Session, with its
 * music, alive between visits.
 */
#include "game/game.h"

#include "game/battle.h"
#include "game/catalogue.h"
#include "game/session.h"
#include "game/title_scenes.h"

namespace mogu::game {

EngineOptions options() {
    EngineOptions o;
    o.width = 600;
    o.height = 600;
    o.background = Color(0, 0, 0);
    return o;
}

void boot(Engine& k) {
    loadCatalogue(k);
    auto session = std::make_shared<Session>();
    k.scene("game", [&k] { battleScene(k); });
    k.scene("menu", [&k, session] { menuScene(k, *session); });
    k.scene("wingame", [&k] { winScene(k); });
    k.scene("gameover", [&k] { gameOverScene(k); });
    k.scene("splashScreen", [&k] { splashScene(k); });
    k.go("splashScreen");
}

} // namespace mogu::game
