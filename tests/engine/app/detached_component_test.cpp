// Components a game holds while they have no object: made but not attached yet, detached
// with `unuse`, or outliving an object that was destroyed and dropped.
#include "engine/api.h"
#include "support/engine_fixture.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace mogu::test {
namespace {

// The states differ in what is left behind: NotYetAttached never had an object, Unused lost it
// while the object lives on, and ObjectFreed lost it because the object itself is gone.
enum class Way { NotYetAttached, Unused, ObjectFreed };

const char* name(Way w) {
    switch (w) {
    case Way::NotYetAttached:
        return "not yet attached";
    case Way::Unused:
        return "unused";
    case Way::ObjectFreed:
        return "object freed";
    }
    return "";
}

// A wrong type throws std::bad_cast, which is not a std::runtime_error, so a table row that pairs
// a component with the wrong call cannot pass for the expected error.
template <class T> T& as(Comp& c) {
    return dynamic_cast<T&>(c);
}

// Provides a loaded sprite sheet and a way to bring a fresh component into each detached state, so
// one table of calls can be run against all three.
class DetachedComponent : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ImageData strip;
        // Cut in 4 along x, the strip gives 10 x 10 frames numbered 0 to 3, the range "run"
        // covers. The four frames return below as the expected numFrames.
        strip.width = 40;
        strip.height = 10;
        strip.data.assign(40 * 10 * 4, 255);
        k().loadSprite("strip", strip,
                       {.sliceX = 4, .anims = {{"run", SpriteAnimRange{0, 3, 8, true, {}}}}});
        frames(2); // loaded, past the load screen
    }

    // Leaves `comp` without an object the given way; `whileAttached` runs on it before it
    // loses its object.
    void leave(const CompPtr& comp, Way way, const std::function<void(Comp&)>& whileAttached) {
        // Returns before `whileAttached` could run, so a case that depends on it has to be skipped
        // for this way.
        if (way == Way::NotYetAttached) return;
        GameObjPtr o = k().add({comp});
        // A frame passes on the object before `whileAttached`, since the "stop" case plays an
        // animation there and needs the picture for it.
        frame();
        if (whileAttached) whileAttached(*comp);
        if (way == Way::Unused) {
            o->unuse(comp->id());
            // Holding the object keeps it alive to the end of the test, so it is `unuse` alone
            // that detaches the component.
            kept_.push_back(o);
            return;
        }
        // The weak pointer is taken first because it must outlast the reset. Its expiry proves
        // that the engine holds no reference either; without that the case would test a destroyed
        // object, not a freed one.
        const std::weak_ptr<GameObj> weak = o;
        o->destroy();
        o.reset();
        // ASSERT returns from this helper only, so after a failure here the calling test still
        // runs its case.
        ASSERT_TRUE(weak.expired());
    }

    std::vector<GameObjPtr> kept_;
};

