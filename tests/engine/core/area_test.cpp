#include "engine/core/anchor.h"
#include "engine/core/area.h"
#include "engine/core/collision_pass.h"
#include "engine/media/components/anchor.h"
#include "engine/media/components/pos.h"
#include "engine/media/components/rect.h"
#include "support/engine_fixture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using namespace mogu;
using namespace mogu::test;

namespace {
class Areas : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        frames(2, 16); // past the load screen
    }

    // An object at `at` with a w x h rectangle as its area.
    GameObjPtr box(Vec2 at, double w, double h, CompList extra = {}) {
        AreaOpt opt;
        opt.shape = Rect({0, 0}, w, h);
        extra.push_back(area(opt));
        auto o = k().add(extra);
        o->set("pos", at);
        return o;
    }
    // A 50 x 50 button at (100, 100) that asks for the hand cursor.
    GameObjPtr pointerButton() {
        AreaOpt hand;
        hand.shape = Rect({0, 0}, 50, 50);
        hand.cursor = "pointer";
        auto button = k().add({area(hand)});
        button->set("pos", Vec2(100, 100));
        return button;
    }
    static AreaComp& areaOf(const GameObjPtr& o) { return *o->c<AreaComp>("area"); }
};

void expectSpan(const Polygon& p, double x0, double x1, double y0, double y1) {
    const Rect b = p.bbox();
    EXPECT_NEAR(b.pos.x, x0, 1e-9);
    EXPECT_NEAR(b.pos.x + b.width, x1, 1e-9);
    EXPECT_NEAR(b.pos.y, y0, 1e-9);
    EXPECT_NEAR(b.pos.y + b.height, y1, 1e-9);
}
} // namespace

TEST_F(Areas, EdgeSharingSquaresCollideWithoutOverlapping) {
    auto a = box({0, 0}, 10, 10);
    auto b = box({10, 0}, 10, 10);
    frame();
    EXPECT_TRUE(areaOf(a).isColliding(*b));
    EXPECT_FALSE(areaOf(a).isOverlapping(*b));
    EXPECT_TRUE(areaOf(b).isColliding(*a));
}

TEST_F(Areas, LaterVisitedObjectIsTheSourceAndDisplacementsAreOpposite) {
    auto a = box({0, 0}, 10, 10);
    auto b = box({5, 0}, 10, 10);
    std::vector<std::string> order;
    areaOf(a).onCollideUpdate([&](const GameObjPtr&, const Collision& c) {
        order.push_back("a " + c.displacement.toString());
    });
    areaOf(b).onCollideUpdate([&](const GameObjPtr&, const Collision& c) {
        order.push_back("b " + c.displacement.toString());
    });
    frame();
    const std::vector<std::string> expected = {"b vec2(5, 0)", "a vec2(-5, 0)"};
    EXPECT_EQ(order, expected);
}

TEST_F(Areas, HandlersChangesAreSeenLaterInTheSamePass) {
    auto a = box({0, 0}, 10, 10);
    auto b = box({5, 0}, 10, 10);
    auto c = box({60, 0}, 10, 10);
    bool aResolvedForB = false;
    // b meets a first: it resolves the pair and moves a's area onto c before c is tested.
    areaOf(b).onCollideUpdate([&](const GameObjPtr& other, const Collision&) {
        areaOf(b).resolveCollision(*other);
        areaOf(a).area.offset = {55, 0};
    });
    areaOf(a).onCollideUpdate([&](const GameObjPtr& other, const Collision& col) {
        if (other == b) aResolvedForB = col.resolved;
    });
    frame();
    EXPECT_TRUE(aResolvedForB);
    EXPECT_TRUE(areaOf(c).isColliding(*a));
    EXPECT_TRUE(areaOf(a).isColliding(*c));
}

