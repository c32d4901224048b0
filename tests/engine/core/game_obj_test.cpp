#include "engine/app/engine.h"
#include "engine/core/z.h"
#include "support/engine_fixture.h"
#include "support/null_platform.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

using namespace mogu;

namespace {

// A component that logs its hooks and owns one numeric field.
class Probe : public Comp {
  public:
    Probe(std::string id, std::string field, std::string* log, std::vector<std::string> req = {})
        : id_(std::move(id)), field_(std::move(field)), log_(log), req_(std::move(req)) {}
    std::string id() const override { return id_; }
    std::vector<std::string> require() const override { return req_; }
    void declare(MemberDecl& d) override {
        if (!field_.empty()) d.field(field_, value);
    }
    unsigned hooks() const override {
        return HookAdd | HookUpdate | HookDraw | HookDestroy | HookInspect;
    }
    void add() override {
        *log_ += "add(" + id_ + ")";
        // Registered during the add hook: goes with the component when it is detached.
        obj->on("ping", [this](const Args&) { *log_ += "ping(" + id_ + ")"; });
    }
    void update() override { *log_ += "u(" + id_ + ")"; }
    void draw() override { *log_ += "d(" + id_ + ")"; }
    void destroy() override { *log_ += "x(" + id_ + ")"; }
    std::optional<std::string> inspect() const override { return id_ + "!"; }

    double value = 7;

  private:
    std::string id_, field_;
    std::string* log_;
    std::vector<std::string> req_;
};

class GameObjTest : public ::testing::Test {
  protected:
    std::shared_ptr<Probe> probe(std::string id, std::string field = "",
                                 std::vector<std::string> req = {}) {
        return std::make_shared<Probe>(std::move(id), std::move(field), &log, std::move(req));
    }
    // An object whose update and draw handlers append its name to the log.
    GameObjPtr named(const std::string& name, CompList comps = {}) {
        auto o = eng.add(comps);
        o->onUpdate([this, name] { log += name; });
        o->onDraw([this, name] { log += name; });
        return o;
    }
    std::string errorOf(const std::function<void()>& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }

