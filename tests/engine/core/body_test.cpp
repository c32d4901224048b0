/*
 * Runs gravity, landing, jumping, pushing and platform behaviour of physics bodies through a real
 * engine, one fixed 16 ms frame at a time. The fixture sets a gravity of 1600 and builds each body
 * from a position, an area and a body component. Tests then step frames, which move the objects
 * and fire their events, and read back positions, grounded state and event counts. Y grows
 * downwards, so a 20 px tall player stands on a floor at 300 when its own y is 280.
 */
#include "engine/api.h"
#include "support/engine_fixture.h"

#include <string>
#include <vector>

using namespace mogu;
using namespace mogu::test;

namespace {
// A platformer's world: gravity, static ground and a 20 x 20 player falling onto it.
class Bodies : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        frames(2, 16); // past the load screen
        k().setGravity(1600);
    }

    GameObjPtr box(Vec2 at, double w, double h, BodyOpt opt, CompList extra = {}) {
        // The rectangle starts at the object's own position, so that position is the top left
        // corner and the bottom edge lies at y + h.
        AreaOpt shape;
        shape.shape = Rect({0, 0}, w, h);
        extra.insert(extra.end(), {pos(at), area(shape), body(opt)});
        return k().add(extra);
    }
    GameObjPtr ground(Vec2 at, double w = 200, double h = 20, CompList extra = {}) {
        return box(at, w, h, {.isStatic = true}, std::move(extra));
    }
    GameObjPtr player(Vec2 at = {150, 200}) { return box(at, 20, 20, {}); }

    // The component is dereferenced unchecked, so call this only while the object still has its
    // body; after unuse the lookup gives null.
    static BodyComp& bodyOf(const GameObjPtr& o) { return *o->c<BodyComp>("body"); }
    static Vec2 at(const GameObjPtr& o) { return *o->getMember<Vec2>("pos"); }
    // Counts an event of the object.
    static std::shared_ptr<int> count(const GameObjPtr& o, const std::string& event) {
        // The counter is shared by the handler and the test, so it stays valid whichever of them
        // goes first.
        auto n = std::make_shared<int>(0);
        o->on(event, [n](const Args&) { ++*n; });
        return n;
    }
};
} // namespace

TEST_F(Bodies, FallsOntoStaticGroundAndStandsOnIt) {
    auto floor = ground({100, 300});
    auto p = player();
    auto landed = count(p, "ground");
    auto fell = count(p, "fall");
    // The 80 px drop takes 20 steps; the rest show that lying on the floor does not fire the
    // landing event again.
    frames(90, 16);
    EXPECT_EQ(*landed, 1);
    EXPECT_EQ(*fell, 1);
    EXPECT_TRUE(bodyOf(p).isGrounded());
    EXPECT_EQ(bodyOf(p).curPlatform(), floor);
    EXPECT_NEAR(at(p).y, 280, 1e-9);
    EXPECT_EQ(at(p).x, 150);
    EXPECT_EQ(at(floor), Vec2(100, 300)); // static: never pushed
}

TEST_F(Bodies, JumpsFallsBackAndLandsAgain) {
    ground({100, 300});
    auto p = player({150, 280});
    auto landed = count(p, "ground");
    frames(5, 16);
    ASSERT_TRUE(bodyOf(p).isGrounded());
    bodyOf(p).jump(); // 640 px/s at 1600 px/s^2: 25 frames up, 123 px in 16 ms steps
    EXPECT_FALSE(bodyOf(p).isGrounded());
    double top = at(p).y;
    // Thirty frames cover the 25 rising ones, so the lowest y seen is the peak. Speed drops by
    // 25.6 before each move, so the climb is 0.016 * (25 * 640 - 25.6 * 325) = 122.88.
    for (int i = 0; i < 30; ++i) {
        frame(16);
        top = std::min(top, at(p).y);
    }
    EXPECT_NEAR(top, 280 - 122.88, 1e-6);
    frames(60, 16);
    // The first landing is the initial contact at 280, the second ends the jump.
    EXPECT_EQ(*landed, 2);
    EXPECT_NEAR(at(p).y, 280, 1e-9);
}