// A one-way platform: the handler keeps its report from being resolved, wherever it is
// registered. The record then says resolved, `resolveCollision` leaves the object where it is,
// and the other object's report carries the flag.
TEST_F(Areas, HandlersMayPreventTheirReportsResolution) {
    struct Case {
        const char* name;
        std::function<EventController(Engine&, AreaComp& b)> prevent;
        bool onB = false; // runs before b's later handlers
    };
    const auto prevent = [](const GameObjPtr&, Collision& c) { c.preventResolution(); };
    const std::vector<Case> cases = {
        {"collideUpdate", [&](Engine&, AreaComp& b) { return b.onCollideUpdate(prevent); }, true},
        {"tagged collideUpdate",
         [&](Engine&, AreaComp& b) { return b.onCollideUpdate("a", prevent); }, true},
        {"collide", [&](Engine&, AreaComp& b) { return b.onCollide(prevent); }, true},
        {"engine collideUpdate",
         [](Engine& k, AreaComp&) {
             return k.onCollideUpdate(
                 "b", "a",
                 [](const GameObjPtr&, const GameObjPtr&, Collision& c) { c.preventResolution(); });
         }},
        {"engine collide",
         [](Engine& k, AreaComp&) {
             return k.onCollide("b", "a", [](const GameObjPtr&, const GameObjPtr&, Collision& c) {
                 c.preventResolution();
             });
         }},
        {"object hub", [](Engine& k, AreaComp&) {
             return k.on("collideUpdate", "b", [](const GameObjPtr&, const Args& args) {
                 argRef<Collision>(args, 1).preventResolution();
             });
         }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = box({0, 0}, 10, 10, {"a"});
        auto b = box({5, 0}, 10, 10, {"b"}); // visited later: b's report comes first
        EventController handler = c.prevent(k(), areaOf(b));
        if (c.onB)
            areaOf(b).onCollideUpdate([&](const GameObjPtr& other, const Collision&) {
                areaOf(b).resolveCollision(*other);
            });
        // a hears of the pair after every handler of b's report, the engine's too.
        std::vector<bool> aHeard;
        areaOf(a).onCollideUpdate([&](const GameObjPtr&, const Collision& col) {
            aHeard.push_back(col.resolved);
            areaOf(b).resolveCollision(*a);
        });
        frame();
        EXPECT_EQ(aHeard, std::vector<bool>{true});
        const auto record = areaOf(b).checkCollision(*a);
        ASSERT_TRUE(record);
        EXPECT_TRUE(record->resolved);
        EXPECT_EQ(*b->getMember<Vec2>("pos"), Vec2(5, 0));
        handler.cancel();
        a->destroy();
        b->destroy();
    }
}

TEST_F(Areas, HandlerAddedMidPassHearsTheReportsLeftInThatPass) {
    auto x = box({0, 0}, 10, 10);
    auto a = box({0, 0}, 10, 10);
    auto b = box({0, 0}, 10, 10);
    std::vector<GameObjPtr> aHeard;
    // b meets x before a; by then a has only its own bookkeeping, and a's report from b
    // comes later in the same pass.
    areaOf(b).onCollideUpdate([&](const GameObjPtr& other, const Collision&) {
        if (other == x && aHeard.empty())
            areaOf(a).onCollideUpdate(
                [&](const GameObjPtr& o, const Collision&) { aHeard.push_back(o); });
    });
    frame();
    ASSERT_EQ(aHeard.size(), 1u);
    EXPECT_EQ(aHeard[0], b);
}

TEST_F(Areas, AnchoredAndRotatedWorldAreas) {
    auto centred = box({100, 100}, 32, 64);
    centred->set("anchor", Anchor(std::string("center")));
    frame();
    expectSpan(areaOf(centred).worldArea(), 84, 116, 68, 132);
    centred->set("angle", 90.0);
    frame();
    expectSpan(areaOf(centred).worldArea(), 68, 132, 84, 116);
}

TEST_F(Areas, HiddenObjectsCollideAndAreHovered) {
    auto tray = box({0, 0}, 100, 100);
    tray->hidden = true;
    auto card = box({50, 50}, 10, 10);
    platform.mouseMove({20, 20});
    frame();
    frame();
    EXPECT_TRUE(areaOf(card).isColliding(*tray));
    EXPECT_TRUE(areaOf(tray).isHovering());
}

// A NaN or infinite position (a direction normalised from nothing, a speed run away) puts an
// area in no cell of the grid: it meets nothing, not even another one at the same place.
TEST_F(Areas, AreasAtNonFinitePlacesMeetNothing) {
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    auto origin = box({0, 0}, 10, 10);
    for (const Vec2 at : {Vec2{nan, 0}, Vec2{0, nan}, Vec2{inf, 0}, Vec2{-inf, -inf}}) {
        SCOPED_TRACE(at.toString());
        auto a = box(at, 10, 10);
        auto b = box(at, 10, 10);
        frames(2);
        EXPECT_TRUE(areaOf(a).getCollisions().empty());
        EXPECT_TRUE(areaOf(b).getCollisions().empty());
        a->destroy();
        b->destroy();
    }
    EXPECT_TRUE(areaOf(origin).getCollisions().empty());
    EXPECT_FALSE(k().hasError());
}

// Past the cells a long counts, areas share the outermost cells and the full test tells them
// apart.
TEST_F(Areas, AreasFarPastTheGridStillMeet) {
    auto a = box({1e21, 1e21}, 1e6, 1e6);
    auto b = box({1e21 + 5e5, 1e21}, 1e6, 1e6);
    auto c = box({-1e21, -1e21}, 1e6, 1e6);
    auto d = box({1e21, -1e21}, 1e6, 1e6);
    frame();
    EXPECT_TRUE(areaOf(a).isOverlapping(*b));
    EXPECT_TRUE(areaOf(b).isOverlapping(*a));
    EXPECT_TRUE(areaOf(c).getCollisions().empty());
    EXPECT_TRUE(areaOf(d).getCollisions().empty());
}

TEST_F(Areas, BeginUpdateAndEndFollowTheLastTwoPasses) {
    auto a = box({0, 0}, 10, 10);
    auto b = box({5, 0}, 10, 10);
    std::vector<std::string> log;
    areaOf(a).onCollide([&](const GameObjPtr&, const Collision&) { log.push_back("collide"); });
    areaOf(a).onCollideEnd([&](const GameObjPtr&) { log.push_back("end"); });
    frame();
    frame();
    EXPECT_EQ(log, std::vector<std::string>{"collide"});
    b->set("pos", Vec2(50, 0)); // pass N no longer reports the pair
    bool sawInInput = false;
    k().onKeyPress([&](const std::string&) { sawInInput = areaOf(a).isColliding(*b); });
    frame();
    EXPECT_EQ(log.size(), 1u);
    platform.keyDown("x");
    frame(); // input of frame N + 1 still sees pass N - 1's pair; the update ends it
    EXPECT_TRUE(sawInInput);
    EXPECT_EQ(log, (std::vector<std::string>{"collide", "end"}));
    EXPECT_FALSE(areaOf(a).isColliding(*b));
}

TEST_F(Areas, CollisionIgnoreWorksFromEitherSide) {
    AreaOpt ignoring;
    ignoring.shape = Rect({0, 0}, 10, 10);
    ignoring.collisionIgnore = {"ghost"};
    auto a = k().add({area(ignoring)});
    auto ghost = box({5, 5}, 10, 10, {"ghost"});
    auto other = box({5, 5}, 10, 10);
    frame();
    EXPECT_FALSE(areaOf(a).isColliding(*ghost));
    EXPECT_FALSE(areaOf(ghost).isColliding(*a));
    EXPECT_TRUE(areaOf(a).isColliding(*other));
}

TEST_F(Areas, HoverWatchersAndPointerCursor) {
    auto button = pointerButton();
    std::string log;
    areaOf(button).onHover([&] { log += "h"; });
    areaOf(button).onHoverEnd([&] { log += "e"; });
    frame();
    platform.mouseMove({120, 120});
    frame();
    EXPECT_EQ(log, "h");
    EXPECT_EQ(k().getCursor(), "pointer");
    k().setCursor("default");
    frame();
    EXPECT_EQ(k().getCursor(), "default"); // set only when a hover begins
    platform.mouseMove({10, 10});
    frame();
    EXPECT_EQ(log, "he");
}

// The cursor is read when a hover begins: a button added again still sets it, and one whose
// cursor code has dropped sets none.
TEST_F(Areas, TheCursorIsTheOneTheAreaHasWhenAHoverBegins) {
    auto button = pointerButton();
    const auto hoverAgain = [&] {
        k().setCursor("default");
        platform.mouseMove({10, 10});
        frame();
        platform.mouseMove({120, 120});
        frame();
    };
    for (int i = 0; i < 2; ++i) {
        button->destroy();
        k().add(button);
        frame();
        hoverAgain();
        EXPECT_EQ(k().getCursor(), "pointer") << "added again " << i + 1;
    }
    areaOf(button).area.cursor = "move";
    hoverAgain();
    EXPECT_EQ(k().getCursor(), "move");
    areaOf(button).area.cursor.reset();
    hoverAgain();
    EXPECT_EQ(k().getCursor(), "default");
}

TEST_F(Areas, ACameraZoomedToNothingOnAnAxisHoversNothing) {
    // A zoom or flip tweened through 0 shows the world on a line or a point for a frame:
    // the mouse away from it is over nothing, not over the world's origin.
    const GameObjPtr o = box({0, 0}, 50, 50);
    int hovers = 0;
    areaOf(o).onHover([&] { ++hovers; });
    platform.mouseMove({590, 590});
    for (Vec2 zoom : {Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 0}}) {
        k().camScale(zoom);
        frames(2);
        EXPECT_FALSE(areaOf(o).isHovering()) << zoom.x << ", " << zoom.y;
    }
    EXPECT_EQ(hovers, 0);
    k().camScale(1);
    k().camPos(0, 0);
    platform.mouseMove({310, 310});
    frames(2);
    EXPECT_EQ(hovers, 1);
}