    test::NullPlatform platform;
    Engine eng{platform, {}};
    std::string log;
};

TEST_F(GameObjTest, MembersReadAndWriteThroughToTheComponent) {
    auto p = probe("hp", "health");
    auto o = eng.add({p});
    EXPECT_EQ(o->memberOr<double>("health", 0), 7);
    o->set("health", 3); // an int is stored as a number (double)
    EXPECT_EQ(p->value, 3);
    o->set("label", "boss");
    EXPECT_EQ(o->memberOr<std::string>("label", ""), "boss");
    EXPECT_THROW(o->set("health", std::string("x")), std::runtime_error);
}

TEST_F(GameObjTest, PerFrameNamesAreNotTakenForLookalikes) {
    auto o = eng.add({});
    using namespace std::string_literals;
    // Same leading bytes as "z" and "pos", other names.
    o->set("z\0"s, 1);
    o->set("pos\0\0"s, 2);
    EXPECT_EQ(o->getMember<double>("z"), nullptr);
    EXPECT_EQ(o->getMember<double>("pos"), nullptr);
    o->set("z", 3);
    EXPECT_EQ(o->memberOr<double>("z", 0), 3);
    EXPECT_EQ(o->memberOr<double>("z\0"s, 0), 1);
}

TEST_F(GameObjTest, DetachRunsCleanupAndReattachReplacesTheOldInstance) {
    auto o = eng.add({probe("hp", "health")});
    EXPECT_EQ(log, "add(hp)");
    log.clear();
    o->use(probe("hp", "life"));
    // The old one is gone first (members, hooks, add-hook handlers, destroy hook).
    EXPECT_FALSE(o->has("health"));
    EXPECT_TRUE(o->has("life"));
    EXPECT_EQ(log, "x(hp)add(hp)");
    log.clear();
    o->trigger("ping");
    o->update();
    EXPECT_EQ(log, "ping(hp)u(hp)");
    log.clear();
    o->unuse("hp");
    EXPECT_FALSE(o->has("life"));
    EXPECT_EQ(o->c("hp"), nullptr);
    EXPECT_EQ(log, "x(hp)");
    log.clear();
    o->trigger("ping");
    o->update();
    EXPECT_EQ(log, "");
}

TEST_F(GameObjTest, DuplicateMemberFailsAndKeepsWhatWasAttached) {
    struct Two : Comp {
        double a = 1, b = 2;
        std::string id() const override { return "two"; }
        void declare(MemberDecl& d) override {
            d.field("a", a);
            d.field("b", b);
        }
    };
    const struct {
        std::function<void(GameObj&)> prepare;
        std::string clash;
    } cases[] = {
        {[](GameObj& o) { o.set("b", 5); }, "b"},
        {[this](GameObj& o) { o.use(probe("other", "b")); }, "b"},
        {[](GameObj& o) { o.set("a", 5); }, "a"},
        {[](GameObj&) {}, ""},
    };
    for (const auto& tc : cases) {
        auto o = eng.make();
        tc.prepare(*o);
        std::string err = errorOf([&] { o->use(std::make_shared<Two>()); });
        if (tc.clash.empty()) {
            EXPECT_EQ(err, "");
            continue;
        }
        EXPECT_EQ(err, "Duplicate component property: \"" + tc.clash + "\"");
        EXPECT_NE(o->c("two"), nullptr);
        // Members handled before the clash stay attached.
        EXPECT_EQ(o->memberOr<double>("a", 0), tc.clash == "b" ? 1 : 5);
    }
    struct Hidden : Comp {
        bool h = false;
        void declare(MemberDecl& d) override { d.field("hidden", h); }
    };
    EXPECT_EQ(errorOf([&] { eng.make({std::make_shared<Hidden>()}); }),
              "Duplicate component property: \"hidden\"");
}

// A game keeps a pointer to a member it reads often; other members coming and going must not
// move what it points at.
TEST_F(GameObjTest, AMemberFoundStaysWhereItIsAsOthersComeAndGo) {
    auto o = eng.add({probe("hp", "health")});
    o->set("gold", 10);
    o->set("where", Vec2(1, 2));
    double* gold = o->getMember<double>("gold");
    Vec2* where = o->getMember<Vec2>("where");
    double* health = o->getMember<double>("health");
    ASSERT_TRUE(gold && where && health);
    for (int i = 0; i < 40; ++i) {
        o->set("extra" + std::to_string(i), i);
        o->use(probe("p" + std::to_string(i), "f" + std::to_string(i)));
    }
    for (int i = 0; i < 40; i += 2) {
        o->unuse("p" + std::to_string(i));
        o->unset("extra" + std::to_string(i));
    }
    *gold += 5;
    where->x = 9;
    *health = 1;
    EXPECT_EQ(o->memberOr<double>("gold", 0), 15);
    EXPECT_EQ(o->memberOr<Vec2>("where", {}), Vec2(9, 2));
    EXPECT_EQ(o->memberOr<double>("health", 0), 1);
    // Written again with a value of its type, a member stays where it was.
    o->set("where", Vec2(5, 6));
    o->set("gold", 1);
    EXPECT_EQ(*where, Vec2(5, 6));
    EXPECT_EQ(*gold, 1);
    EXPECT_EQ(o->getMember<Vec2>("where"), where);
    // Each detached component took its own members and nothing else.
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(o->has("f" + std::to_string(i)), i % 2 == 1) << i;
        EXPECT_EQ(o->has("extra" + std::to_string(i)), i % 2 == 1) << i;
    }
    EXPECT_EQ(o->memberOr<double>("f7", 0), 7);
}

