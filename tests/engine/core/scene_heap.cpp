// Heap counts over many scene switches; part of the soak program, whose operator new counts.

#include "engine/api.h"
#include "game/soak_heap.h"
#include "support/engine_fixture.h"

#include <functional>
#include <string>
#include <vector>

using namespace mogu;
using namespace mogu::test;

namespace {
class SceneHeap : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        frames(2, 16);
    }
};
} // namespace

// A switch clears the app event hub, so an object that stays registers its input handlers
// again in every scene it enters. The registrations swept away must not pile up on it.
TEST_F(SceneHeap, AnObjectThatStaysDoesNotGrowWithTheInputHandlersOfEachVisit) {
    struct Case {
        const char* name;
        std::function<void(GameObj&)> registerAgain;
    };
    const std::vector<Case> cases = {
        {"key press", [](GameObj& o) { o.onKeyPress("m", [](const std::string&) {}); }},
        {"mouse move", [](GameObj& o) { o.onMouseMove([](Vec2, Vec2) {}); }},
        {"click on its area", [](GameObj& o) { o.c<AreaComp>("area")->onClick([] {}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        frames(2, 16);
        GameObjPtr hud = k().add({stay(), rect(20, 20), area()});
        k().scene("room", [&] { c.registerAgain(*hud); });
        const auto visit = [&](int times) {
            for (int i = 0; i < times; ++i) {
                k().go("room");
                frame(16);
            }
            return liveHeap().blocks;
        };
        const int64_t warm = visit(200);
        const int64_t later = visit(1000);
        // A block or two per visit would show as well over a thousand.
        EXPECT_LT(later - warm, 100)
            << warm << " blocks after 200 visits, " << later << " after 1000 more";
        hud->destroy();
    }
}