// Hover and click watchers outlive what they were made from in a game's hands: the area
// detached or replaced, the object's events cleared and the object destroyed and dropped.
// They then watch the object's current area, or do nothing.
TEST_F(Areas, HoverAndClickWatchersOutliveTheirAreaAndObject) {
    std::string log;
    auto watch = [&](const GameObjPtr& o, char tag) {
        areaOf(o).onHover([&log, tag] { log += tag; });
        areaOf(o).onHoverUpdate([&log] { log += "."; });
        areaOf(o).onHoverEnd([&log, tag] { log += static_cast<char>(std::toupper(tag)); });
        areaOf(o).onClick([&log] { log += "!"; });
    };
    auto detached = box({100, 100}, 50, 50);
    auto replaced = box({300, 100}, 50, 50);
    auto dropped = box({100, 300}, 50, 50);
    watch(detached, 'd');
    watch(replaced, 'r');
    watch(dropped, 'x');
    platform.mouseMove({590, 590});
    frame();
    detached->unuse("area");
    AreaOpt wide;
    wide.shape = Rect({0, 0}, 80, 80);
    replaced->use(area(wide));
    dropped->clearEvents();
    dropped->destroy();
    dropped.reset();
    for (const Vec2 at : {Vec2{120, 120}, Vec2{320, 120}, Vec2{370, 170}, Vec2{120, 320}}) {
        platform.mouseMove(at);
        platform.mouseDown();
        frame();
        platform.mouseUp();
        frame();
    }
    // Only the replaced area is watched: clicked (input comes before the update pass) and
    // hovered at (320, 120) and, being wider now, still at (370, 170); left at (120, 320).
    EXPECT_EQ(log, "!r..!..R");
}