// A member's write hook may attach components and assign members, which moves the member
// list while the hook runs.
TEST_F(GameObjTest, AWriteHookThatAddsMembersRunsToItsEnd) {
    struct Level : Comp {
        double level = 1;
        std::string* log = nullptr;
        std::string id() const override { return "level"; }
        void declare(MemberDecl& d) override {
            d.field("level", level, [this] {
                for (int i = 0; i < 20; ++i)
                    obj->set("perk" + std::to_string(i), level);
                obj->use(std::make_shared<Probe>("badge", "shine", log));
                *log += "levelled";
            });
        }
    };
    auto lv = std::make_shared<Level>();
    lv->log = &log;
    auto o = eng.add({lv});
    o->set("level", 4);
    EXPECT_EQ(log, "add(badge)levelled");
    EXPECT_EQ(lv->level, 4);
    EXPECT_EQ(o->memberOr<double>("perk19", 0), 4);
    EXPECT_EQ(o->memberOr<double>("shine", 0), 7);
}

TEST_F(GameObjTest, RequireIsCheckedAtAddOrAtUseInTheTree) {
    // Order in the list does not matter: the check runs at "add".
    EXPECT_NO_THROW(eng.add({probe("drag", "", {"pos"}), probe("pos")}));
    auto o = eng.make({probe("drag", "", {"pos", "area"}), probe("pos")});
    EXPECT_EQ(errorOf([&] { eng.add(o); }), "Component \"drag\" requires component \"area\"");
    EXPECT_TRUE(o->exists());
    EXPECT_EQ(errorOf([&] { o->use(probe("init", "", {"zz"})); }),
              "Component \"init\" requires component \"zz\"");
    EXPECT_EQ(errorOf([&] { eng.add(o); }), "Cannot add a game obj that already has a parent.");
    // Detaching does not look at who requires what.
    EXPECT_NO_THROW(o->unuse("pos"));
}

// A group out of the tree has no parent, so only a check of its own subtree keeps it from
// being added under itself, which would leave a loop no walk ever ends.
TEST_F(GameObjTest, AnObjectCannotBeAddedUnderItself) {
    const struct {
        const char* how;
        std::function<void(const GameObjPtr& group)> add;
    } cases[] = {
        {"to itself", [](const GameObjPtr& g) { g->add(g); }},
        {"to its child", [](const GameObjPtr& g) { g->children().front()->add(g); }},
        {"to its grandchild",
         [](const GameObjPtr& g) { g->children().front()->children().front()->add(g); }},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.how);
        auto group = eng.make();
        group->add()->add();
        EXPECT_EQ(errorOf([&] { tc.add(group); }), "Cannot add a game obj under itself.");
        EXPECT_EQ(group->parent(), nullptr);
        EXPECT_FALSE(group->exists());
        eng.add(group);
        EXPECT_TRUE(group->children().front()->children().front()->exists());
        eng.root().update();
        group->destroy();
    }
}

TEST_F(GameObjTest, IsTagsAndInspect) {
    auto o = eng.add({probe("pos"), "charm", "charm03"});
    EXPECT_TRUE(o->is("*"));
    EXPECT_TRUE(o->is(std::vector<std::string>{}));
    EXPECT_TRUE(o->is({"pos", "charm"}));
    EXPECT_FALSE(o->is({"pos", "area"}));
    EXPECT_FALSE(o->is("area"));
    auto ins = o->inspect();
    ASSERT_EQ(ins.size(), 3u);
    EXPECT_EQ(ins[0], std::make_pair(std::string("pos"), std::optional<std::string>("pos!")));
    EXPECT_EQ(ins[1].first, "charm");
    EXPECT_EQ(ins[1].second, std::nullopt);
    auto empty = eng.add({});
    EXPECT_TRUE(empty->exists());
    EXPECT_FALSE(eng.make({})->exists());
    EXPECT_FALSE(eng.root().exists());
}

TEST_F(GameObjTest, UpdateOrderFollowsChildListGlobalOnUpdateAndReadd) {
    auto a = named("A");
    eng.onUpdate([this] { log += "f"; });
    auto b = named("B");
    eng.root().update();
    EXPECT_EQ(log, "AfB");
    log.clear();
    eng.readd(a);
    eng.root().update();
    EXPECT_EQ(log, "fBA");
    // readd of an object that is not a child of the root changes nothing.
    auto inner = a->add({});
    EXPECT_EQ(eng.readd(inner), inner);
    EXPECT_EQ(a->children().size(), 1u);
}

