/*
 * Drives the engine with scripted keyboard, mouse, focus and visibility changes and checks what
 * the game sees. Input given to the platform is queued and dispatched by the next frame, so the
 * tests feed it, run a frame and then compare. Handlers record what arrived, while state that
 * lasts a single frame is sampled from a "frameEnd" handler, before it is reset. Hide and show are
 * the exception, as they run at once.
 */
#include "support/engine_fixture.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace mogu;
using mogu::test::EngineFixture;
using mogu::test::gameOptions;

namespace {

// Records events from the hub as text, so that a test can compare their exact order as one list.
class AppInputTest : public EngineFixture {
  protected:
    // Logs every input event of the app hub as "<event>:<name>".
    void logAll() {
        for (const char* ev : {"charInput", "keyPressRepeat", "keyPress", "keyDown", "keyRelease",
                               "mousePress", "mouseDown", "mouseRelease"}) {
            k().appEvents().on(ev, [this, ev](const Args& a) {
                log.push_back(std::string(ev) + ":" + arg<std::string>(a, 0));
            });
        }
    }
    // Empties the log as it returns it, so each comparison covers only what came since the last
    // one.
    std::vector<std::string> take() { return std::exchange(log, {}); }
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

// Single letters lose their case, arrows lose their prefix and the space gets a word. Mouse
// buttons go by number, and one outside the known range gives no name.
TEST(KeyNames, MapUiEventsValues) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {" ", "space"},
        {"ArrowLeft", "left"},
        {"ArrowRight", "right"},
        {"ArrowUp", "up"},
        {"ArrowDown", "down"},
        {"Enter", "enter"},
        {"F10", "f10"},
        {"Escape", "escape"},
        {"Shift", "shift"},
        {"A", "a"},
        {"a", "a"},
        {"Tab", "tab"},
    };
    for (const auto& [value, name] : cases)
        EXPECT_EQ(keyName(value), name) << value;
    EXPECT_EQ(buttonName(0), "left");
    EXPECT_EQ(buttonName(2), "right");
    EXPECT_EQ(buttonName(4), "forward");
    EXPECT_FALSE(buttonName(5));
    EXPECT_FALSE(buttonName(-1));
}

// Queued events come first, in the order they arrived across keyboard and mouse; the events for
// held names follow, keys before buttons. That is why mousePress stands between the two keys while
// mouseDown comes last.
TEST_F(AppInputTest, QueuedInputDispatchesInArrivalOrderThenHeldNames) {
    logAll();
    frame();
    platform.keyDown("a");
    platform.mouseDown(0);
    platform.keyDown(" ");
    EXPECT_TRUE(log.empty()); // nothing before the next frame
    frame();
    EXPECT_EQ(take(), (Log{"charInput:a", "keyPressRepeat:a", "keyPress:a", "mousePress:left",
                           "charInput: ", "keyPressRepeat:space", "keyPress:space", "keyDown:a",
                           "keyDown:space", "mouseDown:left"}));
    frame();
    EXPECT_EQ(take(), (Log{"keyDown:a", "keyDown:space", "mouseDown:left"}));
    // In the frame of its release a key raises keyRelease and no keyDown any more.
    platform.keyUp("a");
    frame();
    EXPECT_EQ(take(), (Log{"keyRelease:a", "keyDown:space", "mouseDown:left"}));
}

TEST_F(AppInputTest, HeldKeyRaisesKeyDownEveryFrameAndRepeatsOnlyPressRepeat) {
    logAll();
    platform.keyDown("Enter");
    frames(3);
    // The second argument marks an automatic repeat: it raises keyPressRepeat again but not
    // keyPress.
    platform.keyDown("Enter", true);
    frame();
    platform.keyUp("Enter");
    frame();
    EXPECT_EQ(take(),
              (Log{"keyPressRepeat:enter", "keyPress:enter", "keyDown:enter", "keyDown:enter",
                   "keyDown:enter", "keyPressRepeat:enter", "keyDown:enter", "keyRelease:enter"}));
}

