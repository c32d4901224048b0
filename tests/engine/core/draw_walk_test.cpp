#include "engine/app/engine.h"
#include "engine/media/components/pos.h"
#include "engine/media/gfx/gfx.h"
#include "support/engine_fixture.h"

#include <functional>
#include <optional>
#include <string>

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