TEST_F(Bodies, RisingIntoACeilingStopsIt) {
    ground({100, 300});
    // Its underside is at 240, which leaves 40 px above the player's head; the jump covers that in
    // its fifth step.
    auto ceiling = ground({100, 220});
    auto p = player({150, 280});
    std::vector<GameObjPtr> hit;
    bodyOf(p).onHeadbutt([&](const GameObjPtr& o) { hit.push_back(o); });
    frames(3, 16);
    bodyOf(p).jump();
    frames(10, 16);
    ASSERT_EQ(hit, std::vector<GameObjPtr>{ceiling});
    EXPECT_GE(at(p).y, 240 - 1e-9); // never inside it
    frames(40, 16);
    EXPECT_TRUE(bodyOf(p).isGrounded());
}

// Walking off the edge, and the ground taken away (destroyed, or destroyed and dropped).
TEST_F(Bodies, LosingTheGroundMakesItFall) {
    enum class Lose { WalkOff, Destroy, DestroyAndDrop };
    for (const Lose how : {Lose::WalkOff, Lose::Destroy, Lose::DestroyAndDrop}) {
        SCOPED_TRACE(int(how));
        auto floor = ground({100, 300});
        auto p = player({150, 280});
        auto fellOff = count(p, "fallOff");
        frames(3, 16);
        ASSERT_TRUE(bodyOf(p).isGrounded());
        // The floor spans x from 100 to 300, so at 320 nothing is underneath.
        if (how == Lose::WalkOff)
            *p->getMember<Vec2>("pos") = {320, 280};
        else
            floor->destroy();
        // Gives up the test's own reference, so the body has to cope with a platform that the test
        // no longer keeps alive.
        if (how == Lose::DestroyAndDrop) floor.reset();
        frames(30, 16);
        EXPECT_EQ(*fellOff, 1);
        EXPECT_FALSE(bodyOf(p).isGrounded());
        EXPECT_GT(at(p).y, 300);
        // All rounds share one world, so leftovers would disturb the next.
        p->destroy();
        if (floor) floor->destroy();
    }
}

TEST_F(Bodies, RidesAMovingPlatform) {
    auto lift = ground({100, 300});
    auto p = player({150, 280});
    frames(3, 16);
    ASSERT_TRUE(bodyOf(p).isGrounded());
    k().onUpdate([&] { *lift->getMember<Vec2>("pos") = at(lift) + Vec2(2, -1); });
    frames(30, 16);
    EXPECT_TRUE(bodyOf(p).isGrounded());
    // The lift moves 2 px a frame, and the tolerance lets the rider lag by one frame.
    EXPECT_NEAR(at(p).x, 150 + 2 * 30, 2);
    EXPECT_NEAR(at(p).y + 20, at(lift).y, 1e-6);
}

// A one-way platform: passed through from below, stood on from above.
TEST_F(Bodies, AOneWayPlatformLetsItThroughFromBelow) {
    ground({100, 300});
    auto shelf = ground({100, 230}, 200, 10, {"oneway"});
    auto p = player({150, 280});
    bodyOf(p).onBeforePhysicsResolve([&](Collision& c) {
        // Negative y speed means rising. On the way down the collision resolves as usual, and the
        // player lands with its feet at 230.
        if (c.target()->is("oneway") && bodyOf(p).vel.y < 0) c.preventResolution();
    });
    std::vector<GameObjPtr> grounds;
    bodyOf(p).onGround([&](const GameObjPtr& o) { grounds.push_back(o); });
    frames(3, 16);
    bodyOf(p).jump(); // its head passes the shelf at 230 on the way up
    frames(80, 16);
    ASSERT_FALSE(grounds.empty());
    // The first entry may be the floor it started on, so only the last landing counts.
    EXPECT_EQ(grounds.back(), shelf);
    EXPECT_NEAR(at(p).y, 210, 1e-9);
}