// A "collide" handler may detach the very area being reported to, or the other's, in the
// middle of the pass; the pass goes on with what is left.
TEST_F(Areas, CollideHandlersMayDetachAreasMidPass) {
    auto a = box({0, 0}, 10, 10);
    auto b = box({5, 0}, 10, 10);
    auto c = box({8, 0}, 10, 10);
    int collides = 0;
    areaOf(a).onCollide([&](const GameObjPtr&, const Collision&) {
        ++collides;
        a->unuse("area");
        b->unuse("area");
    });
    frames(3);
    EXPECT_FALSE(k().hasError());
    EXPECT_EQ(collides, 1);
    EXPECT_EQ(a->c("area"), nullptr);
    EXPECT_EQ(b->c("area"), nullptr);
    EXPECT_TRUE(areaOf(c).getCollisions().empty());
}

// A "collideEnd" handler that takes the area off (a ghost that stops colliding once it is
// clear), while more of its pairs end in the same update: each still ends on the object.
TEST_F(Areas, CollideEndHandlersMayDetachTheArea) {
    auto a = box({0, 0}, 10, 10);
    auto b = box({5, 0}, 10, 10);
    auto c = box({0, 5}, 10, 10);
    std::vector<int> ended;
    areaOf(a).onCollideEnd([&](const GameObjPtr& other) {
        ended.push_back(other->id);
        a->unuse("area");
    });
    frame();
    b->set("pos", Vec2(100, 0));
    c->set("pos", Vec2(0, 100));
    frames(2);
    EXPECT_FALSE(k().hasError());
    EXPECT_EQ(a->c("area"), nullptr);
    EXPECT_EQ(ended, (std::vector<int>{b->id, c->id}));
}

TEST_F(Areas, ObjectAddedDuringInputIsHoverTestedWithItsAddTimeTransform) {
    platform.mouseMove({205, 205});
    frame();
    bool hovered = false;
    k().onKeyPress([&](const std::string&) {
        AreaOpt opt;
        opt.shape = Rect({0, 0}, 10, 10);
        auto fresh = k().make({area(opt)});
        fresh->set("pos", Vec2(200, 200));
        k().add(fresh);
        hovered = areaOf(fresh).isHovering();
    });
    platform.keyDown("x");
    frame();
    EXPECT_TRUE(hovered);
}

TEST_F(Areas, PointInPolygonAndMissingShape) {
    auto r = box({10, 20}, 100, 50);
    frame();
    EXPECT_TRUE(areaOf(r).hasPoint({10, 20}));
    EXPECT_FALSE(areaOf(r).hasPoint({110, 20}));
    EXPECT_FALSE(areaOf(r).hasPoint({10, 70}));
}

TEST_F(Areas, TaggedClickReachesPresentAndFutureObjectsUnderOneController) {
    auto early = box({0, 0}, 10, 10, {"button"});
    std::vector<int> clicked;
    auto ctrl = k().onClick("button", [&](const GameObjPtr& o) { clicked.push_back(o->id); });
    auto late = box({100, 0}, 10, 10, {"button"});
    box({200, 0}, 10, 10); // untagged
    frame();
    const auto clickAt = [&](Vec2 p) {
        platform.mouseMove(p);
        frame();
        platform.mouseDown();
        frame();
        platform.mouseUp();
        frame();
    };
    clickAt({5, 5});
    clickAt({105, 5});
    clickAt({205, 5});
    EXPECT_EQ(clicked, (std::vector<int>{early->id, late->id}));
    ctrl.setPaused(true);
    clickAt({105, 5});
    EXPECT_EQ(clicked.size(), 2u);
    ctrl.setPaused(false);
    ctrl.cancel();
    clickAt({5, 5});
    EXPECT_EQ(clicked.size(), 2u);

    k().add({"bare"});
    try {
        k().onHover("bare", [](const GameObjPtr&) {});
        ADD_FAILURE() << "no error for a tagged object without an area";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "onHover() requires the object to have area() component");
    }
}

TEST_F(Areas, TaggedPairHandlersSeeBothObjects) {
    auto card = box({0, 0}, 10, 10, {"card"});
    auto tray = box({5, 0}, 10, 10, {"tray"});
    auto card2 = box({5, 5}, 10, 10, {"card"}); // also over the first card: not a card-tray pair
    std::vector<std::string> log;
    const auto name = [&](const GameObjPtr& o) {
        return o == card ? "card" : o == card2 ? "card2" : "tray";
    };
    k().onCollide("card", "tray",
                  [&](const GameObjPtr& o, const GameObjPtr& other, const Collision&) {
                      log.push_back(std::string("collide ") + name(o) + " " + name(other));
                  });
    k().onCollideEnd("card", "tray", [&](const GameObjPtr& o, const GameObjPtr& other) {
        log.push_back(std::string("end ") + name(o) + " " + name(other));
    });
    frame();
    tray->set("pos", Vec2(100, 100));
    frame();
    frame();
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"collide card tray", "collide card2 tray",
                                             "end card tray", "end card2 tray"}));
}

TEST_F(Areas, APassCutShortByAThrowingHandlerHoldsNoObject) {
    auto a = box({0, 0}, 10, 10);
    auto b = box({5, 0}, 10, 10);
    a->on("collide", [](const Args&) -> void { throw std::runtime_error("boom"); });
    CollisionPass pass;
    EXPECT_THROW(pass.run(k().root(), 64), std::runtime_error);
    const std::weak_ptr<GameObj> wa = a, wb = b;
    a->destroy();
    b->destroy();
    a.reset();
    b.reset();
    EXPECT_TRUE(wa.expired());
    EXPECT_TRUE(wb.expired());
}

