// A level built of the gameplay components, left for another scene: nothing of it stays.
#include "engine/api.h"
#include "support/engine_fixture.h"

#include <memory>
#include <vector>

namespace mogu::test {
namespace {

class GameplayScene : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Two frames of 16 ms pass before the test defines its scenes.
        frames(2, 16);
    }
};

// Keeps weak pointers only, so an object that survives the switch is being held by the engine or
// by a component's handler.
TEST_F(GameplayScene, SwitchingSceneLeavesNoObjectAlive) {
    std::vector<std::weak_ptr<GameObj>> made;
    k().scene("level", [&] {
        auto hero = k().add({pos(300, 300), move(RIGHT, 10), health(3, 3), "hero"});
        auto tag = k().add({pos(0, 0), follow(hero, {0, -20})});
        auto guard =
            k().add({pos(100, 100), state("patrol", std::vector<std::string>{"patrol", "alert"}),
                     health(2)});
        // Parked far off the screen: paused by its offscreen, watched from the root.
        auto sleeper = k().add({pos(-900, 300), offscreen({.hide = true, .pause = true})});
        auto spark = k().add({pos(200, 200), opacity(1), lifespan(10, {.fade = 5})});
        // The handlers are stored in the guard's own components, so capturing the shared pointer
        // would make the guard own itself and never expire. The raw pointer avoids that cycle.
        GameObj* g = guard.get();
        guard->c<HealthComp>("health")->onDeath(
            [g] { g->c<StateComp>("state")->enterState("alert"); });
        guard->c<StateComp>("state")->onStateUpdate("patrol",
                                                    [g] { g->c<PosComp>("pos")->moveBy(1, 0); });
        // The order matters: below, index 2 is the guard and index 3 the sleeper.
        for (const auto& o : {hero, tag, guard, sleeper, spark})
            made.push_back(o);
    });
    k().scene("menu", [] {});
    k().go("level");
    frames(3, 16);
    ASSERT_EQ(made.size(), 5u);
    EXPECT_TRUE(made[3].lock()->paused());
    // Takes all 2 health points, so onDeath runs within the call and the state is "alert" without
    // another frame.
    made[2].lock()->c<HealthComp>("health")->hurt(2);
    EXPECT_EQ(made[2].lock()->memberOr<std::string>("state", ""), "alert");
    k().go("menu");
    frames(2, 16);
    for (size_t i = 0; i < made.size(); ++i)
        EXPECT_TRUE(made[i].expired()) << "object " << i;
}

} // namespace
} // namespace mogu::test