TEST_F(GameObjTest, ChildrenFirstOwnHandlersThenHubAndStableZ) {
    auto parent = named("P");
    eng.on("update", "kid", [this](const GameObjPtr&, const Args&) { log += "h"; });
    auto k1 = parent->add({"kid", z(1)});
    auto k2 = parent->add({"kid"});
    auto k3 = parent->add({"kid", z(1)});
    k1->onUpdate([this] { log += "1"; });
    k2->onUpdate([this] { log += "2"; });
    k3->onUpdate([this] { log += "3"; });
    eng.root().update();
    EXPECT_EQ(log, "2h1h3hP");
}

TEST_F(GameObjTest, PausedSkipsUpdatesHiddenSkipsDrawing) {
    auto p = named("P");
    auto c = p->add({});
    c->onUpdate([this] { log += "c"; });
    c->onDraw([this] { log += "c"; });
    p->setPaused(true);
    eng.root().update();
    EXPECT_EQ(log, "");
    eng.root().draw();
    EXPECT_EQ(log, "Pc"); // a paused parent is still drawn, children included
    log.clear();
    p->setPaused(false);
    p->hidden = true;
    eng.root().draw();
    EXPECT_EQ(log, "");
    eng.root().update();
    EXPECT_EQ(log, "cP");
}

TEST_F(GameObjTest, ObjectAddedDuringUpdateIsAddedAtOnceButUpdatedNextFrame) {
    GameObjPtr late;
    auto a = eng.add({});
    a->onUpdate([&] {
        if (late) return;
        late = eng.add({});
        late->onUpdate([&] { log += "L"; });
        log += late->exists() ? "added" : "missing";
    });
    eng.root().update();
    EXPECT_EQ(log, "added");
    eng.root().update();
    EXPECT_EQ(log, "addedL");
}

TEST_F(GameObjTest, DestroyRaisesInPreOrderOnObjectsAndEngineHub) {
    auto a = eng.add({"a"});
    auto b = a->add({"b"});
    b->add({"c"});
    a->add({"d"});
    for (auto& o : a->get({}, true))
        o->onDestroy([this, p = o.get()] { log += p->inspect()[0].first; }); // no self-cycle
    a->onDestroy([this] { log += "a"; });
    eng.onDestroy([this](const GameObjPtr& o) { log += "<" + o->inspect()[0].first + ">"; });
    eng.onDestroy("c", [this](const GameObjPtr&) { log += "!"; });
    eng.destroy(a);
    EXPECT_EQ(log, "a<a>b<b>c!<c>d<d>");
    EXPECT_FALSE(b->exists());
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a.get()); // descendants stay attached to the removed object
    log.clear();
    a->destroy(); // no parent: nothing
    EXPECT_EQ(log, "");
}

// Handlers of a removed group reach into it (a shield goes with the body, a piece clears its
// group): each object still hears "destroy" once, on itself and on the engine hub.
TEST_F(GameObjTest, DestroyIsRaisedOnceWhenHandlersTakeOutPartsOfTheRemovedGroup) {
    const struct {
        const char* how;
        // Run by the first child's destroy handler.
        std::function<void(GameObj& group, GameObj& first, GameObj& last)> react;
    } cases[] = {
        {"the child destroys itself", [](GameObj&, GameObj& first, GameObj&) { first.destroy(); }},
        {"the child destroys a later sibling",
         [](GameObj&, GameObj&, GameObj& last) { last.destroy(); }},
        {"the child empties its group",
         [](GameObj& group, GameObj&, GameObj&) { group.removeAll(); }},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.how);
        auto group = eng.add({});
        auto first = group->add({});
        auto middle = group->add({});
        auto last = group->add({});
        std::map<const GameObj*, int> own, hub;
        for (GameObj* o : {group.get(), first.get(), middle.get(), last.get()})
            o->onDestroy([&own, o] { ++own[o]; });
        first->onDestroy(
            [&tc, g = group.get(), f = first.get(), l = last.get()] { tc.react(*g, *f, *l); });
        auto ctrl = eng.onDestroy([&hub](const GameObjPtr& o) { ++hub[o.get()]; });
        group->destroy();
        ctrl.cancel();
        for (GameObj* o : {group.get(), first.get(), middle.get(), last.get()}) {
            EXPECT_EQ(own[o], 1) << "object " << o->id;
            EXPECT_EQ(hub[o], 1) << "object " << o->id;
            EXPECT_FALSE(o->exists());
        }
    }
}

