#pragma once

#include "engine/api.h"
#include "game/game.h"
#include "support/engine_fixture.h"

#include <functional>
#include <string>

namespace mogu::test {

// The real game booted on the headless platform.
class GameFixture : public EngineFixture {
  protected:
    void SetUp() override {
        start(game::options());
        // A fixed seed: charm layouts and weakness draws repeat from run to run.
        k().randSeed(42);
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
    // The top-level object standing at `at` that has component `comp` ("rect", "text", ...).
    GameObjPtr objAt(Vec2 at, const std::string& comp) {
        for (const GameObjPtr& o : k().get())
            if (o->memberOr<Vec2>("pos", {-1, -1}) == at && o->c(comp)) return o;
        return nullptr;
    }
    std::string message() {
        GameObjPtr line = objAt({20, 320}, "text");
        return line ? line->memberOr<std::string>("text", "") : "";
    }
    Vec2 posOf(const GameObjPtr& o) { return o->memberOr<Vec2>("pos", {}); }

    // Presses the mouse over `from`, drags to `to` and releases there, a frame per step.
    void drag(Vec2 from, Vec2 to, double ms = 1000.0 / 60) {
        platform.mouseMove(from);
        frame(ms);
        platform.mouseDown();
        frame(ms);
        platform.mouseMove(to);
        frames(2, ms);
        platform.mouseUp();
        frame(ms);
    }
    // Picks up `charm` with the mouse, first clearing away any charm lying on top of it
    // into the tray's far corner, and casts or drops it at `to`.
    void dragCharm(const GameObjPtr& charm, Vec2 to) {
        const Vec2 at = posOf(charm);
        for (int tries = 0; tries < 48; ++tries) {
            platform.mouseMove(at);
            frame();
            platform.mouseDown();
            frame();
            // A picked charm moves to the end of the list.
            GameObjPtr picked = k().get("charm").back();
            if (picked == charm) {
                platform.mouseMove(to);
                frames(2);
                platform.mouseUp();
                frame();
                return;
            }
            platform.mouseMove(kCorner + at - posOf(picked));
            frames(2);
            platform.mouseUp();
            frame();
        }
        FAIL() << "could not pick the charm up";
    }
    // No charm's centre lies within a charm's reach of this tray corner.
    static constexpr Vec2 kCorner{15, 585};
    static constexpr Vec2 kArenaCentre{188, 158};

    void save(const std::string& name) {
        platform.savePng(std::string(MOGU_BINARY_DIR "/") + name);
    }
};

} // namespace mogu::test
