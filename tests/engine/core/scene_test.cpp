/*
 * Checks what a scene switch carries over and what it clears. `go` looks the name up at once but
 * queues the switch, which runs at the end of the frame, so the tests call `go`, then `frame`,
 * then look at the object tree. Objects with `stay` can outlive the switch, while the old scene's
 * other objects, timers and input handlers go. The engine's own debug keys have to work again
 * afterwards.
 */
#include "engine/core/stay.h"
#include "support/engine_fixture.h"

#include <functional>
#include <string>
#include <vector>

using namespace mogu;
using namespace mogu::test;

namespace {
class Scenes : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        frames(2, 16); // past the load screen
    }
};
} // namespace

TEST_F(Scenes, UnknownSceneFailsAtTheCall) {
    try {
        k().go("nowhere");
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Scene not found: nowhere");
    }
}

TEST_F(Scenes, SwitchHappensAtFrameEndAndTearsDownTheOldScene) {
    std::vector<std::string> log;
    bool waitFired = false;
    k().scene("a", [&] {
        auto parent = k().add({"parent"});
        auto child = parent->add({"child"});
        parent->onDestroy([&] { log.push_back("destroy parent"); });
        child->onDestroy([&] { log.push_back("destroy child"); });
        k().add({"kept", stay()});
        k().add({"menuOnly", stay({{"menu"}})});
        k().wait(5, [&] { waitFired = true; });
        k().onKeyPress([&](const std::string&) { log.push_back("old key"); });
        k().onSceneLeave([&](const std::string& next) { log.push_back("leave to " + next); });
        // Expected not to run during the switch: app-wide handlers are gone by the time the old
        // objects are destroyed, while the objects' own onDestroy handlers still run.
        k().onDestroy([&](const GameObjPtr&) { log.push_back("global destroy"); });
    });
    std::string entered;
    k().scene("b", [&](const Args& args) { entered = arg<std::string>(args, 0); });
    k().go("a");
    EXPECT_TRUE(k().get("parent").empty()); // not yet: the switch waits for frameEnd
    frame();
    ASSERT_EQ(k().get("parent").size(), 1u);

    k().go("b", {std::string("hello")});
    EXPECT_EQ(entered, "");
    frame();
    EXPECT_EQ(entered, "hello");
    // The leave handler runs first, while the app's handlers still exist; then a parent is told of
    // its destruction before its child.
    const std::vector<std::string> expected = {"leave to b", "destroy parent", "destroy child"};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(k().get("parent").empty());
    EXPECT_EQ(k().get("kept").size(), 1u);
    EXPECT_TRUE(k().get("menuOnly").empty()); // stays only for "menu"

    platform.keyDown("a");
    // 400 frames of 16 ms make 6.4 s, so a wait that had survived the switch would have fired.
    frames(400, 16); // well past the old 5 s wait
    EXPECT_FALSE(waitFired);
    EXPECT_EQ(log.size(), expected.size()); // the old key handler is gone
}

TEST_F(Scenes, StayForOneSceneAndTwoGoCallsInOneFrame) {
    int menuRuns = 0;
    k().scene("menu", [&] { ++menuRuns; });
    k().scene("other", [] {});
    // Has to survive both switches to "menu" and go with the later one to "other".
    k().add({"m", stay({{"menu"}})});
    k().go("menu");
    k().go("menu");
    frame();
    EXPECT_EQ(menuRuns, 2); // both switches run, in order
    EXPECT_EQ(k().get("m").size(), 1u);
    k().go("other");
    frame();
    EXPECT_TRUE(k().get("m").empty());
}

TEST_F(Scenes, CursorAndHeldKeysSurviveAndEngineKeysComeBack) {
    k().scene("s", [] {});
    k().setCursor("move");
    platform.keyDown("F1");
    frame();
    EXPECT_TRUE(k().debug().inspect);
    k().go("s");
    frame();
    EXPECT_EQ(k().getCursor(), "move");
    EXPECT_TRUE(k().isKeyDown("f1"));
    // Released first so that the next keyDown counts as a new press; F1 toggles `inspect`, which
    // was left true above.
    platform.keyUp("F1");
    platform.keyDown("F1");
    frame();
    EXPECT_FALSE(k().debug().inspect); // the debug keys were registered again
}

// A scene may register the game's scenes, itself among them, each time it is entered.
TEST_F(Scenes, ASceneThatDefinesItselfAgainRunsToItsEnd) {
    std::vector<std::string> log;
    std::function<void()> define = [&] {
        // The text is too long for a string's inline buffer, so it lives in heap memory owned by
        // this closure.
        k().scene("boot", [&, name = std::string("boot, with a name too long to be short")] {
            // Replaces the "boot" entry while its callback is running. `name` is read afterwards,
            // so the running closure must stay alive until it returns, even though the table now
            // holds a new one.
            define();
            log.push_back(name);
        });
    };
    define();
    k().go("boot");
    frame();
    k().go("boot");
    frame();
    EXPECT_EQ(log, std::vector<std::string>(2, "boot, with a name too long to be short"));
}
