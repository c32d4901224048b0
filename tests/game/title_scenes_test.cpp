/*
 * Drives the whole game through simulated frames and input, and checks the splash, the menu and
 * the two end screens. Scenes are told apart by what the object tree holds: "logo" objects or the
 * start prompt for the menu, "charm" objects for the battle. Input goes in through the platform
 * and takes effect when a frame runs, so each press is followed by a frame before its release.
 */
#include "engine/media/audio/audio_state.h"
#include "game/game_fixture.h"

#include <cmath>

using namespace mogu;
using namespace mogu::test;

namespace {

class TitleScenes : public GameFixture {
  protected:
    int playingVoices() { return k().audio().context().mixer().activeVoices(); }
    // The menu is the scene with the start prompt.
    bool inMenu() {
        for (const GameObjPtr& o : k().get())
            if (o->memberOr<std::string>("text", "") == "press \"Enter\" to start") return true;
        return false;
    }
};

// Fade in over 0.5 s, hold 1.5 s, fade out over 0.5 s, wait 0.2 s, then the menu.
TEST_F(TitleScenes, SplashFadesInHoldsFadesOutThenShowsTheMenu) {
    constexpr double kStep = 1000.0 / 60;
    GameObjPtr splash;
    // At most 600 frames, ten simulated seconds, for a picture with an opacity to appear. Time is
    // then measured from the frame that found it.
    for (int i = 0; i < 600 && !splash; ++i) {
        frame(kStep);
        for (const GameObjPtr& o : k().get())
            if (o->getMember<double>("opacity")) splash = o;
    }
    ASSERT_TRUE(splash) << "no splash picture";
    const double start = k().time();
    double menuAt = -1;
    // The 240 frames cover 4 s. If the menu never comes, menuAt stays -1 and the last check fails.
    for (int i = 0; i < 240 && menuAt < 0; ++i) {
        frame(kStep);
        const double t = k().time() - start;
        if (!k().get("logo").empty()) {
            menuAt = t;
            break;
        }
        const double o = splash->memberOr<double>("opacity", -1);
        // At t = 0.25 the opacity should be near 0.5, and at t = 2.25 near 1 - 0.25 / 0.5 = 0.5.
        // The gaps around 0.5, 2 and 2.5 s skip frames where a phase may just have changed.
        if (t < 0.45) {
            EXPECT_NEAR(o, t / 0.5, 0.08) << t;
        } else if (t > 0.55 && t < 1.95) {
            EXPECT_EQ(o, 1) << t;
        } else if (t > 2.05 && t < 2.45) {
            EXPECT_NEAR(o, 1 - (t - 2) / 0.5, 0.08) << t;
        } else if (t > 2.55) {
            EXPECT_EQ(o, 0) << t;
        }
    }
    // 0.5 + 1.5 + 0.5 + 0.2 = 2.7 s, with about four frames of leeway.
    EXPECT_NEAR(menuAt, 2.7, 0.07);
}

TEST_F(TitleScenes, SplashCannotBeSkipped) {
    frames(10);
    platform.keyDown("Enter");
    platform.mouseDown();
    frame();
    platform.keyUp("Enter");
    platform.mouseUp();
    frames(10);
    EXPECT_TRUE(k().get("logo").empty());
}

TEST_F(TitleScenes, RightClickInTheMenuStartsTheBattle) {
    toMenu();
    platform.mouseDown(2);
    frame();
    platform.mouseUp(2);
    frame();
    EXPECT_EQ(k().get("charm").size(), 48u);
}

// However often the menu is entered, by whatever route, one copy of its music plays.
TEST_F(TitleScenes, MenuMusicPlaysOnceAcrossVisits) {
    toMenu();
    frames(3);
    EXPECT_EQ(playingVoices(), 1);
    for (const char* end : {"gameover", "wingame"}) {
        k().go(end);
        frames(2);
        // Enter and a click in the same frame.
        platform.keyDown("Enter");
        platform.mouseDown();
        frame();
        platform.keyUp("Enter");
        platform.mouseUp();
        frames(3);
        EXPECT_TRUE(inMenu()) << end;
        EXPECT_EQ(playingVoices(), 1) << end;
    }
}

TEST_F(TitleScenes, EndScreensReturnToTheMenu) {
    toMenu();
    for (const char* end : {"gameover", "wingame"}) {
        // -1 stands for the Enter key; the others are mouse buttons, 0 left and 2 right.
        for (int button : {-1, 0, 2}) {
            k().go(end);
            frames(2);
            ASSERT_EQ(k().get("charm").size(), 0u);
            if (button < 0)
                platform.keyDown("Enter");
            else
                platform.mouseDown(button);
            frame();
            platform.keyUp("Enter");
            if (button >= 0) platform.mouseUp(button);
            frames(2);
            EXPECT_TRUE(inMenu()) << end << " " << button;
        }
    }
}

} // namespace
