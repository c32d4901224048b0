#pragma once

#include "engine/api.h"
#include "game/game.h"
#include "support/engine_fixture.h"

#include <string>

namespace mogu::test {

// The real game booted on the headless platform.
class GameFixture : public EngineFixture {
  protected:
    void SetUp() override {
        start(game::options());
        game::boot(k());
    }

    // Runs frames until the scene that shows `tagOrId` objects... or a frame limit.
    void framesUntil(const std::function<bool()>& done, int limit = 2000, double ms = 1000.0 / 60) {
        for (int i = 0; i < limit && !done(); ++i)
            frame(ms);
    }
    // From boot through the splash to the menu.
    void toMenu() {
        framesUntil([&] { return !k().get("logo").empty(); });
    }
    // From the menu into the battle by Enter.
    void toBattle() {
        toMenu();
        platform.keyDown("Enter");
        frame();
        platform.keyUp("Enter");
        frame();
    }
    void save(const std::string& name) {
        platform.savePng(std::string(MOGU_BINARY_DIR "/") + name);
    }
};

} // namespace mogu::test