TEST_F(Areas, AReportTakenAgainKeepsTheObjectsItNames) {
    auto a = box({0, 0}, 10, 10);
    auto b = box({5, 0}, 10, 10);
    auto c = box({100, 0}, 10, 10);
    frame();
    // A report on the same pair, but naming other objects, as outside code may raise one.
    a->trigger("collideUpdate", {b, Collision(c, a, {1, 2}, true)});
    const auto cols = areaOf(a).getCollisions();
    ASSERT_EQ(cols.size(), 1u);
    EXPECT_EQ(cols[0].source(), c);
    EXPECT_EQ(cols[0].target(), a);
    EXPECT_EQ(cols[0].displacement, Vec2(1, 2));
    EXPECT_TRUE(cols[0].resolved);
    // The next pass's report names the pair again.
    frame();
    const auto again = areaOf(a).getCollisions();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].source(), a);
    EXPECT_EQ(again[0].target(), b);
    EXPECT_EQ(again[0].displacement, Vec2(-5, 0));
}

// An object the game holds and adds again (into each new scene, or back from a pool) keeps
// one copy of its area's bookkeeping, which still notes what it meets.
TEST_F(Areas, AnObjectAddedAgainKeepsOneBookkeepingHandler) {
    auto held = box({0, 0}, 10, 10);
    const AreaComp* a = &areaOf(held);
    for (int i = 0; i < 3; ++i) {
        held->destroy();
        k().add(held);
        EXPECT_TRUE(held->onlyHandlerOf("collideUpdate", a)) << "added again " << i + 1;
    }
    auto other = box({5, 0}, 10, 10);
    frame();
    ASSERT_EQ(areaOf(held).getCollisions().size(), 1u);
    EXPECT_EQ(areaOf(held).getCollisions()[0].target(), other);
}

TEST_F(Areas, ARecordTakesTheMeasuresOfEachPass) {
    auto a = box({0, 0}, 10, 10);
    auto b = box({5, 0}, 10, 10);
    frame();
    b->set("pos", Vec2(7, 0));
    frame();
    ASSERT_TRUE(areaOf(b).checkCollision(*a));
    EXPECT_EQ(areaOf(b).checkCollision(*a)->displacement, Vec2(3, 0));
    EXPECT_EQ(areaOf(a).checkCollision(*b)->displacement, Vec2(-3, 0));
    // A resolution holds until the next pass reports the pair afresh.
    areaOf(b).resolveCollision(*a);
    EXPECT_EQ(*b->getMember<Vec2>("pos"), Vec2(10, 0));
    EXPECT_TRUE(areaOf(b).checkCollision(*a)->resolved);
    frame();
    ASSERT_TRUE(areaOf(b).checkCollision(*a)); // the edges touch
    EXPECT_FALSE(areaOf(b).checkCollision(*a)->resolved);
}

TEST_F(Areas, AnObjectDestroyedMidPassMeetsNoLaterObject) {
    auto a = box({0, 0}, 10, 10);
    auto b = box({0, 0}, 10, 10);
    auto c = box({0, 0}, 10, 10);
    // b is tested after a and before c: when it meets a, a goes.
    areaOf(b).onCollide([&](const GameObjPtr& other, const Collision&) {
        if (other == a) a->destroy();
    });
    frame();
    EXPECT_FALSE(areaOf(c).isColliding(*a));
    EXPECT_TRUE(areaOf(c).isColliding(*b));
}

TEST_F(Areas, AnObjectTakenAwayBeforeItsTurnIsNotVisitedWhereItWas) {
    // A coin sits in a group with a trigger; when the trigger meets the player the game
    // takes the coin away, either for good or into a bag further on. Either way the pass
    // must not meet the coin where it was: gone, it meets nothing; in the bag, it is
    // visited there once, and never meets itself.
    struct Case {
        const char* how;
        bool intoBag;
    };
    for (const Case& c : {Case{"destroyed", false}, Case{"moved into a later group", true}}) {
        SCOPED_TRACE(c.how);
        auto player = box({0, 0}, 10, 10);
        auto group = k().add({pos(0, 0)});
        auto trigger = group->add({pos(0, 0), area({.shape = Rect({0, 0}, 10, 10)})});
        auto coin = group->add({pos(0, 0), area({.shape = Rect({0, 0}, 10, 10)})});
        auto bag = k().add({pos(0, 0)});
        std::vector<int> coinMet;
        areaOf(coin).onCollideUpdate(
            [&](const GameObjPtr& other, const Collision&) { coinMet.push_back(other->id); });
        areaOf(trigger).onCollide([&](const GameObjPtr& other, const Collision&) {
            if (other != player || coin->parent() != group.get()) return;
            coin->destroy();
            if (c.intoBag) bag->add(coin);
        });
        frame();
        if (c.intoBag) {
            // In the bag it meets the player and the trigger, each once.
            EXPECT_EQ(coinMet, (std::vector<int>{player->id, trigger->id}));
            EXPECT_FALSE(areaOf(coin).isColliding(*coin));
            EXPECT_TRUE(areaOf(player).isColliding(*coin));
        } else {
            EXPECT_TRUE(coinMet.empty());
            EXPECT_FALSE(areaOf(player).isColliding(*coin));
            EXPECT_FALSE(areaOf(trigger).isColliding(*coin));
        }
        for (const auto& o : {player, group, bag})
            o->destroy();
    }
}