// A tap shorter than a frame must not get lost: both handlers run, though the state left at the
// end of the frame is only "released".
TEST_F(AppInputTest, PressAndReleaseInOneFrame) {
    struct Seen {
        bool pressed, released, down, any;
    };
    std::vector<Seen> keys, buttons;
    int pressHandlers = 0, releaseHandlers = 0;
    k().onKeyPress("a", [&](const std::string&) { ++pressHandlers; });
    k().onKeyRelease("a", [&](const std::string&) { ++releaseHandlers; });
    // Sampled at the end of the frame because the flags are reset afterwards; asking after frame()
    // returns would be too late.
    k().events().on("frameEnd", [&](const Args&) {
        keys.push_back({k().isKeyPressed("a"), k().isKeyReleased("a"), k().isKeyDown("a"),
                        k().isKeyPressed()});
        buttons.push_back({k().isMousePressed(), k().isMouseReleased(), k().isMouseDown(),
                           k().isMouseReleased("left")});
    });
    platform.keyDown("a");
    platform.keyUp("a");
    platform.mouseDown(0);
    platform.mouseUp(0);
    frame();
    frame();
    EXPECT_EQ(pressHandlers, 1);
    EXPECT_EQ(releaseHandlers, 1);
    ASSERT_EQ(keys.size(), 2u);
    // The release is dispatched after the press and takes its place, so only the handlers can tell
    // that there was a press.
    EXPECT_FALSE(keys[0].pressed);
    EXPECT_TRUE(keys[0].released);
    EXPECT_FALSE(keys[0].down);
    EXPECT_FALSE(keys[0].any);
    EXPECT_FALSE(buttons[0].pressed);
    EXPECT_TRUE(buttons[0].released);
    EXPECT_FALSE(buttons[0].down);
    // Reset after the frame.
    EXPECT_FALSE(keys[1].released);
    EXPECT_FALSE(buttons[1].released);
}

// A button held over two frames is "pressed" in the first only, but "down" in both.
TEST_F(AppInputTest, PressIsSeenForExactlyTheFrameItWasDispatched) {
    std::vector<bool> pressed, down;
    k().events().on("frameEnd", [&](const Args&) {
        pressed.push_back(k().isMousePressed("right"));
        down.push_back(k().isMouseDown("right"));
    });
    platform.mouseDown(2);
    frames(2);
    EXPECT_EQ(pressed, (std::vector<bool>{true, false}));
    EXPECT_EQ(down, (std::vector<bool>{true, true}));
}

// Shift changes neither the name nor the typed character: both come out as "a", and queries have
// to use the lower case name.
TEST_F(AppInputTest, ShiftAGivesLowerCaseName) {
    logAll();
    platform.keyDown("Shift");
    platform.keyDown("A");
    frame();
    EXPECT_EQ(take(), (Log{"keyPressRepeat:shift", "keyPress:shift", "charInput:a",
                           "keyPressRepeat:a", "keyPress:a", "keyDown:shift", "keyDown:a"}));
    EXPECT_TRUE(k().isKeyDown("a"));
    EXPECT_FALSE(k().isKeyDown("A"));
}

TEST_F(AppInputTest, CharactersTypedLastOneFrame) {
    Log typed;
    k().events().on("frameEnd", [&](const Args&) {
        for (const auto& c : k().charInputted())
            typed.push_back(c);
        // Marks the end of a frame, so the expected list shows that both characters belong to the
        // first frame and none to the second. Enter types no character.
        typed.push_back("|");
    });
    platform.keyDown("h");
    platform.keyDown(" ");
    platform.keyDown("Enter");
    frames(2);
    EXPECT_EQ(typed, (Log{"h", " ", "|", "|"}));
}

TEST_F(AppInputTest, FilteredAndUnfilteredForms) {
    Log all, enter, right, left;
    k().onKeyPress([&](const std::string& n) { all.push_back(n); });
    k().onKeyPress("enter", [&](const std::string& n) { enter.push_back(n); });
    // Takes every named button despite the list's name; only the right one is pressed here, so the
    // "left" form stays silent.
    k().onMousePress([&](const std::string& n) { right.push_back(n); });
    k().onMousePress("left", [&](const std::string& n) { left.push_back(n); });
    platform.keyDown("Enter");
    platform.keyDown("x");
    platform.mouseDown(2);
    platform.mouseDown(7); // no name: ignored
    frame();
    EXPECT_EQ(all, (Log{"enter", "x"}));
    EXPECT_EQ(enter, Log{"enter"});
    EXPECT_EQ(right, Log{"right"});
    EXPECT_TRUE(left.empty());
}

// Each move reaches the handler, while the polled position and delta are those of the last one:
// (30, 50) - (10, 20) = (20, 30).
TEST_F(AppInputTest, TwoMovesInOneFrameKeepTheSecond) {
    std::vector<std::pair<Vec2, Vec2>> moves;
    k().onMouseMove([&](Vec2 p, Vec2 d) { moves.push_back({p, d}); });
    std::vector<bool> moved;
    k().events().on("frameEnd", [&](const Args&) { moved.push_back(k().isMouseMoved()); });
    platform.mouseMove({10, 20});
    platform.mouseMove({30, 50});
    frame();
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1].first, Vec2(30, 50));
    EXPECT_EQ(k().mousePos(), Vec2(30, 50));
    EXPECT_EQ(k().mouseDeltaPos(), Vec2(20, 30));
    frame();
    EXPECT_EQ(moved, (std::vector<bool>{true, false}));
    EXPECT_EQ(k().mousePos(), Vec2(30, 50)); // keeps its last value
}