// A child's handler that removes its own group (the player reaching the exit ends the level):
// the rest of the group is out of the tree and runs nothing more in that pass.
TEST_F(GameObjTest, AGroupRemovedDuringAPassRunsNoMoreHandlers) {
    const struct {
        const char* how;
        std::function<void(GameObj&, std::function<void()>)> on;
        std::function<void(GameObj&)> pass;
    } cases[] = {
        {"update", [](GameObj& o, std::function<void()> fn) { o.onUpdate(fn); },
         [](GameObj& root) { root.update(); }},
        {"draw", [](GameObj& o, std::function<void()> fn) { o.onDraw(fn); },
         [](GameObj& root) { root.draw(); }},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.how);
        log.clear();
        auto level = eng.add({"level"});
        auto inner = level->add({});
        for (GameObj* parent : {level.get(), inner.get()})
            for (char name : {'a', 'b'}) {
                auto kid = parent->add({"enemy"});
                tc.on(*kid, [this, name, l = level.get()] {
                    log += name;
                    if (name == 'a' && l->exists()) l->destroy();
                });
            }
        tc.on(*inner, [this] { log += 'I'; });
        tc.on(*level, [this] { log += 'L'; });
        auto hub = eng.on(tc.how, "enemy", [this](const GameObjPtr&, const Args&) { log += '*'; });
        auto after = eng.add({});
        tc.on(*after, [this] { log += '!'; });
        tc.pass(eng.root());
        // The draw pass draws a parent first, then its children; the update pass the other way.
        EXPECT_EQ(log, std::string(tc.how) == "draw" ? "LIa*!" : "a*!");
        hub.cancel();
        after->destroy();
    }
}

TEST_F(GameObjTest, GetAndDestroyAllLookAtDirectChildrenOnly) {
    auto c1 = eng.add({"charm"});
    auto plain = eng.add({});
    auto nested = plain->add({"charm"});
    auto c2 = eng.add({"charm"});
    EXPECT_EQ(eng.get("charm"), (std::vector<GameObjPtr>{c1, c2}));
    EXPECT_EQ(eng.get("charm", true), (std::vector<GameObjPtr>{c1, nested, c2}));
    eng.destroyAll("charm");
    EXPECT_EQ(eng.get(), (std::vector<GameObjPtr>{plain}));
    EXPECT_TRUE(nested->exists());
}

TEST_F(GameObjTest, OnUpdateControllerPausesAndCancels) {
    auto ctrl = eng.onUpdate([this] { log += "f"; });
    auto dctrl = eng.onDraw([this] { log += "d"; });
    eng.root().update();
    eng.root().draw();
    ctrl.setPaused(true);
    dctrl.setPaused(true);
    EXPECT_TRUE(ctrl.paused());
    eng.root().update();
    eng.root().draw();
    EXPECT_EQ(log, "fd");
    ctrl.setPaused(false);
    eng.root().update();
    ctrl.cancel();
    eng.root().update();
    EXPECT_EQ(log, "fdf");
    EXPECT_EQ(eng.get().size(), 1u); // only the draw helper is left
}

