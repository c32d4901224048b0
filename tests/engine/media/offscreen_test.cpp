// Bullets that go when they leave the screen, enemies that sleep while out of sight.
#include "engine/api.h"
#include "support/engine_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace mogu::test {
namespace {

// Tests of the offscreen component, run frame by frame on the engine that the base fixture sets
// up. A test adds an object, moves it or the camera so that the object is out of view, runs a
// frame or two, and checks the hidden and paused flags, the exit and enter handlers, and whether
// the object still exists. Order matters: a new position has no effect on those flags until a
// frame has run. Later tests take the component off, or the object out of the scene, while the
// object is away, and check that no sleeping state is left behind.
class Offscreen : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Gets the load screen out of the way, so the frames counted in the tests are frames in
        // which objects update.
        frames(2, 16);
    }
};

TEST_F(Offscreen, BulletFlyingOffTheTopIsDestroyed) {
    // A weak pointer, because the test asks whether the object is gone. The inner block ends the
    // life of b, so from there on the test itself keeps nothing alive.
    std::weak_ptr<GameObj> bullet;
    int exits = 0, updates = 0;
    {
        auto b = k().add({pos(300, 300), rect(4, 10), move(UP, 500),
                          offscreen({.destroy = true, .distance = 0}), "bullet"});
        b->c<OffscreenComp>("offscreen")->onExitScreen([&] { ++exits; });
        b->onUpdate([&] { ++updates; });
        bullet = b;
    }
    // The bullet climbs 500 * 0.125 = 62.5 pixels a frame, so four frames take it from 300 to 50.
    // The fifth puts it at -12.5, and its 10 pixels of height then end at -2.5, wholly above the
    // screen.
    frames(4, 125); // at y = 50
    ASSERT_FALSE(bullet.expired());
    EXPECT_FALSE(bullet.lock()->c<OffscreenComp>("offscreen")->isOffScreen());
    frame(125); // y = -12.5
    EXPECT_TRUE(bullet.expired());
    EXPECT_EQ(exits, 1);
    frames(2, 125);
    // Four updates in view and the one that carried it out; the two frames after its destruction
    // add none.
    EXPECT_EQ(updates, 5);
}