TEST_F(Areas, AnObjectThatMovesItselfUnderALaterParentNeverMeetsItself) {
    // A pickup jumps into the player's bag when it touches the player; the bag comes later
    // in the tree, so the pass visits the pickup again there, where it finds itself.
    auto player = box({0, 0}, 10, 10);
    auto shelf = k().add({pos(0, 0)});
    auto pickup = shelf->add({pos(0, 0), area({.shape = Rect({0, 0}, 10, 10)})});
    auto bag = k().add({pos(0, 0)});
    std::vector<int> met;
    areaOf(pickup).onCollideUpdate([&](const GameObjPtr& other, const Collision&) {
        met.push_back(other->id);
        if (pickup->parent() != shelf.get()) return;
        pickup->destroy();
        bag->add(pickup);
    });
    frame();
    EXPECT_FALSE(met.empty());
    EXPECT_EQ(std::count(met.begin(), met.end(), pickup->id), 0);
    EXPECT_FALSE(areaOf(pickup).isColliding(*pickup));
    EXPECT_TRUE(areaOf(pickup).isColliding(*player));
    EXPECT_TRUE(areaOf(player).isColliding(*pickup));
}

TEST_F(Areas, EveryFormOfAnchorPlacesTheArea) {
    // A 32 x 64 area at (100, 100); x0, x1, y0, y1 of its world area.
    struct Case {
        const char* how;
        std::function<void(GameObj&)> give;
        double x0, x1, y0, y1;
    };
    const std::vector<Case> cases = {
        {"none", [](GameObj&) {}, 100, 132, 100, 164},
        {"component name", [](GameObj& o) { o.use(anchor("center")); }, 84, 116, 68, 132},
        {"component point", [](GameObj& o) { o.use(anchor(Vec2(1, 1))); }, 68, 100, 36, 100},
        {"assigned name", [](GameObj& o) { o.set("anchor", "center"); }, 84, 116, 68, 132},
        {"assigned bot", [](GameObj& o) { o.set("anchor", std::string("bot")); }, 84, 116, 36, 100},
        {"assigned point", [](GameObj& o) { o.set("anchor", Vec2(1, 1)); }, 68, 100, 36, 100},
        {"assigned half point", [](GameObj& o) { o.set("anchor", Vec2(0, -0.5)); }, 84, 116, 84,
         148},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        auto o = box({100, 100}, 32, 64);
        c.give(*o);
        frame();
        expectSpan(areaOf(o).worldArea(), c.x0, c.x1, c.y0, c.y1);
        // What is hit is what the area spans: the top-left corner in, the far corner out.
        EXPECT_TRUE(areaOf(o).hasPoint({c.x0 + 0.5, c.y0 + 0.5}));
        EXPECT_FALSE(areaOf(o).hasPoint({c.x1 + 0.5, c.y1 + 0.5}));
        o->destroy();
    }
}

TEST_F(Areas, AnAreaOnARectIsWhereTheRectIsDrawn) {
    // The rect draws around its anchor however the anchor was given; so must its area.
    auto bar = k().add({rect(4, 70), pos(515, 105), area()});
    bar->set("anchor", "bot");
    frame();
    expectSpan(areaOf(bar).worldArea(), 513, 517, 35, 105);
    EXPECT_TRUE(areaOf(bar).hasPoint({515, 40}));
    EXPECT_FALSE(areaOf(bar).hasPoint({515, 110}));
}

TEST_F(Areas, CollideEndInHandlersStillSeesThePair) {
    auto a = box({0, 0}, 10, 10);
    auto b = box({5, 0}, 10, 10);
    int ends = 0;
    bool colliding = false, listed = false;
    areaOf(a).onCollideEnd([&](const GameObjPtr& other) {
        ++ends;
        colliding = areaOf(a).isColliding(*other);
        for (const Collision& c : areaOf(a).getCollisions())
            listed = listed || c.target() == other;
    });
    frame();
    b->set("pos", Vec2(50, 0));
    frames(2);
    ASSERT_EQ(ends, 1);
    EXPECT_TRUE(colliding);
    EXPECT_TRUE(listed);
    // Raised, then removed.
    EXPECT_FALSE(areaOf(a).isColliding(*b));
    EXPECT_TRUE(areaOf(a).getCollisions().empty());
}