// A self-cancelling helper keeps its own controller; that must not keep the helper alive.
TEST_F(GameObjTest, AHelperHoldingItsOwnControllerGoesWhenRemoved) {
    const struct {
        const char* how;
        std::function<EventController(Engine&, std::function<void()>)> make;
    } cases[] = {
        {"onUpdate", [](Engine& e, std::function<void()> fn) { return e.onUpdate(fn); }},
        {"onDraw", [](Engine& e, std::function<void()> fn) { return e.onDraw(fn); }},
    };
    for (const auto& tc : cases) {
        auto held = std::make_shared<int>(0);
        std::weak_ptr<int> weak = held;
        auto ctrl = std::make_shared<EventController>();
        *ctrl = tc.make(eng, [ctrl, held] {
            if (++*held > 100) ctrl->cancel();
        });
        held.reset();
        ctrl.reset();
        eng.root().update();
        eng.root().draw();
        EXPECT_FALSE(weak.expired()) << tc.how;
        eng.root().removeAll(); // as a scene switch does
        EXPECT_TRUE(weak.expired()) << tc.how;
    }
}

TEST_F(GameObjTest, TriggerRunsOwnHandlersThenTheHubWithTheObject) {
    auto o = eng.add({"charm"});
    eng.on("drag", "charm", [&](const GameObjPtr& who, const Args& a) {
        log += "hub" + std::to_string(who == o) + arg<std::string>(a, 0);
    });
    eng.on("drag", "other", [&](const GameObjPtr&, const Args&) { log += "wrong"; });
    o->on("drag", [&](const Args& a) { log += "own" + arg<std::string>(a, 0); });
    o->trigger("drag", {std::string("!")});
    EXPECT_EQ(log, "own!hub1!");
}

// A handle on a child kept after its parent was removed and released.
TEST_F(GameObjTest, HeldChildOutlivesItsReleasedParent) {
    GameObjPtr label;
    {
        auto panel = eng.make({"panel"});
        panel->set("pos", Vec2(100, 100));
        eng.add(panel);
        label = eng.make({"label"});
        label->set("pos", Vec2(5, 6));
        panel->add(label);
        EXPECT_EQ(label->transform.multVec2({0, 0}), Vec2(105, 106));
        panel->destroy();
    } // the last owner of the panel lets go here
    EXPECT_EQ(label->parent(), nullptr);
    EXPECT_FALSE(label->exists());
    EXPECT_FALSE(eng.root().isAncestorOf(*label));
    label->destroy(); // not in a tree: nothing
    calcTransform(*label);
    EXPECT_EQ(label->transform.multVec2({0, 0}), Vec2(5, 6));
    eng.add(label); // free to join the tree again
    EXPECT_TRUE(label->exists());
    label->destroy();
    EXPECT_FALSE(label->exists());
}

// Handlers that hold their own objects (a menu whose buttons' hover actions keep the list of
// buttons) are the natural way to write a game; they must not keep the tree alive past the
// engine.
TEST(EngineTeardown, HandlersHoldingTheirObjectsDoNotOutliveTheEngine) {
    test::NullPlatform platform;
    std::weak_ptr<GameObj> button, label;
    {
        Engine eng{platform, {}};
        auto buttons = std::make_shared<std::vector<GameObjPtr>>();
        auto b = eng.add({"button"});
        auto l = b->add({"label"});
        buttons->push_back(b);
        b->on("hover", [buttons](const Args&) { buttons->front()->set("focus", true); });
        l->onUpdate([l] { l->set("seen", true); });
        eng.onUpdate([buttons] {});
        button = b;
        label = l;
    }
    EXPECT_TRUE(button.expired());
    EXPECT_TRUE(label.expired());
}

// Components without an id get their add hook at "add" like any other, in list order.
TEST_F(GameObjTest, AddHookOfAComponentWithoutIdRunsAtAdd) {
    const struct {
        const char* how;
        std::function<GameObjPtr()> create;
    } cases[] = {
        {"add",
         [this] {
             return eng.add({probe("a"), probe(""), probe("b")});
         }},
        {"make then add",
         [this] {
             auto o = eng.make({probe("a"), probe(""), probe("b")});
             EXPECT_EQ(log, "");
             return eng.add(o);
         }},
        {"child of a made object",
         [this] {
             return eng.make()->add({probe("a"), probe(""), probe("b")});
         }},
        {"use in the tree",
         [this] {
             auto o = eng.add({probe("a")});
             o->use(probe(""));
             o->use(probe("b"));
             return o;
         }},
    };
    for (const auto& tc : cases) {
        log.clear();
        auto o = tc.create();
        EXPECT_EQ(log, "add(a)add()add(b)") << tc.how;
        // What the hook registered stays with the object.
        log.clear();
        o->trigger("ping");
        EXPECT_EQ(log, "ping(a)ping()ping(b)") << tc.how;
    }
}