TEST_F(Offscreen, LeavingAndComingBack) {
    // The two Away flags are compared while the object is at `away`. Rows with `gone` set skip
    // that comparison, so their Away values are not read.
    struct Case {
        const char* name;
        OffscreenOpt opt;
        bool destroyInHandler;
        Vec2 away;
        bool leaves, hiddenAway, pausedAway, gone;
    };
    // The last two rows share a position. At x = -150 the 10-pixel box ends at -140, which is 140
    // pixels past the left edge: beyond a distance of 100, but still within the default.
    const std::vector<Case> cases = {
        {"events only", {}, false, {-500, 300}, true, false, false, false},
        {"hidden while away", {.hide = true}, false, {300, 900}, true, true, false, false},
        {"paused while away", {.pause = true}, false, {1000, 300}, true, false, true, false},
        {"hidden and paused",
         {.hide = true, .pause = true},
         false,
         {300, -300},
         true,
         true,
         true,
         false},
        {"destroyed", {.destroy = true}, false, {-500, 300}, true, false, false, true},
        {"destroyed by the game's handler",
         {.hide = true, .pause = true},
         true,
         {-500, 300},
         true,
         false,
         false,
         true},
        {"within the default distance",
         {.hide = true},
         false,
         {-150, 300},
         false,
         false,
         false,
         false},
        {"past a shorter distance",
         {.hide = true, .distance = 100},
         false,
         {-150, 300},
         true,
         true,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        std::weak_ptr<GameObj> weak;
        GameObj* raw = nullptr;
        {
            auto o = k().add({pos(300, 300), rect(10, 10), offscreen(c.opt)});
            weak = o;
            raw = o.get();
        }
        auto* off = raw->c<OffscreenComp>("offscreen");
        // The handler holds a plain pointer; a shared one would keep the object alive through its
        // own handler, and `weak` could not expire.
        off->onExitScreen([&, raw, c] {
            log.push_back("exit");
            if (c.destroyInHandler) raw->destroy();
        });
        off->onEnterScreen([&] { log.push_back("enter"); });
        frame(16);
        raw->set("pos", c.away);
        frame(16);
        // raw dangles once the object is gone, so these rows must leave the loop body before it is
        // used again.
        if (c.gone) {
            EXPECT_TRUE(weak.expired());
            EXPECT_EQ(log, std::vector<std::string>{"exit"});
            continue;
        }
        ASSERT_FALSE(weak.expired());
        EXPECT_EQ(raw->hidden, c.hiddenAway);
        EXPECT_EQ(raw->paused(), c.pausedAway);
        raw->set("pos", Vec2(300, 300));
        frame(16);
        EXPECT_FALSE(raw->hidden);
        EXPECT_FALSE(raw->paused());
        // A row that stays within its distance must log nothing, neither on the way out nor on the
        // way back.
        const std::vector<std::string> expected =
            c.leaves ? std::vector<std::string>{"exit", "enter"} : std::vector<std::string>{};
        EXPECT_EQ(log, expected);
        raw->destroy();
        frame(16);
        EXPECT_TRUE(weak.expired());
    }
}

// What counts is where the camera shows the object.
TEST_F(Offscreen, CameraMovingAwayTakesTheObjectOffScreen) {
    auto tree = k().add({pos(300, 300), rect(10, 10), offscreen({.hide = true})});
    k().camPos(1200, 300);
    frames(2, 16); // the first draws with the new camera, the second sees it
    EXPECT_TRUE(tree->c<OffscreenComp>("offscreen")->isOffScreen());
    EXPECT_TRUE(tree->hidden);
    k().camPos(300, 300);
    frames(2, 16);
    EXPECT_FALSE(tree->hidden);
}

TEST_F(Offscreen, NeedsAPosition) {
    EXPECT_THROW(k().add({offscreen()}), std::runtime_error);
}

// A handler that lets the component go as the object leaves: the rest of the leaving, and a
// paused object's watcher, find no component.
TEST_F(Offscreen, AnExitHandlerMayDetachTheComponent) {
    for (const bool pause : {false, true}) {
        SCOPED_TRACE(pause);
        auto o = k().add({pos(300, 300), rect(4, 4), offscreen({.hide = true, .pause = pause})});
        GameObj* raw = o.get();
        o->c<OffscreenComp>("offscreen")->onExitScreen([raw] { raw->unuse("offscreen"); });
        o->set("pos", Vec2(-500, 300));
        // The first frame runs the handler; the other two give anything left over from the
        // component a chance to fail.
        frames(3, 16);
        EXPECT_FALSE(k().hasError());
        EXPECT_EQ(o->c("offscreen"), nullptr);
        EXPECT_FALSE(o->hidden);
        o->destroy();
    }
}

// An enemy asleep off the screen whose offscreen component the game takes off wakes up.
TEST_F(Offscreen, TakingTheComponentOffWakesTheObject) {
    for (const bool hide : {false, true}) {
        SCOPED_TRACE(hide);
        auto o = k().add({pos(1000, 300), rect(10, 10), offscreen({.hide = hide, .pause = true})});
        int updates = 0;
        o->onUpdate([&] { ++updates; });
        frame(16);
        ASSERT_TRUE(o->paused());
        o->unuse("offscreen");
        frames(2, 16);
        EXPECT_FALSE(o->paused());
        EXPECT_FALSE(o->hidden);
        // One update in the frame that put it to sleep, then one in each of the two frames after
        // waking.
        EXPECT_EQ(updates, 3);
        o->destroy();
    }
}

// An enemy asleep off the screen, taken out of the scene and put back where it can be seen,
// wakes up, and sleeps again when it leaves once more.
TEST_F(Offscreen, PutBackOnTheScreenItIsAwake) {
    for (const bool hide : {false, true}) {
        SCOPED_TRACE(hide);
        auto o = k().add({pos(300, 300), rect(10, 10), offscreen({.hide = hide, .pause = true})});
        int exits = 0;
        o->c<OffscreenComp>("offscreen")->onExitScreen([&] { ++exits; });
        frame(16);
        o->set("pos", Vec2(1000, 300));
        frame(16);
        ASSERT_TRUE(o->paused());
        // o keeps the object alive while it is out of the scene, so the same object, with its
        // handler, goes back in.
        k().root().remove(o);
        o->set("pos", Vec2(300, 300));
        k().add(o);
        frames(2, 16);
        EXPECT_FALSE(o->paused());
        EXPECT_FALSE(o->hidden);
        o->set("pos", Vec2(1000, 300));
        frame(16);
        EXPECT_TRUE(o->paused());
        EXPECT_EQ(o->hidden, hide);
        // One exit for each departure. Being added again neither loses the handler nor registers
        // it twice.
        EXPECT_EQ(exits, 2);
        o->destroy();
    }
}

} // namespace
} // namespace mogu::test
