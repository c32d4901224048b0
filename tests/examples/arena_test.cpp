#include "examples/arena/arena.h"
#include "examples/example_fixture.h"

namespace mogu::test {
namespace {

class ArenaExample : public ExampleFixture {
  protected:
    void SetUp() override { boot(examples::arenaOptions(), examples::runArena); }
    GameObjPtr hero() { return k().get("player").at(0); }
    std::string hud() {
        for (const GameObjPtr& o : k().get())
            if (o->c("text") && o->memberOr<std::string>("text", "").starts_with("score"))
                return o->memberOr<std::string>("text", "");
        return "";
    }
};

TEST_F(ArenaExample, SlashingKillsChasersAndTheAttackReturnsToIdle) {
    tap("Enter");
    ASSERT_EQ(count("player"), 1);
    // Slash a few times a second while the squares close in.
    runFor(7, [&](int i) {
        if (i % 20 == 0) platform.keyDown(" ");
        if (i % 20 == 2) platform.keyUp(" ");
    });
    runFor(0.5);
    auto* spr = hero()->c<SpriteComp>("sprite");
    EXPECT_EQ(spr->curAnim(), std::optional<std::string>("idle"));
    const std::string text = hud();
    ASSERT_TRUE(text.starts_with("score ")) << text;
    EXPECT_GE(std::stoi(text.substr(6)), 3) << text;
    saveFrame("arena");
    // The hero's teal body is drawn where the camera puts it: the middle of the screen.
    const Vec2 onScreen = k().toScreen(hero()->memberOr<Vec2>("pos", {}));
    bool teal = false;
    for (int dy = -8; dy <= 8 && !teal; ++dy)
        for (int dx = -8; dx <= 8 && !teal; ++dx) {
            auto p = pixel(int(onScreen.x) + dx, int(onScreen.y) + dy);
            teal = p[1] > 150 && p[2] > 130 && p[0] < 140;
        }
    EXPECT_TRUE(teal);
}

TEST_F(ArenaExample, TheCameraFollowsAndStandingStillEndsTheGame) {
    tap("Enter");
    // Walk right for a second: the camera follows the hero.
    platform.keyDown("ArrowRight");
    runFor(1);
    platform.keyUp("ArrowRight");
    const Vec2 at = hero()->memberOr<Vec2>("pos", {});
    EXPECT_GT(at.x, 600 + 150);
    EXPECT_LT(k().camPos().dist(at), 60);
    // Then stand still: the squares take a life each until the game is over.
    for (int i = 0; i < 20 * 60 && count("gameover") == 0; ++i)
        frame(1000.0 / 60);
    ASSERT_EQ(count("gameover"), 1);
    EXPECT_EQ(count("player"), 0);
    frame();
    saveFrame("arena_gameover");
    tap("Enter");
    EXPECT_EQ(count("player"), 1);
}

} // namespace
} // namespace mogu::test