// A destroy hook run by detaching still finds its own component.
TEST_F(GameObjTest, DetachRunsTheDestroyHookWhileTheComponentIsFindable) {
    struct Seer : Comp {
        std::string* log;
        double hp = 3;
        explicit Seer(std::string* l) : log(l) {}
        std::string id() const override { return "seer"; }
        void declare(MemberDecl& d) override { d.field("hp", hp); }
        unsigned hooks() const override { return HookDestroy; }
        void destroy() override {
            *log += obj->c("seer") == this ? "found" : "lost";
            // Members go before the destroy hook runs.
            *log += obj->has("hp") ? "+hp" : "-hp";
        }
    };
    auto o = eng.add({std::make_shared<Seer>(&log)});
    o->unuse("seer");
    EXPECT_EQ(log, "found-hp");
    EXPECT_EQ(o->c("seer"), nullptr);
    EXPECT_FALSE(o->is("seer"));
    // Replacing a component detaches the old one the same way.
    log.clear();
    o->use(std::make_shared<Seer>(&log));
    o->use(std::make_shared<Seer>(&log));
    EXPECT_EQ(log, "found-hp");
    EXPECT_EQ(o->inspect().size(), 1u);
}

// A component attached by an "add" handler of its own object gets its add hook once, whether
// the object is joining the tree or a group outside it.
TEST_F(GameObjTest, ComponentAttachedDuringAddRunsItsAddHookOnce) {
    const struct {
        const char* how;
        std::function<void(const GameObjPtr&)> join;
    } cases[] = {
        {"into the tree", [this](const GameObjPtr& o) { eng.add(o); }},
        {"into a group outside it", [this](const GameObjPtr& o) { eng.make()->add(o); }},
    };
    for (const auto& tc : cases) {
        log.clear();
        auto o = eng.make({});
        o->onAdd([this, p = o.get()] { p->use(probe("late")); });
        tc.join(o);
        EXPECT_EQ(log, "add(late)") << tc.how;
        // Its "ping" handler, registered by the hook, is there once too.
        log.clear();
        o->trigger("ping");
        EXPECT_EQ(log, "ping(late)") << tc.how;
    }
}

// An "add" handler that moves its object under a layer (the game sorts what it spawns): the
// object is added once, under the layer, and never destroyed on the way.
TEST_F(GameObjTest, AnAddHandlerThatMovesItsObjectElsewhereAddsItOnce) {
    auto layer = eng.add({});
    auto o = eng.make({probe("a")});
    o->onAdd([p = o.get(), l = layer.get()] {
        if (p->parent() == l) return;
        p->destroy();
        l->add(p->shared_from_this());
    });
    o->use(probe("b"));
    int adds = 0, destroys = 0;
    eng.onAdd([&](const GameObjPtr&) { ++adds; });
    eng.onDestroy([&](const GameObjPtr&) { ++destroys; });
    eng.add(o);
    EXPECT_EQ(log, "add(a)add(b)");
    EXPECT_EQ(o->parent(), layer.get());
    EXPECT_TRUE(o->exists());
    EXPECT_EQ(adds, 1);
    EXPECT_EQ(destroys, 0);
}

// A respawn that gives the hero a shield as it puts it back: the shield's add hook runs once.
TEST_F(GameObjTest, AComponentGivenAsADestroyHandlerPutsItsObjectBackIsAddedOnce) {
    auto hero = eng.add({});
    bool respawn = true;
    hero->onDestroy([this, &respawn, h = hero.get()] {
        if (!std::exchange(respawn, false)) return;
        eng.add(h->shared_from_this());
        h->use(probe("shield"));
    });
    hero->destroy();
    EXPECT_TRUE(hero->exists());
    EXPECT_EQ(log, "add(shield)");
    log.clear();
    hero->trigger("ping");
    EXPECT_EQ(log, "ping(shield)");
}