// Two moving bodies share the push by mass: the lighter gives way more.
TEST_F(Bodies, MovingBodiesPushEachOtherApartByMass) {
    k().setGravity(0);
    auto light = box({100, 100}, 20, 20, {.mass = 1});
    auto heavy = box({110, 100}, 20, 20, {.mass = 3});
    frame(16);
    // The boxes overlap by 10 px in x. The light one takes 3/4 of that, 7.5, and the heavy one
    // 1/4, 2.5.
    EXPECT_NEAR(at(light).x, 100 - 7.5, 1e-9);
    EXPECT_NEAR(at(heavy).x, 110 + 2.5, 1e-9);
    EXPECT_EQ(at(light).y, 100);
}

TEST_F(Bodies, GravityStartsAtZeroAndOutlivesScenes) {
    // A fresh start drops the gravity the fixture had set.
    start();
    frames(2, 16);
    EXPECT_EQ(k().getGravity(), 0);
    auto p = player();
    frames(10, 16);
    EXPECT_EQ(at(p), Vec2(150, 200));
    k().setGravity(980);
    k().scene("next", [] {});
    k().go("next");
    frame(16);
    EXPECT_EQ(k().getGravity(), 980);
}

// Handlers of its own events may take the body or its object away.
TEST_F(Bodies, HandlersMayDestroyOrDetachIt) {
    const std::vector<std::string> events = {"ground", "beforePhysicsResolve", "physicsResolve"};
    for (const std::string& event : events) {
        for (const bool destroy : {true, false}) {
            SCOPED_TRACE(event + (destroy ? " destroy" : " unuse"));
            auto floor = ground({100, 300});
            auto p = player({150, 270});
            // A shared pointer captured by the object's own handler would keep the object alive,
            // and the expiry check below would fail.
            GameObj* raw = p.get();
            p->on(event, [raw, destroy](const Args&) {
                if (destroy)
                    raw->destroy();
                else
                    raw->unuse("body");
            });
            std::weak_ptr<GameObj> weak = p;
            if (destroy) p.reset(); // only the tree holds it
            // The player is 10 px above the floor and reaches it in 7 steps.
            frames(20, 16);
            EXPECT_FALSE(k().hasError());
            if (destroy) {
                // Expiry proves that nothing, collision records included, still holds the
                // destroyed object.
                EXPECT_TRUE(weak.expired());
            } else {
                EXPECT_EQ(p->c<BodyComp>("body"), nullptr);
                p->destroy();
            }
            floor->destroy();
        }
    }
}

TEST_F(Bodies, NeedsAPositionAndAnArea) {
    // Each line leaves out one of the two required components, and add itself throws.
    EXPECT_THROW(k().add({pos(0, 0), body()}), std::runtime_error);
    EXPECT_THROW(k().add({area(), body()}), std::runtime_error);
}

// A crate dropped on a crate that stands on the floor: it stands on the lower one whichever of
// the two reports the pair first.
TEST_F(Bodies, ABodyStandsOnAMovingBody) {
    for (const bool upperFirst : {false, true}) {
        SCOPED_TRACE(upperFirst ? "upper added first" : "lower added first");
        auto floor = ground({100, 300});
        GameObjPtr lower, upper;
        if (upperFirst) upper = player({150, 250});
        lower = player({150, 280});
        if (!upperFirst) upper = player({150, 250});
        auto landed = count(upper, "ground");
        frames(60, 16);
        EXPECT_TRUE(bodyOf(upper).isGrounded());
        EXPECT_EQ(bodyOf(upper).curPlatform(), lower);
        EXPECT_EQ(*landed, 1);
        // The upper crate starts 10 px above the lower one and should settle near y 260.
        EXPECT_NEAR(at(upper).y + 20, at(lower).y, 1);
        EXPECT_TRUE(bodyOf(lower).isGrounded());
        for (const auto& o : {floor, lower, upper})
            o->destroy();
    }
}
