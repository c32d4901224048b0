/*
 * Plays the real game from its first frame to a running battle, saving a picture of menu and
 * battle.
 */
#include "game/game_fixture.h"

using namespace mogu;
using namespace mogu::test;

namespace {
class GameFlow : public GameFixture {};
} // namespace

TEST_F(GameFlow, BootsThroughSplashAndMenuIntoBattle) {
    frame();
    // The tolerance admits any progress from 0 to 1.
    EXPECT_NEAR(k().loadProgress(), 0.5, 0.5); // first frame: load screen
    toMenu();
    ASSERT_FALSE(k().get("logo").empty());
    frames(10);
    save("menu.png");
    platform.keyDown("Enter");
    frame();
    platform.keyUp("Enter");
    frames(5);
    EXPECT_EQ(k().get("charm").size(), 48u);
    save("battle.png");
    EXPECT_FALSE(k().hasError());
}
