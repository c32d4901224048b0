#include "engine/app/engine.h"
#include "engine/media/components/pos.h"
#include "engine/media/gfx/gfx.h"
#include "support/engine_fixture.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace mogu;
using namespace mogu::test;

namespace {
class DrawWalk : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        frames(2, 16); // past the load screen
    }
    // Where a draw running now puts the origin.
    Vec2 origin() { return k().gfx()->transform().multVec2({0, 0}); }
};
} // namespace

TEST_F(DrawWalk, AnObjectWithoutItsOwnDrawHandlersStillPlacesWhatDrawsThroughIt) {
    // The walk passes by objects that would draw nothing; each of these draws something in
    // the place of an object that has no "draw" handler of its own.
    struct Case {
        const char* what;
        // Makes the object at (30, 40) and something drawing through it, which calls `seen`.
        std::function<void(Engine&, const GameObjPtr&, std::function<void()> seen)> make;
        Vec2 want;
    };
    const Case cases[] = {
        {"a handler for its tag on the engine",
         [](Engine& k, const GameObjPtr&, auto seen) {
             k.onDraw("probe", [seen](const GameObjPtr&) { seen(); });
         },
         {30, 40}},
        {"a child's handler",
         [](Engine&, const GameObjPtr& o, auto seen) { o->add({pos(5, 6)})->onDraw(seen); },
         {35, 46}},
        {"a handler of its own added after frames without one",
         [this](Engine&, const GameObjPtr& o, auto seen) {
             frames(2);
             o->onDraw(seen);
         },
         {30, 40}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        start();
        frames(2, 16);
        const GameObjPtr o = k().add({pos(30, 40), "probe"});
        std::optional<Vec2> at;
        t.make(k(), o, [&] { at = origin(); });
        frame();
        ASSERT_TRUE(at.has_value());
        EXPECT_EQ(*at, t.want);
    }
}

TEST_F(DrawWalk, DrawHandlersThatChangeTheTreeLeaveTheRestOfTheWalkInPlace) {
    // A row of three objects, each with a child; the middle one's "draw" handler changes the
    // tree. The last object's child is drawn at its own place, (307, 8), or not at all once
    // it is gone.
    struct Row {
        GameObjPtr first, middle, last;
    };
    struct Case {
        const char* what;
        std::function<void(Engine&, Row&)> change;
        bool lastDrawn; // in the frame the handler runs
        bool lastKept;  // in the frames after it
    };
    const Case cases[] = {
        {"destroys itself", [](Engine&, Row& r) { r.middle->destroy(); }, true, true},
        {"destroys the next object", [](Engine&, Row& r) { r.last->destroy(); }, false, false},
        {"destroys the one before", [](Engine&, Row& r) { r.first->destroy(); }, true, true},
        {"moves the first object to the end", [](Engine& k, Row& r) { k.readd(r.first); }, true,
         true},
        {"gives itself a child", [](Engine&, Row& r) { r.middle->add({pos(1, 1)}); }, true, true},
        {"destroys everything",
         [](Engine& k, Row&) {
             for (const GameObjPtr& o : k.get({}, true))
                 o->destroy();
         },
         false, false},
        {"switches the scene", [](Engine& k, Row&) { k.go("other"); }, true, false},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        start();
        k().scene("other", [] {});
        frames(2, 16);
        Row r{k().add({pos(100, 0)}), k().add({pos(200, 10)}), k().add({pos(300, 0)})};
        r.first->add({pos(7, 8)});
        std::vector<Vec2> lastChildDraws;
        r.last->add({pos(7, 8)})->onDraw([&] { lastChildDraws.push_back(origin()); });
        bool changed = false;
        r.middle->onDraw([&] {
            if (!std::exchange(changed, true)) t.change(k(), r);
        });
        frame();
        ASSERT_TRUE(changed);
        EXPECT_EQ(lastChildDraws.size(), t.lastDrawn ? 1u : 0u);
        frames(2);
        EXPECT_EQ(lastChildDraws.size(), (t.lastDrawn ? 1u : 0u) + (t.lastKept ? 2u : 0u));
        for (const Vec2& at : lastChildDraws)
            EXPECT_EQ(at, Vec2(307, 8));
        // What draws at the top level afterwards starts from the origin.
        std::optional<Vec2> top;
        k().onDraw([&] { top = origin(); });
        frame();
        ASSERT_TRUE(top.has_value());
        EXPECT_EQ(*top, Vec2(0, 0));
    }
}