// Code that reaches an object through a plain pointer (handlers capture one, not to hold
// their own object) may call it while only the tree holds it, and a handler may take it out.
TEST_F(GameObjTest, ACallThatTakesItsObjectOutOfTheTreeRunsToItsEnd) {
    struct Leaver : Comp {
        std::string cid;
        bool inAdd;
        bool* gone;
        Leaver(std::string id, bool add, bool* g) : cid(std::move(id)), inAdd(add), gone(g) {}
        ~Leaver() override { *gone = true; }
        std::string id() const override { return cid; }
        unsigned hooks() const override { return HookAdd | HookDestroy; }
        void add() override {
            if (inAdd) obj->destroy();
        }
        void destroy() override {
            if (!inAdd) obj->destroy();
        }
    };
    const struct {
        const char* how;
        std::function<void(GameObj*, bool*)> call;
    } cases[] = {
        {"trigger", [](GameObj* o, bool*) { o->trigger("leave"); }},
        {"use", [](GameObj* o, bool* g) { o->use(std::make_shared<Leaver>("l", true, g)); }},
        {"unuse", [](GameObj* o, bool*) { o->unuse("d"); }},
    };
    for (const auto& tc : cases) {
        bool gone = false, spare = false;
        GameObj* o = eng.add({std::make_shared<Leaver>("d", false, &gone)}).get();
        o->on("leave", [o](const Args&) { o->destroy(); });
        tc.call(o, &spare);
        EXPECT_TRUE(gone) << tc.how; // freed once the call is over
    }
}

TEST_F(GameObjTest, AddIdsAndTransform) {
    auto o = eng.make({});
    EXPECT_GT(o->id, eng.root().id);
    EXPECT_EQ(eng.root().id, 0);
    std::vector<int> added;
    eng.onAdd([&](const GameObjPtr& x) { added.push_back(x->id); });
    eng.add(o);
    auto child = o->add({}); // a child of an object in the tree
    auto detached = eng.make({});
    detached->add({}); // "add" is raised even outside the tree
    EXPECT_EQ(added, (std::vector<int>{o->id, child->id, detached->children()[0]->id}));
}

// The handle pattern across a scene switch: a label inside a panel is kept by code that
// outlives the scene; the switch removes the panel and frees it.
class HeldAcrossScenes : public test::EngineFixture {};

TEST_F(HeldAcrossScenes, LabelOfAFreedPanelIsSafeInTheNextScene) {
    GameObjPtr label;
    std::vector<std::string> seen;
    k().scene("menu", [&] {
        auto panel = k().add({"panel"});
        panel->set("pos", Vec2(200, 300));
        label = panel->add({"label"});
        label->set("pos", Vec2(10, 20));
    });
    k().scene("game", [&] {
        // Code of the new scene reaches the old handle in its first frame.
        k().onUpdate([&] {
            if (!seen.empty()) return;
            seen.push_back(label->exists() ? "exists" : "gone");
            seen.push_back(label->parent() ? "parent" : "orphan");
            label->destroy();
            k().add(label); // moved into the new scene
        });
    });
    frames(2); // past the load screen
    k().go("menu");
    frames(2); // the scene starts at the end of the first
    ASSERT_EQ(k().get("panel").size(), 1u);
    EXPECT_EQ(label->transform.multVec2({0, 0}), Vec2(210, 320));
    k().go("game");
    frame();
    frame(); // its update pass, then the collision pass recomputes transforms
    EXPECT_EQ(seen, (std::vector<std::string>{"gone", "orphan"}));
    EXPECT_TRUE(label->exists());
    EXPECT_EQ(label->transform.multVec2({0, 0}), Vec2(10, 20));
}

} // namespace