TEST_F(Areas, AnObjectDestroyedAndDroppedOnCollideStillEndsItsCollision) {
    // The player destroys the enemy when they meet and reacts when the collision ends, and
    // holds no reference to the enemy itself. Either may be the one visited later.
    for (const bool enemyFirst : {true, false}) {
        SCOPED_TRACE(enemyFirst ? "enemy added first" : "player added first");
        GameObjPtr player, enemy;
        if (enemyFirst) enemy = box({5, 0}, 10, 10, {"enemy"});
        player = box({0, 0}, 10, 10);
        if (!enemyFirst) enemy = box({5, 0}, 10, 10, {"enemy"});
        const int enemyId = enemy->id;
        const std::weak_ptr<GameObj> weakEnemy = enemy;
        enemy.reset();

        std::vector<int> ended;
        bool colliding = false;
        areaOf(player).onCollide(
            "enemy", [](const GameObjPtr& other, const Collision&) { other->destroy(); });
        areaOf(player).onCollideEnd("enemy", [&](const GameObjPtr& other) {
            ended.push_back(other->id);
            colliding = areaOf(player).isColliding(*other);
        });
        frame(); // they meet; the enemy goes
        ASSERT_FALSE(weakEnemy.expired()) << "the player's record keeps it";
        EXPECT_FALSE(weakEnemy.lock()->exists());
        frame(); // the pass no longer reports it
        EXPECT_TRUE(ended.empty());
        frame(); // the player's update ends it
        EXPECT_EQ(ended, std::vector<int>{enemyId});
        EXPECT_TRUE(colliding);
        EXPECT_TRUE(weakEnemy.expired()) << "released after its collideEnd";
        EXPECT_TRUE(areaOf(player).getCollisions().empty());
        player->destroy();
    }
}

TEST_F(Areas, RecordsHoldNoObjectOnceTheyLeaveTheTree) {
    // Colliding objects name each other in their records; once out of the tree nothing
    // updates those records, so they must not keep each other alive.
    auto a = box({0, 0}, 10, 10);
    auto b = box({5, 0}, 10, 10);
    auto c = box({3, 0}, 10, 10);
    frame();
    ASSERT_TRUE(areaOf(a).isColliding(*b));
    const std::weak_ptr<GameObj> wa = a, wb = b;
    a->destroy();
    b->destroy();
    // A removed object keeps answering from its record.
    EXPECT_TRUE(areaOf(a).isColliding(*b));
    EXPECT_TRUE(areaOf(b).isOverlapping(*a));
    a.reset();
    b.reset();
    EXPECT_FALSE(wa.expired()) << "c, still in the tree, holds them until it ends them";
    frames(2);
    EXPECT_TRUE(wa.expired());
    EXPECT_TRUE(wb.expired());
    EXPECT_TRUE(areaOf(c).getCollisions().empty());

    // Objects still colliding when the engine goes are freed with it.
    auto d = box({0, 0}, 10, 10);
    auto e = box({5, 0}, 10, 10);
    frame();
    ASSERT_TRUE(areaOf(d).isColliding(*e));
    const std::weak_ptr<GameObj> wd = d, we = e;
    d.reset();
    e.reset();
    c.reset();
    engine.reset();
    EXPECT_TRUE(wd.expired());
    EXPECT_TRUE(we.expired());
}

// Clearing an object's events drops its components' hooks too; leaving the tree must still
// let go of the objects its records name, or two such objects that collided hold each other
// for ever.
TEST_F(Areas, ObjectsWithClearedEventsLetGoOfEachOtherWhenRemoved) {
    auto a = box({0, 0}, 10, 10);
    auto b = box({5, 0}, 10, 10);
    frame();
    ASSERT_TRUE(areaOf(a).isColliding(*b));
    const std::weak_ptr<GameObj> wa = a, wb = b;
    a->clearEvents();
    b->clearEvents();
    a->destroy();
    b->destroy();
    a.reset();
    b.reset();
    frames(2);
    EXPECT_TRUE(wa.expired());
    EXPECT_TRUE(wb.expired());
}

TEST_F(Areas, ARemovalCutShortByAThrowingDestroyHandlerStillLetsGoOfTheRecords) {
    // The first piece's "destroy" handler throws as its group is removed: the second piece
    // hears no "destroy", but both are out of the tree, where nothing will ever update their
    // records, so the pair must not hold itself alive.
    auto group = k().add({});
    AreaOpt opt;
    opt.shape = Rect({0, 0}, 10, 10);
    auto a = group->add({pos(0, 0), area(opt)});
    auto b = group->add({pos(5, 0), area(opt)});
    frame();
    ASSERT_TRUE(areaOf(a).isColliding(*b));
    bool heard = false;
    a->onDestroy([] { throw std::runtime_error("boom"); });
    b->onDestroy([&] { heard = true; });
    EXPECT_THROW(group->destroy(), std::runtime_error);
    EXPECT_FALSE(heard) << "the events stop at the throw";
    const std::weak_ptr<GameObj> wa = a, wb = b;
    a.reset();
    b.reset();
    group.reset();
    frames(2);
    EXPECT_TRUE(wa.expired());
    EXPECT_TRUE(wb.expired());
}

TEST_F(Areas, APieceAddedToAGroupOutOfTheSceneHoldsNothingOnceLetGo) {
    // A collision handler of a group's member takes the group out of the scene and gives a
    // later member a piece over another object. The pass, already under way in the group,
    // still visits that member, so the piece is reported colliding; but it was never in the
    // scene, where its records would be updated or forgotten, and once the game lets go of
    // the group nothing may keep the piece alive.
    AreaOpt opt;
    opt.shape = Rect({0, 0}, 10, 10);
    auto target = k().add({pos(0, 0), area(opt)});
    auto group = k().add({pos(0, 0)});
    auto trigger = group->add({pos(5, 0), area(opt)});
    auto holder = group->add({pos(100, 100)});
    std::weak_ptr<GameObj> piece;
    areaOf(trigger).onCollide([&](const GameObjPtr&, const Collision&) {
        if (!piece.expired()) return;
        group->destroy();
        piece = holder->add({pos(-98, -100), area(opt)});
    });
    frame();
    ASSERT_FALSE(piece.expired());
    ASSERT_TRUE(areaOf(target).isColliding(*piece.lock())) << "the piece was met in the pass";
    group.reset();
    trigger.reset();
    holder.reset();
    frames(2);
    EXPECT_TRUE(piece.expired());
    const std::weak_ptr<GameObj> gone = target;
    target->destroy();
    target.reset();
    frames(2);
    EXPECT_TRUE(gone.expired()) << "the piece's record kept the object it met";
}

