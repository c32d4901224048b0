#include "game/game_fixture.h"

using namespace mogu;
using namespace mogu::test;

namespace {
class Boot : public GameFixture {};
} // namespace

TEST_F(Boot, BarStartsHalfFullAndSplashBeginsAtTheEndOfTheFirstFrame) {
    // 25 pictures (the game's 23 and the two built-in), 6 sounds, 1 font; the three
    // empty registries count as complete.
    EXPECT_EQ(k().loadProgress(), 0.5);
    bool splashEntered = false;
    k().onSceneLeave([&](const std::string& next) { splashEntered = next == "splashScreen"; });
    frame();
    EXPECT_TRUE(splashEntered); // switched at the end of the very first frame
    EXPECT_FALSE(k().isLoaded());
    bool loadedSeen = false;
    k().onLoad([&] { loadedSeen = true; });
    frames(5);
    EXPECT_TRUE(loadedSeen);
    EXPECT_EQ(k().loadProgress(), 1);
    for (const char* id : {"ui_tamvelk", "charm00", "charm12", "ui", "mogu"}) {
        auto a = k().getSprite(id);
        ASSERT_TRUE(a) << id;
        EXPECT_TRUE(a->loaded() && a->data()) << id;
    }
    EXPECT_EQ(k().getSprite("mogu")->data()->frames.size(), 15u);
    EXPECT_TRUE(k().getSound("bgm")->data().has_value());
    EXPECT_TRUE(k().getFont("silverFont")->data().has_value());
}

// A browser page without threads loads between frames: the game still boots, shows the
// menu and starts the battle, with no frame waiting for the whole load.
TEST(BootWithoutLoaderThreads, LoadsBetweenFramesAndPlays) {
    HeadlessPlatform platform({.loaderThreads = 0});
    Engine engine(platform, game::options());
    engine.randSeed(42);
    game::boot(engine);
    int framesToLoad = 0;
    while (!engine.isLoaded() && framesToLoad < 600) {
        platform.step(1000.0 / 60);
        ++framesToLoad;
    }
    ASSERT_TRUE(engine.isLoaded());
    // 32 assets, decoded a slice at a time.
    EXPECT_GT(framesToLoad, 2);
    for (int i = 0; i < 600 && engine.get("logo").empty(); ++i)
        platform.step(1000.0 / 60);
    ASSERT_FALSE(engine.get("logo").empty());
    platform.keyDown("Enter");
    platform.step(1000.0 / 60);
    platform.keyUp("Enter");
    platform.step(1000.0 / 60);
    EXPECT_EQ(engine.get("charm").size(), 48u);
}