TEST_F(AppInputTest, MousePosMapsThroughTheViewport) {
    EngineOptions o;
    o.width = 300;
    o.height = 150;
    o.letterbox = true; // 600 x 600 window: bars above and below
    // Starts again with the new options, as the letterbox depends on them. The 300 x 150 game is
    // scaled by 2 to 600 x 300, which leaves (600 - 300) / 2 = 150 pixels above and below.
    start(o);
    EXPECT_EQ(k().viewport(), (ScreenViewport{0, 150, 600, 300}));
    platform.mouseMove({300, 300});
    frame();
    // The window's middle maps to the game's middle: x is 300 / 2 = 150 and y is (300 - 150) / 2 =
    // 75.
    EXPECT_EQ(k().mousePos(), Vec2(150, 75));
}

TEST_F(AppInputTest, ScrollCarriesBothDeltas) {
    std::vector<Vec2> seen;
    k().onScroll([&](Vec2 d) { seen.push_back(d); });
    platform.wheel({1, -3});
    frame();
    EXPECT_EQ(seen, std::vector<Vec2>{Vec2(1, -3)});
}

// No frame is run, so a cursor reaches the platform as soon as it is set.
TEST_F(AppInputTest, CursorLastSetWins) {
    EXPECT_EQ(k().getCursor(), "default");
    k().setCursor("move");
    k().setCursor("default");
    EXPECT_EQ(k().getCursor(), "default");
    EXPECT_EQ(platform.cursor(), "default");
    k().setCursor("pointer");
    EXPECT_EQ(platform.cursor(), "pointer");
}

TEST_F(AppInputTest, KeysNeedFocusAndStartUpTakesIt) {
    // Focus is taken away before the start, so finding it afterwards shows that start-up took it.
    platform.setFocused(false);
    start();
    EXPECT_TRUE(k().isFocused());
    Log keys;
    k().onKeyPress([&](const std::string& n) { keys.push_back(n); });
    platform.setFocused(false);
    EXPECT_FALSE(k().isFocused());
    // A key pressed without focus is dropped, not kept for later: once focus is back, only "b"
    // arrives.
    platform.keyDown("a");
    frame();
    EXPECT_TRUE(keys.empty());
    platform.setFocused(true);
    platform.keyDown("b");
    frame();
    EXPECT_EQ(keys, Log{"b"});
}

// Of three presses only "b" counts: "a" comes while the handler is paused and is not made up for,
// and "c" comes after the cancel.
TEST_F(AppInputTest, ControllerCancelAndPause) {
    int n = 0;
    EventController c = k().onKeyPress([&](const std::string&) { ++n; });
    c.setPaused(true);
    platform.keyDown("a");
    // The frame has to run before the pause is lifted, since handlers are called at dispatch and
    // not when the key goes down.
    frame();
    c.setPaused(false);
    platform.keyDown("b");
    frame();
    c.cancel();
    platform.keyDown("c");
    frame();
    EXPECT_EQ(n, 1);
}

// "hide" and "show" run at once, outside any frame: a handler that throws ends on the error
// screen like one that throws in a frame, instead of reaching the platform's event loop.
TEST_F(AppInputTest, AThrowingHideOrShowHandlerEndsOnTheErrorScreen) {
    for (const bool onHide : {true, false}) {
        SCOPED_TRACE(onHide ? "hide" : "show");
        // Each round needs a new start, because the first one ends on the error screen.
        start();
        frames(2);
        const auto boom = [] { throw std::runtime_error("boom"); };
        if (onHide)
            k().onHide(boom);
        else
            k().onShow(boom);
        // Both changes are made in each round, though only one of them has a throwing handler; the
        // exception must not come out of either call.
        EXPECT_NO_THROW(platform.setVisible(false));
        EXPECT_NO_THROW(platform.setVisible(true));
        frame();
        EXPECT_TRUE(k().hasError());
        // Stops here if nothing was printed, as back() on an empty list is undefined.
        ASSERT_FALSE(platform.stderrLines().empty());
        EXPECT_EQ(platform.stderrLines().back(), "Error: boom");
    }
}

} // namespace
