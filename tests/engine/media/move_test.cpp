// Things that keep moving: bullets, clouds, enemies walking down the screen.
#include "engine/api.h"
#include "support/engine_fixture.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace mogu::test {
namespace {

class Move : public EngineFixture {
  protected:
    // Two 16 ms frames pass before a test adds its objects, so the distances measured later come
    // only from the test's own frames.
    void SetUp() override {
        EngineFixture::SetUp();
        frames(2, 16);
    }
};

TEST_F(Move, MovesAlongItsHeadingAtItsSpeed) {
    struct Case {
        const char* name;
        std::shared_ptr<MoveComp> comp;
        Vec2 perSecond;
    };
    // A direction is scaled to length 1 before the speed applies: (30, 40) has length 50, so speed
    // 50 gives (0.6, 0.8) * 50 = (30, 40). Y grows downwards, which makes UP negative. A zero
    // vector cannot be scaled that way and has to leave the object in place.
    const std::vector<Case> cases = {
        {"right", move(RIGHT, 100), {100, 0}},
        {"up the screen", move(UP, 40), {0, -40}},
        {"a long direction counts only as a heading", move(Vec2(30, 40), 50), {30, 40}},
        {"an angle of 90 degrees is down", move(90, 20), {0, 20}},
        {"an angle of 180 degrees is left", move(180, 8), {-8, 0}},
        {"no direction stays", move(Vec2(0, 0), 100), {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto o = k().add({pos(200, 300), c.comp});
        // Four frames of 250 ms make one second, so the offset equals perSecond.
        frames(4, 250);
        const Vec2 at = o->memberOr<Vec2>("pos", {});
        EXPECT_NEAR(at.x, 200 + c.perSecond.x, 1e-9);
        EXPECT_NEAR(at.y, 300 + c.perSecond.y, 1e-9);
        o->destroy();
    }
}

TEST_F(Move, FollowsTheScaledFrameTimeAndStopsWhilePaused) {
    auto cloud = k().add({pos(0, 50), move(RIGHT, 100)});
    auto parked = k().add({pos(0, 80), move(RIGHT, 100)});
    parked->setPaused(true);
    k().debug().timeScale = 0.5;
    // One second of frames at scale 0.5 is half a second of game time: 100 * 0.5 = 50 pixels.
    frames(4, 250);
    EXPECT_NEAR(cloud->memberOr<Vec2>("pos", {}).x, 50, 1e-9);
    EXPECT_EQ(parked->memberOr<Vec2>("pos", {}), Vec2(0, 80));
}

TEST_F(Move, NeedsAPosition) {
    try {
        // The requirement is checked inside add, so the error comes before a frame runs.
        k().add({move(RIGHT, 10)});
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Component \"move\" requires component \"pos\"");
    }
}

} // namespace
} // namespace mogu::test
