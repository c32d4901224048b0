/*
 * Drives the engine's debug state through the platform: a test queues key presses, runs a frame so
 * they are dispatched, then reads the result from k().debug(). The paused and time scale tests
 * look at what those values do to update handlers, timers, tweens, sound and the clock. The log
 * tests choose their frame lengths so that entries get known time stamps. The last tests call the
 * text and hover search functions directly, without any keys.
 */
#include "engine/core/debug/debug_text.h"
#include "engine/core/z.h"
#include "engine/media/audio/audio_state.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace mogu;
using mogu::test::EngineFixture;

namespace {

class DebugTest : public EngineFixture {
  protected:
    // One key press, dispatched by the next frame.
    void press(const std::string& key) {
        // Down and up go in together, so the key is not left held and the next call counts as a
        // new press.
        platform.keyDown(key);
        platform.keyUp(key);
    }
    bool soundSuspended() { return k().audio().context().suspended(); }
};

TEST_F(DebugTest, TimeScaleKeysStepExactlyAndStopAtTheEnds) {
    struct Case {
        std::vector<std::string> keys;
        std::vector<double> after; // time scale after each press
    };
    // The scale starts at 1, moves by 0.2 and stays within 0 and 2. Plain repeated subtraction
    // would fail here: in doubles 0.8 - 0.2 gives 0.6000000000000001, not 0.6.
    const std::vector<Case> cases = {
        {{"F7", "F7", "F7", "F7", "F7", "F7", "F7"}, {0.8, 0.6, 0.4, 0.2, 0, 0, 0}},
        {{"F9", "F9", "F9", "F9", "F9", "F9"}, {1.2, 1.4, 1.6, 1.8, 2, 2}},
        {{"F7", "F9"}, {0.8, 1}},
        {{"F7", "F7", "F7", "F7", "F7", "F9", "F9", "F9", "F9", "F9"},
         {0.8, 0.6, 0.4, 0.2, 0, 0.2, 0.4, 0.6, 0.8, 1}},
    };
    for (const Case& c : cases) {
        // A fresh engine for each case, so the scale is back at 1 before the first press.
        start();
        frame();
        for (size_t i = 0; i < c.keys.size(); ++i) {
            press(c.keys[i]);
            frame();
            // Exact: the stepped value is the very double the literal names.
            EXPECT_EQ(k().debug().timeScale, c.after[i]) << "press " << i;
        }
    }
}

TEST_F(DebugTest, F1TogglesInspectAndF2ClearsTheLog) {
    frame();
    k().debug().log("a");
    press("F1");
    frame();
    EXPECT_TRUE(k().debug().inspect);
    EXPECT_EQ(k().debug().logEntries().size(), 1u);
    // Both keys are handled in the one frame below: F1 turns inspect off again and F2 empties the
    // log.
    press("F1");
    press("F2");
    frame();
    EXPECT_FALSE(k().debug().inspect);
    EXPECT_TRUE(k().debug().logEntries().empty());
}

TEST_F(DebugTest, F8StopsUpdatesAndSoundWhileTimeGoesOn) {
    // The load screen frame runs no update pass, so the count starts with the next frame.
    frame(); // load screen
    int updates = 0;
    k().root().onUpdate([&] { ++updates; });
    frame();
    EXPECT_EQ(updates, 1);
    press("F8");
    frame();
    EXPECT_TRUE(k().debug().paused);
    EXPECT_TRUE(soundSuspended());
    const double t = k().time();
    frames(5);
    EXPECT_EQ(updates, 1);
    EXPECT_NEAR(k().time(), t + 5 * 0.016, 1e-9);
    press("F8");
    frame();
    EXPECT_FALSE(k().debug().paused);
    EXPECT_FALSE(soundSuspended());
    // The key is handled before the update pass, so the very frame that ends the pause already
    // updates: 1 becomes 2.
    EXPECT_EQ(updates, 2);
}

TEST_F(DebugTest, PauseHoldsTimersAndTweensWhereTheyAre) {
    frame();
    bool fired = false;
    double value = 0;
    k().wait(0.1, [&] { fired = true; });
    k().tween<double>(0, 100, 1, [&](const double& v) { value = v; });
    // Two frames of 20 ms bring the timer to 0.04 s of its 0.1 s. The 20 paused frames below last
    // 0.4 s and would fire it if they counted; the five after the pause bring it to 0.14 s.
    frames(2, 20);
    const double held = value;
    EXPECT_GT(held, 0);
    press("F8");
    frames(20, 20);
    EXPECT_FALSE(fired);
    EXPECT_EQ(value, held);
    press("F8");
    frames(5, 20);
    EXPECT_TRUE(fired);
    EXPECT_GT(value, held);
}

TEST_F(DebugTest, KeysWorkOnceEachAfterSceneSwitches) {
    k().scene("a", [] {});
    frame();
    k().go("a");
    frame();
    k().go("a");
    frame();
    // One registration per key: a doubled F1 would toggle twice, a doubled F9 step twice.
    press("F1");
    press("F9");
    frame();
    EXPECT_TRUE(k().debug().inspect);
    EXPECT_EQ(k().debug().timeScale, 1.2);
}

TEST_F(DebugTest, WritingPausedSuspendsAndResumesTheSound) {
    // Writing the member acts on the sound at once; no frame runs in this test.
    k().debug().paused = true;
    EXPECT_TRUE(soundSuspended());
    k().debug().paused = false;
    EXPECT_FALSE(soundSuspended());
}

TEST_F(DebugTest, F10StepsOneUpdatePass) {
    frame();
    int updates = 0;
    k().root().onUpdate([&] { ++updates; });
    k().debug().paused = true;
    frames(3);
    EXPECT_EQ(updates, 0);
    press("F10");
    frame();
    EXPECT_EQ(updates, 1);
    frames(2);
    EXPECT_EQ(updates, 1);
    // Not paused: the key's pass comes on top of the frame's own.
    k().debug().paused = false;
    press("F10");
    frame();
    // One from the step while paused, then two in this frame: 1 + 2 = 3.
    EXPECT_EQ(updates, 3);
}

TEST_F(DebugTest, CountsObjectsBelowTheRoot) {
    auto a = k().add();
    a->add();
    k().add();
    // The child counts as well as the two top-level objects, but the root itself does not.
    EXPECT_EQ(k().debug().numObjects(), 3);
    frames(3);
    EXPECT_EQ(k().debug().numFrames(), 3u);
    EXPECT_EQ(k().debug().fps(), 0); // less than a second measured
}

TEST_F(DebugTest, LogKeepsTheNewestEntriesUpToItsLimit) {
    // Sets the clock to 0.5 s, the time stamp expected on the entries.
    frame(500);
    for (int i = 1; i <= 9; ++i)
        k().debug().log("m" + std::to_string(i));
    const auto& log = k().debug().logEntries();
    // Nine entries went in and eight stay, newest first, so "m1" is the one dropped.
    ASSERT_EQ(log.size(), 8u);
    EXPECT_EQ(log.front().msg, "m9");
    EXPECT_EQ(log.back().msg, "m2");
    EXPECT_DOUBLE_EQ(log.front().time, 0.5);
}

TEST_F(DebugTest, LogEntriesExpireAtTheirAge) {
    frame(1000);
    k().debug().log("old");
    frame(1000);
    k().debug().error("new");
    frame(2999); // "old" is 3.999 s old
    k().debug().expireLog();
    EXPECT_EQ(k().debug().logEntries().size(), 2u);
    // This last millisecond takes "old", logged at 1 s, to an age of 4 s, where it expires. "new",
    // logged at 2 s, is only 3 s old.
    frame(1);
    k().debug().expireLog();
    ASSERT_EQ(k().debug().logEntries().size(), 1u);
    EXPECT_EQ(k().debug().logEntries().front().msg, "new");
    EXPECT_TRUE(k().debug().logEntries().front().error);
}

TEST(DebugText, LogLinesCarryTheirStyleMarks) {
    EXPECT_EQ(logLine({"hello", false, 1.5}), "[time]1.50[/time] [info]hello[/info]");
    EXPECT_EQ(logLine({"bad", true, 12.345678}), "[time]12.35[/time] [error]Error: bad[/error]");
    // An exact tie rounds away from zero.
    EXPECT_EQ(toFixed(0.125, 2), "0.13");
    // Also an exact tie; rounding halves to even would give "2".
    EXPECT_EQ(toFixed(2.5, 0), "3");
    EXPECT_EQ(toFixed(0, 1), "0.0");
    EXPECT_EQ(toFixed(0.8, 1), "0.8");
}

TEST_F(DebugTest, InfoLinesNameEachComponentWithItsText) {
    auto obj = k().add({"charm", z(3), "area"});
    // A component with a text of its own shows as "name: text", one without shows its bare name.
    EXPECT_EQ(inspectLines(*obj), (std::vector<std::string>{"charm", "z: 3", "area"}));
}

TEST_F(DebugTest, HoveredIsTheFirstAreaObjectInPreOrder) {
    // Tree: a(area) { b(area) }, c(area); all hovered except those excluded.
    auto a = k().add({"area"});
    auto b = a->add({"area"});
    auto c = k().add({"area"});
    auto plain = k().add();
    std::set<const GameObj*> hovered;
    // Stands in for the real hover check, so the test decides which objects count as hovered.
    auto test = [&](GameObj& o) { return hovered.count(&o) > 0; };
    EXPECT_EQ(findHovered(k().root(), test), nullptr);
    hovered = {plain.get(), c.get(), b.get()};
    // The search goes down into a's children before it reaches c, so b wins although it lies
    // deeper in the tree.
    EXPECT_EQ(findHovered(k().root(), test), b);
    hovered.insert(a.get());
    EXPECT_EQ(findHovered(k().root(), test), a);
    // Without an area an object is never the one found.
    hovered = {plain.get()};
    EXPECT_EQ(findHovered(k().root(), test), nullptr);
}

} // namespace
