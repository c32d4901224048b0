#include "engine/core/area.h"
#include "engine/core/comp.h"
#include "engine/media/components/pos.h"
#include "support/engine_fixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace mogu;
using mogu::test::EngineFixture;

namespace {

using ObjInput = EngineFixture;

// Player controls as a component: its add hook gives the object its key handler.
struct Controls : Comp {
    explicit Controls(int* presses) : presses(presses) {}
    std::string id() const override { return "controls"; }
    unsigned hooks() const override { return HookAdd; }
    void add() override {
        obj->onKeyPress("left", [n = presses](const std::string&) { ++*n; });
    }
    int* presses;
};

TEST_F(ObjInput, HandlersFollowTheObjectsPauseAndEndWithIt) {
    auto obj = k().add({"player"});
    std::vector<std::string> seen;
    obj->onKeyPress("space", [&](const std::string& n) { seen.push_back("key:" + n); });
    obj->onMousePress([&](const std::string& n) { seen.push_back("mouse:" + n); });
    platform.keyDown(" ");
    platform.mouseDown(2);
    frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"key:space", "mouse:right"}));

    obj->setPaused(true);
    platform.mouseDown(0);
    frame();
    EXPECT_EQ(seen.size(), 2u);
    obj->setPaused(false);
    platform.mouseDown(1);
    frame();
    EXPECT_EQ(seen.back(), "mouse:middle");

    obj->destroy();
    EXPECT_EQ(k().appEvents().numListeners("mousePress"), 0u);
    platform.mouseDown(0);
    frame();
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(ObjInput, HandlerAddedToAPausedObjectStartsPaused) {
    auto obj = k().add();
    obj->setPaused(true);
    int moves = 0;
    obj->onMouseMove([&](Vec2, Vec2) { ++moves; });
    platform.mouseMove({5, 5});
    frame();
    EXPECT_EQ(moves, 0);
}

TEST_F(ObjInput, HandlersOfAComponentsAddHookGoWithTheComponent) {
    int presses = 0;
    auto obj = k().add({std::make_shared<Controls>(&presses)});
    const auto tap = [&] {
        platform.keyDown("ArrowLeft");
        platform.keyUp("ArrowLeft");
        frame();
    };
    // Each step, then the presses counted so far.
    const std::vector<std::pair<std::function<void()>, int>> steps = {
        {[] {}, 1},
        {[&] { obj->unuse("controls"); }, 1},
        // Attached twice: the second replaces the first, handler and all.
        {[&] {
             obj->use(std::make_shared<Controls>(&presses));
             obj->use(std::make_shared<Controls>(&presses));
         },
         2},
        {[&] { obj->destroy(); }, 2},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].first();
        tap();
        EXPECT_EQ(presses, steps[i].second) << "step " << i;
    }
}

// A destroy handler that gives its own object input handlers (a piece that, on its way out,
// waits for a key): they end with the object like those it had before.
TEST_F(ObjInput, HandlersGivenWhileTheObjectIsDestroyedEndWithIt) {
    using Give = std::function<void(GameObj&, int&)>;
    const std::vector<std::pair<std::string, Give>> gives = {
        {"key press",
         [](GameObj& o, int& n) { o.onKeyPress("left", [&n](const std::string&) { ++n; }); }},
        {"click on its area",
         [](GameObj& o, int& n) { o.c<AreaComp>("area")->onClick([&n] { ++n; }); }},
    };
    const auto listeners = [&] {
        return k().appEvents().numListeners("keyPress") +
               k().appEvents().numListeners("mousePress");
    };
    for (const auto& [name, give] : gives) {
        const size_t before = listeners();
        auto obj = k().add({area()});
        int calls = 0;
        give(*obj, calls);
        obj->onDestroy([&, give = give] { give(*obj, calls); });
        obj->destroy();
        EXPECT_EQ(listeners(), before) << name;
        platform.keyDown("ArrowLeft");
        platform.keyUp("ArrowLeft");
        platform.mouseDown(0);
        platform.mouseUp(0);
        frame();
        EXPECT_EQ(calls, 0) << name;
    }
}

} // namespace

// A destroy handler that puts its object back (a respawn) and gives it input handlers: they
// belong to the object back in play and stay, as do those of its add hooks.
TEST_F(ObjInput, HandlersGivenAfterADestroyHandlerPutsItsObjectBackStay) {
    using Give = std::function<void(GameObj&, int&)>;
    const std::vector<std::pair<std::string, Give>> gives = {
        {"key press",
         [](GameObj& o, int& n) { o.onKeyPress("left", [&n](const std::string&) { ++n; }); }},
        {"click on its area",
         [](GameObj& o, int& n) { o.c<AreaComp>("area")->onClick([&n] { ++n; }); }},
    };
    for (const auto& [name, give] : gives) {
        int calls = 0, controls = 0;
        AreaOpt box;
        box.shape = Rect({0, 0}, 600, 600);
        auto obj = k().add({area(box), std::make_shared<Controls>(&controls)});
        give(*obj, calls);
        GameObj* o = obj.get();
        bool respawn = true;
        obj->onDestroy([&, o, give = give] {
            if (!std::exchange(respawn, false)) return;
            k().add(o->shared_from_this());
            give(*o, calls);
        });
        obj->destroy();
        ASSERT_TRUE(obj->exists());
        platform.keyDown("ArrowLeft");
        platform.keyUp("ArrowLeft");
        platform.mouseDown(0);
        platform.mouseUp(0);
        frame();
        EXPECT_EQ(calls, 1) << name;
        EXPECT_EQ(controls, 1) << name;
        obj->destroy();
    }
}

// A component whose add hook takes its object out again (a spawn that lands out of bounds):
// the add hooks after it give a removed object no input handler that would outlive it, and
// the engine's "destroy" follows its "add".
TEST_F(ObjInput, AnObjectTakenOutByItsOwnAddKeepsNoHandlers) {
    struct Bounds : Comp {
        bool group; // takes out the group it is added to, rather than itself
        explicit Bounds(bool group) : group(group) {}
        std::string id() const override { return "bounds"; }
        unsigned hooks() const override { return HookAdd; }
        void add() override {
            if (obj->memberOr<Vec2>("pos", {}).x < 0) (group ? obj->parent() : obj)->destroy();
        }
    };
    for (bool group : {false, true}) {
        SCOPED_TRACE(group ? "its group" : "itself");
        int presses = 0;
        std::string log;
        auto a = k().onAdd("spawn", [&](const GameObjPtr&) { log += "add "; });
        auto d = k().onDestroy("spawn", [&](const GameObjPtr&) { log += "destroy "; });
        const size_t before = k().appEvents().numListeners("keyPress");
        auto wave = k().add({});
        auto o = wave->add({pos(-10, 0), std::make_shared<Bounds>(group),
                            std::make_shared<Controls>(&presses), "spawn"});
        EXPECT_FALSE(o->exists());
        EXPECT_EQ(log, "add destroy ");
        EXPECT_EQ(k().appEvents().numListeners("keyPress"), before);
        platform.keyDown("ArrowLeft");
        platform.keyUp("ArrowLeft");
        frame();
        EXPECT_EQ(presses, 0);
        a.cancel();
        d.cancel();
        wave->destroy();
    }
}