TEST_F(Areas, APieceThatComesInWithItsGroupHoldsWhatItMeets) {
    // Given to a group while the group was out of the scene, the piece comes in with it: its
    // records then hold what it meets again, so "collideEnd" still names an object that
    // everyone else has dropped.
    AreaOpt opt;
    opt.shape = Rect({0, 0}, 10, 10);
    auto group = k().add({pos(100, 100)});
    group->destroy();
    auto piece = group->add({pos(-98, -100), area(opt)});
    k().add(group);
    auto other = k().add({pos(0, 0), area(opt), "other"});
    int ended = -1;
    areaOf(piece).onCollideEnd([&](const GameObjPtr& o) { ended = o->id; });
    frame();
    ASSERT_TRUE(areaOf(piece).isColliding(*other));
    const int id = other->id;
    other->destroy();
    other.reset();
    frames(2); // the next pass no longer reports it, and the update after that ends it
    EXPECT_EQ(ended, id);
}

TEST_F(Areas, ATrayOfManyPiecesKeepsEachRecordAsPairsEndOutOfOrder) {
    // A tray under 40 pieces, as a game heaps charms: the tray's records are looked up by the
    // piece they name, and stay in the order the pairs first met as some of them end.
    auto tray = box({0, 0}, 400, 400);
    std::vector<GameObjPtr> pieces;
    for (int i = 0; i < 40; ++i) {
        pieces.push_back(box({double(i % 8) * 45 + 2, double(i / 8) * 45 + 2}, 10, 10));
        frame(); // one more pair a frame: the records' order is the pieces' order
    }
    std::vector<int> ended;
    areaOf(tray).onCollideEnd([&](const GameObjPtr& other) {
        ended.push_back(other->id);
        EXPECT_TRUE(areaOf(tray).isColliding(*other));
    });
    // Every third piece leaves the tray, from the last to the first.
    std::vector<int> left;
    for (int i = 39; i >= 0; i -= 3) {
        pieces[size_t(i)]->set("pos", Vec2(1000, 1000 + i * 20));
        left.push_back(pieces[size_t(i)]->id);
    }
    frames(2);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(ended, left); // in the records' order
    std::vector<int> listed;
    for (const Collision& c : areaOf(tray).getCollisions())
        listed.push_back(c.target()->id);
    std::vector<int> stayed;
    for (int i = 0; i < 40; ++i) {
        const bool gone = (39 - i) % 3 == 0;
        EXPECT_EQ(areaOf(tray).isColliding(*pieces[size_t(i)]), !gone) << i;
        EXPECT_EQ(areaOf(tray).checkCollision(*pieces[size_t(i)]).has_value(), !gone) << i;
        if (!gone) stayed.push_back(pieces[size_t(i)]->id);
    }
    EXPECT_EQ(listed, stayed);
    // A piece that comes back is recorded again, last.
    pieces[39]->set("pos", Vec2(300, 300));
    frame();
    ASSERT_TRUE(areaOf(tray).checkCollision(*pieces[39]));
    EXPECT_EQ(areaOf(tray).getCollisions().back().target(), pieces[39]);
    // Down to a few records, which are looked up another way: all but five leave, the
    // earliest ones among them, so the rest move to the front of the list.
    std::vector<size_t> kept = {1, 5, 10, 20, 39};
    for (size_t i = 0; i < 40; ++i)
        if (std::find(kept.begin(), kept.end(), i) == kept.end())
            pieces[i]->set("pos", Vec2(1000, 2000 + double(i) * 20));
    frames(2);
    ASSERT_EQ(areaOf(tray).getCollisions().size(), kept.size());
    for (size_t i = 0; i < 40; ++i) {
        const bool stays = std::find(kept.begin(), kept.end(), i) != kept.end();
        EXPECT_EQ(areaOf(tray).isColliding(*pieces[i]), stays) << i;
        EXPECT_EQ(areaOf(tray).checkCollision(*pieces[i]).has_value(), stays) << i;
    }
    // And up again past the few: twelve come back in one frame, recorded after the five.
    std::vector<int> expected;
    for (size_t i : kept)
        expected.push_back(pieces[i]->id);
    for (size_t i = 21; i < 33; ++i) {
        pieces[i]->set("pos", Vec2(double(i - 21) * 30 + 2, 380));
        expected.push_back(pieces[i]->id);
    }
    frame();
    std::vector<int> recorded;
    for (const Collision& c : areaOf(tray).getCollisions())
        recorded.push_back(c.target()->id);
    EXPECT_EQ(recorded, expected);
    for (size_t i = 21; i < 33; ++i)
        EXPECT_TRUE(areaOf(tray).isColliding(*pieces[i])) << i;
    EXPECT_FALSE(areaOf(tray).isColliding(*pieces[0]));
}