// Runs two tables over the three ways: calls that need the object must throw the "not attached"
// error, and calls on the component's own fields must work as usual.
TEST_F(DetachedComponent, OperationsOnTheObjectFailAndOwnFieldsStillWork) {
    const auto spr = [] { return sprite("strip"); };
    const auto box = [] { return area({.shape = Rect({0, 0}, 10, 10)}); };
    const auto at = [] { return pos(1, 2); };
    const auto nothing = [](const GameObjPtr&, const Collision&) {};
    // `make` is a factory, not a component, because each pairing of case and way needs a fresh
    // one: a component used in one round would carry its state into the next.
    struct Case {
        std::string what;
        std::function<CompPtr()> make;
        std::function<void(Comp&)> call;
        // Only once it has been on an object: a sprite has its picture from then on, and its
        // plays need it.
        bool afterAttach = false;
        std::function<void(Comp&)> whileAttached = {};
    };
    const std::vector<Case> failing = {
        {"play", spr, [](Comp& c) { as<SpriteComp>(c).play("run"); }, true},
        {"stop", spr, [](Comp& c) { as<SpriteComp>(c).stop(); }, true,
         [](Comp& c) { as<SpriteComp>(c).play("run"); }},
        {"onAnimStart", spr,
         [](Comp& c) { as<SpriteComp>(c).onAnimStart([](const std::string&) {}); }},
        {"onAnimEnd", spr, [](Comp& c) { as<SpriteComp>(c).onAnimEnd([](const std::string&) {}); }},
        {"isHovering", box, [](Comp& c) { as<AreaComp>(c).isHovering(); }},
        {"isClicked", box, [](Comp& c) { as<AreaComp>(c).isClicked(); }},
        {"hasPoint", box, [](Comp& c) { as<AreaComp>(c).hasPoint(Vec2(1, 1)); }},
        {"worldArea", box, [](Comp& c) { as<AreaComp>(c).worldArea(); }},
        {"screenArea", box, [](Comp& c) { as<AreaComp>(c).screenArea(); }},
        {"onClick", box, [](Comp& c) { as<AreaComp>(c).onClick([] {}); }},
        {"onHover", box, [](Comp& c) { as<AreaComp>(c).onHover([] {}); }},
        {"onHoverUpdate", box, [](Comp& c) { as<AreaComp>(c).onHoverUpdate([] {}); }},
        {"onHoverEnd", box, [](Comp& c) { as<AreaComp>(c).onHoverEnd([] {}); }},
        {"onCollide", box, [&](Comp& c) { as<AreaComp>(c).onCollide("enemy", nothing); }},
        {"onCollideUpdate", box, [&](Comp& c) { as<AreaComp>(c).onCollideUpdate(nothing); }},
        {"onCollideEnd", box,
         [](Comp& c) { as<AreaComp>(c).onCollideEnd([](const GameObjPtr&) {}); }},
        {"move", at, [](Comp& c) { as<PosComp>(c).move(10, 0); }},
        {"moveTo at a speed", at, [](Comp& c) { as<PosComp>(c).moveTo(Vec2(50, 50), 10); }},
        {"fadeOut", [] { return opacity(0.5); }, [](Comp& c) { as<OpacityComp>(c).fadeOut(); }},
        {"wait", timer, [](Comp& c) { as<TimerComp>(c).wait(1); }},
        {"loop", timer, [](Comp& c) { as<TimerComp>(c).loop(1, [] {}); }},
        {"tween", timer,
         [](Comp& c) { as<TimerComp>(c).tween<double>(0, 1, 1, [](const double&) {}); }},
    };
    // With 22 rows and 3 ways, less the 2 rows skipped when not yet attached, 64 combinations run.
    for (const Way way : {Way::NotYetAttached, Way::Unused, Way::ObjectFreed})
        for (const Case& tc : failing) {
            // Before its first attachment a sprite has no picture, and `play` then waits instead
            // of throwing, as the second table shows.
            if (tc.afterAttach && way == Way::NotYetAttached) continue;
            SCOPED_TRACE(tc.what + ", " + name(way));
            const CompPtr comp = tc.make();
            leave(comp, way, tc.whileAttached);
            // Caught by hand because the message is checked too: it must name the component by its
            // id.
            try {
                tc.call(*comp);
                ADD_FAILURE() << "no error";
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(e.what(),
                          "Component \"" + comp->id() + "\" is not attached to an object");
            }
        }

    // What reads and writes only the component's own state needs no object.
    TextCompOptions small;
    small.size = 20;
    // These rows run in all three ways with no exception, so each has to allow for a component
    // that has never been on an object.
    const std::vector<Case> working = {
        {"moveBy, moveTo, worldPos, screenPos", at,
         [](Comp& c) {
             auto& p = as<PosComp>(c);
             // From the (1, 2) it was made with, (3, 4) more gives (4, 6). World and screen
             // position fall back to the same value when there is no object.
             p.moveBy(3, 4);
             EXPECT_EQ(p.pos, Vec2(4, 6));
             EXPECT_EQ(p.worldPos(), Vec2(4, 6));
             EXPECT_EQ(p.screenPos(), Vec2(4, 6));
             p.moveTo({7, 8});
             EXPECT_EQ(p.pos, Vec2(7, 8));
         }},
        {"the collision record and a set shape", box,
         [this](Comp& c) {
             auto& a = as<AreaComp>(c);
             // Serves only as something to ask about; it is destroyed again so that the three
             // rounds do not pile up objects.
             const GameObjPtr other = k().add();
             EXPECT_FALSE(a.isColliding(*other));
             EXPECT_TRUE(a.getCollisions().empty());
             EXPECT_EQ(std::get<Rect>(a.localArea()).width, 10);
             other->destroy();
         }},
        {"layout", [&] { return k().text("ab", small); },
         [](Comp& c) {
             auto& t = as<TextComp>(c);
             // Changed from "ab" so that the three characters counted below prove that layout
             // reads the current text. One line at size 20 gives the height of 20.
             t.text = "abc";
             const FormattedText& f = t.layout();
             EXPECT_EQ(f.chars.size(), 3u);
             EXPECT_EQ(t.height, 20);
             EXPECT_GT(t.width, 0);
         }},
        {"curAnim, numFrames, a play waiting for the picture", spr,
         [](Comp& c) {
             auto& s = as<SpriteComp>(c);
             EXPECT_EQ(s.curAnim(), std::nullopt);
             // Only the sprite that was never attached lacks data, so only there does `play` wait
             // and numFrames give 0. In the other two ways `play` would throw, so it is not called
             // and 4 frames are expected.
             if (!s.data()) s.play("run"); // waits
             EXPECT_EQ(s.numFrames(), s.data() ? 4 : 0);
         }},
    };
    for (const Way way : {Way::NotYetAttached, Way::Unused, Way::ObjectFreed})
        for (const Case& tc : working) {
            SCOPED_TRACE(tc.what + ", " + name(way));
            const CompPtr comp = tc.make();
            leave(comp, way, {});
            EXPECT_NO_THROW(tc.call(*comp));
        }
    // One more frame gives anything the detached components left in the engine a chance to fail.
    frame();
    EXPECT_FALSE(k().hasError());
}

} // namespace
} // namespace mogu::test
