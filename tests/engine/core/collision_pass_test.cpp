#include "engine/core/area.h"
#include "engine/core/collision_pass.h"
#include "engine/media/components/anchor.h"
#include "engine/media/components/pos.h"
#include "engine/media/components/rect.h"
#include "engine/media/components/rotate.h"
#include "engine/media/components/scale.h"
#include "support/engine_fixture.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace mogu;
using namespace mogu::test;

namespace {

// The pass as plainly as it can be written: a map of cells, a set of tested objects for each
// object, and world areas and separating axes worked out afresh for every pair.
void plainPass(GameObj& root, double size) {
    std::map<std::pair<long, long>, std::vector<GameObjPtr>> grid;
    const auto ignores = [](const AreaComp& a, const GameObj& other) {
        for (const auto& tag : a.collisionIgnore)
            if (other.is(tag)) return true;
        return false;
    };
    std::function<void(GameObj&)> visit = [&](GameObj& obj) {
        calcTransform(obj);
        if (auto* area = obj.c<AreaComp>("area"); area && !obj.paused()) {
            const GameObjPtr self = obj.shared_from_this();
            const Rect box = area->worldArea().bbox();
            std::set<const GameObj*> tested;
            const auto x0 = long(std::floor(box.pos.x / size));
            const auto x1 = long(std::ceil((box.pos.x + box.width) / size));
            const auto y0 = long(std::floor(box.pos.y / size));
            const auto y1 = long(std::ceil((box.pos.y + box.height) / size));
            for (long x = x0; x <= x1; ++x) {
                for (long y = y0; y <= y1; ++y) {
                    auto& cell = grid[{x, y}];
                    for (size_t i = 0; i < cell.size(); ++i) {
                        const GameObjPtr other = cell[i];
                        if (tested.count(other.get()) || other->paused() || other.get() == &obj)
                            continue;
                        auto* theirs = other->c<AreaComp>("area");
                        if (!theirs || !other->exists()) continue;
                        auto* mine = obj.c<AreaComp>("area");
                        if (!mine) return;
                        if (ignores(*mine, *other) || ignores(*theirs, obj)) continue;
                        if (auto d = sat(mine->worldArea(), theirs->worldArea())) {
                            obj.trigger("collideUpdate", {other, Collision(self, other, *d)});
                            const auto now = mine->checkCollision(*other);
                            const bool resolved = now && now->resolved;
                            if (other->c<AreaComp>("area"))
                                other->trigger("collideUpdate",
                                               {self, Collision(other, self, -*d, resolved)});
                        }
                        tested.insert(other.get());
                    }
                    cell.push_back(self);
                }
            }
        }
        const auto children = obj.children();
        for (const auto& child : children)
            if (child->parent() == &obj) visit(*child);
    };
    visit(root);
}

// A scene of objects of every kind a game makes, laid out from a seed: nested, scaled,
// rotated, anchored, on cell borders, large and small, rectangles and polygons (some of
// them concave), paused, with tags to ignore. With `handlers`, some objects react to their
// collisions in the middle of the pass: they move, destroy, pause or resolve the other
// object, ignore its tag, add a new object, gather others onto themselves, or take some
// object away or move it under another; each reaction is logged.
class Scene {
  public:
    Scene(Engine& k, uint32_t seed, bool handlers) : k_(k), rng_(seed), handlers_(handlers) {
        for (int i = 0; i < 70; ++i)
            make(i < 8 || pick(10) < 7 ? nullptr : objs_[pick(objs_.size())]);
    }

    // Moves, pauses and wakes some objects, as a game's update would between passes.
    void stir() {
        for (const GameObjPtr& o : std::vector<GameObjPtr>(objs_)) {
            if (pick(5) == 0 && o->has("pos")) o->set("pos", spot());
            if (pick(12) == 0) o->setPaused(!o->paused());
            // Areas go, come and are replaced between passes: the pass keeps what an object's
            // components gave it the last time.
            if (pick(16) == 0) {
                if (pick(3) == 0)
                    o->unuse("area");
                else
                    o->use(area({.shape = shape()}));
            }
        }
    }

    // Every object's record, in order, with each report's measures, and the reactions.
    std::vector<std::string> outcome() const {
        std::vector<std::string> out = log_;
        for (size_t i = 0; i < objs_.size(); ++i) {
            const auto* a = objs_[i]->c<AreaComp>("area");
            if (!a) continue;
            for (const Collision& c : a->getCollisions())
                out.push_back(std::to_string(i) + " holds " + name(c.target()) + " " +
                              exact(c.displacement) + (c.resolved ? " resolved" : ""));
        }
        return out;
    }

  private:
    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
    double real(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng_);
    }
    // Often right on a cell border, where the cells an object claims change.
    Vec2 spot() {
        if (pick(4) == 0) return {double(pick(8)) * 32 - 64, double(pick(8)) * 32 - 64};
        return {real(-80, 320), real(-80, 320)};
    }
    Shape shape() {
        switch (pick(6)) {
        case 0:
            return Polygon({{0, 0}, {30, 5}, {10, 25}});
        case 1:
            return Polygon({{0, 0}, {40, 0}, {40, 10}, {10, 10}, {10, 40}, {0, 40}}); // an L
        case 2:
            return Polygon({{0, 0}, {20, -10}, {40, 0}, {30, 20}, {10, 20}});
        case 3:
            return Rect({0, 0}, real(150, 260), real(20, 60));
        default:
            return Rect({0, 0}, double(pick(6) + 1) * 8, double(pick(6) + 1) * 8);
        }
    }
    std::string name(const GameObjPtr& o) const {
        for (size_t i = 0; i < objs_.size(); ++i)
            if (objs_[i] == o) return std::to_string(i);
        return "?";
    }
    static std::string exact(Vec2 v) {
        char s[64];
        std::snprintf(s, sizeof s, "%.17g,%.17g", v.x, v.y);
        return s;
    }

    void make(const GameObjPtr& parent) {
        CompList comps{pos(spot()), tags_[pick(3)]};
        if (pick(2)) comps.push_back(rotate(pick(3) ? real(0, 360) : 90));
        if (pick(5) == 0) comps.push_back(scale(real(0.5, 2), real(0.5, 2)));
        if (pick(6) == 0) comps.push_back(anchor("center"));
        if (pick(10)) {
            AreaOpt opt;
            opt.shape = shape();
            if (pick(6) == 0) opt.offset = Vec2(real(-10, 10), real(-10, 10));
            if (pick(6) == 0) opt.scale = Vec2(real(0.5, 1.5), real(0.5, 1.5));
            if (pick(8) == 0) opt.collisionIgnore = {tags_[pick(3)]};
            comps.push_back(area(opt));
        }
        const GameObjPtr o = parent ? parent->add(comps) : k_.add(comps);
        if (pick(12) == 0) o->setPaused(true);
        objs_.push_back(o);
        if (handlers_ && o->c<AreaComp>("area") && pick(5) == 0) react(o);
    }

    void react(const GameObjPtr& o) {
        const size_t self = objs_.size() - 1, what = pick(9);
        auto left = std::make_shared<int>(3); // reactions are few, as new pairs can cascade
        const auto act = [this, self, what, left](const GameObjPtr& other, const Collision& c) {
            if (*left == 0) return;
            --*left;
            const GameObjPtr me = objs_[self];
            log_.push_back(std::to_string(self) + " meets " + name(other) + " " +
                           exact(c.displacement) + " does " + std::to_string(what));
            switch (what) {
            case 0:
                other->c<AreaComp>("area")->area.offset = Vec2(37, -11);
                break;
            case 1:
                other->destroy();
                break;
            case 2:
                other->setPaused(true);
                break;
            case 3:
                me->c<AreaComp>("area")->resolveCollision(*other);
                break;
            case 4:
                me->c<AreaComp>("area")->collisionIgnore.push_back(tags_[self % 3]);
                break;
            case 5: {
                AreaOpt opt;
                opt.shape = Rect({0, 0}, 20, 20);
                objs_.push_back(me->add({pos(5, 5), area(opt)}));
                break;
            }
            case 6:
                me->set("pos", *me->getMember<Vec2>("pos") + Vec2(-20, 30));
                break;
            case 7: {
                const GameObjPtr& o = objs_[(self * 11 + 5) % objs_.size()];
                const GameObjPtr& to = objs_[(self * 3 + 17) % objs_.size()];
                if (o->parent() && o != to && !o->isAncestorOf(*to) && to->exists()) {
                    o->parent()->remove(o);
                    to->add(o);
                } else if (o->parent()) {
                    o->destroy();
                }
                break;
            }
            default: // objects already tested against others land near this one
                for (size_t i = 1; i <= 4; ++i) {
                    const GameObjPtr& o = objs_[(self * 7 + i * 13) % objs_.size()];
                    if (auto* a = o->c<AreaComp>("area"))
                        a->area.offset = me->transform.multVec2({}) - o->transform.multVec2({});
                }
                break;
            }
        };
        auto* a = o->c<AreaComp>("area");
        if (pick(2))
            a->onCollide(act);
        else
            a->onCollideUpdate(act);
    }

    Engine& k_;
    std::mt19937 rng_;
    bool handlers_;
    const char* tags_[3] = {"red", "green", "blue"};
    std::vector<GameObjPtr> objs_;
    std::vector<std::string> log_;
};

class CollisionPassMatches : public EngineFixture {
  protected:
    // The outcome of three passes over the scene of `seed`, stirred between them.
    std::vector<std::string> outcome(uint32_t seed, bool handlers, double size, bool plain) {
        start();
        Scene scene(k(), seed, handlers);
        CollisionPass pass; // kept from pass to pass, as the engine keeps its own
        for (int i = 0; i < 3; ++i) {
            if (plain)
                plainPass(k().root(), size);
            else
                pass.run(k().root(), size);
            scene.stir();
        }
        return scene.outcome();
    }
};

} // namespace

TEST_F(CollisionPassMatches, APlainPassOverRandomScenes) {
    size_t reports = 0, reactions = 0;
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        for (const bool handlers : {false, true}) {
            const double size = seed % 4 == 0 ? 40 : 64;
            SCOPED_TRACE("seed " + std::to_string(seed) + (handlers ? " with handlers" : ""));
            const auto got = outcome(seed, handlers, size, false);
            const auto want = outcome(seed, handlers, size, true);
            ASSERT_EQ(got, want);
            for (const auto& line : want)
                (line.find(" meets ") != std::string::npos ? reactions : reports) += 1;
        }
    }
    // The scenes are busy enough for the comparison to mean something.
    EXPECT_GT(reports, 2000u);
    EXPECT_GT(reactions, 100u);
}

namespace {
class CollisionPassOrder : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        frames(2, 16); // past the load screen
    }
    GameObjPtr box(Vec2 at, double w, double h) {
        AreaOpt opt;
        opt.shape = Rect({0, 0}, w, h);
        return k().add({pos(at), area(opt)});
    }
    static AreaComp& areaOf(const GameObjPtr& o) { return *o->c<AreaComp>("area"); }
};
} // namespace

TEST_F(CollisionPassOrder, APairFoundApartIsNotTestedAgainWhenAHandlerBringsItTogether) {
    // The last object shares two rows of cells with the first, apart from it, and meets the
    // second in the first row; its handler moves the first's area onto it before the second
    // row (a world area follows its offset at once, its position only at the next pass).
    auto first = box({40, 0}, 40, 10);
    auto second = box({0, 20}, 10, 10);
    auto last = box({0, 20}, 100, 10);
    areaOf(last).onCollide([&](const GameObjPtr& other, const Collision&) {
        if (other == second) areaOf(first).area.offset = {-40, 20};
    });
    frame();
    EXPECT_TRUE(areaOf(last).isColliding(*second));
    EXPECT_FALSE(areaOf(last).isColliding(*first)) << "tested once, before the move";
    frame();
    EXPECT_TRUE(areaOf(last).isColliding(*first));
}

TEST_F(CollisionPassOrder, APairMetFirstInACellOnlyOneClaimsStaysTestedWhenAHandlerMovesIt) {
    // The last box reaches columns 0 and 1 of row 0 and claims rows 0 and 1 of columns 0 to
    // 2. It meets `far` first in cell (0, 1), which only `far` reaches, apart; then `near` in
    // cell (1, 0), whose handler brings `far`'s area onto the last box; and `far` again in
    // cell (1, 1). Tested once, before the move.
    auto far = box({0, 70}, 10, 10);
    auto near = box({70, 10}, 10, 10);
    auto last = box({0, 0}, 100, 60);
    areaOf(last).onCollide([&](const GameObjPtr& other, const Collision&) {
        if (other == near) areaOf(far).area.offset = {20, -60};
    });
    frame();
    EXPECT_TRUE(areaOf(last).isColliding(*near));
    EXPECT_FALSE(areaOf(last).isColliding(*far)) << "tested once, before the move";
    frame();
    EXPECT_TRUE(areaOf(last).isColliding(*far));
}

TEST_F(CollisionPassOrder, AnObjectMovedMidPassIsMetInEveryCellItClaimedBeforeTheMove) {
    // A box ending inside column 0 claims column 1 too. A handler run after its test moves
    // its area next to an object tested later, whose box claims columns 1 and 2 only.
    auto moved = box({0, 0}, 30, 10);
    auto x = box({500, 500}, 10, 10);
    box({505, 500}, 10, 10);
    auto later = box({100, 0}, 20, 10);
    areaOf(x).onCollide([&](const GameObjPtr&, const Collision&) {
        areaOf(moved).area.offset = {95, 0};
    });
    frame();
    EXPECT_TRUE(areaOf(later).isColliding(*moved));
    EXPECT_TRUE(areaOf(moved).isColliding(*later));
}

TEST_F(CollisionPassOrder, HandlersChangedAfterEarlierPassesHearTheNextOne) {
    // Reports skip the event while the area's bookkeeping is an object's only handler, and
    // that finding is kept from pass to pass: every change of handlers must end it.
    struct Scene {
        GameObjPtr a, b, c, d, e;
        int heard = 0;
    };
    struct Case {
        const char* what;
        std::function<void(Engine&, Scene&)> change; // after two passes
        int heard, bRecords;
    };
    const auto hear = [](Scene& s) {
        return [&s](const GameObjPtr&, const Collision&) { ++s.heard; };
    };
    const Case cases[] = {
        {"a handler added on the object",
         [&](Engine&, Scene& s) { areaOf(s.b).onCollideUpdate(hear(s)); }, 1, 1},
        {"a handler added on the object hub",
         [&](Engine& k, Scene& s) {
             k.onCollideUpdate("b", "a", [&s](auto&, auto&, auto&) { ++s.heard; });
         },
         1, 1},
        {"a handler added in the pass by an earlier report's",
         [&](Engine&, Scene& s) {
             areaOf(s.a).onCollideUpdate(
                 [&, done = false](const GameObjPtr&, const Collision&) mutable {
                     if (!std::exchange(done, true)) areaOf(s.e).onCollideUpdate(hear(s));
                 });
         },
         1, 1},
        {"the object's events cleared",
         [](Engine&, Scene& s) {
             s.b->clearEvents();
             s.c->set("pos", Vec2(15, 5)); // onto a and b: b no longer records
         },
         0, 1},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        start();
        frames(2, 16);
        Scene s;
        s.a = k().add({pos(0, 0), area({.shape = Rect({0, 0}, 20, 20)}), "a"});
        s.b = k().add({pos(10, 0), area({.shape = Rect({0, 0}, 20, 20)}), "b"});
        s.d = box({200, 0}, 20, 20);
        s.e = box({210, 0}, 20, 20);
        s.c = box({400, 400}, 20, 20);
        frames(2);
        t.change(k(), s);
        frame();
        EXPECT_EQ(s.heard, t.heard);
        EXPECT_EQ(areaOf(s.b).getCollisions().size(), size_t(t.bRecords));
    }
}

TEST_F(CollisionPassOrder, AWorldAreaKeptFromPassToPassFollowsEveryChangeOfWhatMakesIt) {
    // A box at (100, 0), 20 x 20, and a mover apart from it. The pass keeps an area's box and
    // axes from the last pass while its world points are the same; each change below, made
    // between passes through one of the ways a game has, brings the mover onto the box.
    struct Case {
        const char* what;
        CompList comps; // the mover's, besides its area unless `ownArea`
        std::function<void(const GameObjPtr& mover)> change;
        bool ownArea = false;
    };
    const auto bar = [] { return area({.shape = Rect({0, 0}, 40, 4)}); };
    const Case cases[] = {
        {"pos set", {pos(70, 0)}, [](auto& m) { m->set("pos", Vec2(90, 0)); }},
        {"pos field written",
         {pos(70, 0)},
         [](auto& m) { m->template c<PosComp>("pos")->pos.x = 90; }},
        {"moved by", {pos(70, 0)}, [](auto& m) { m->template c<PosComp>("pos")->moveBy(20, 0); }},
        {"angle set",
         {pos(110, -20), rotate(0), bar()},
         [](auto& m) { m->set("angle", 90); },
         true},
        {"rotated to",
         {pos(110, -20), rotate(0), bar()},
         [](auto& m) { m->template c<RotateComp>("rotate")->rotateTo(90); },
         true},
        {"angle field written",
         {pos(110, -20), rotate(0), bar()},
         [](auto& m) { m->template c<RotateComp>("rotate")->angle = 90; },
         true},
        {"scale set", {pos(70, 0), scale(1)}, [](auto& m) { m->set("scale", Vec2(2, 1)); }},
        {"scaled by",
         {pos(70, 0), scale(1)},
         [](auto& m) { m->template c<ScaleComp>("scale")->scaleBy(2, 1); }},
        {"area offset",
         {pos(70, 0)},
         [](auto& m) {
             areaOf(m).area.offset = {30, 0};
         }},
        {"area scale",
         {pos(70, 0)},
         [](auto& m) {
             areaOf(m).area.scale = {2, 1};
         }},
        {"area shape, as many points",
         {pos(70, 0)},
         [](auto& m) {
             areaOf(m).area.shape = Rect({30, 0}, 20, 20);
         }},
        {"area shape, a concave one",
         {pos(70, 0)},
         [](auto& m) {
             areaOf(m).area.shape = Polygon({{0, 0}, {40, 10}, {0, 20}, {10, 10}});
         }},
        {"anchor set", {pos(100, 25)}, [](auto& m) { m->set("anchor", "center"); }},
        {"anchor field written",
         {pos(100, 25), anchor("topleft")},
         [](auto& m) { m->template c<AnchorComp>("anchor")->anchor = Vec2(0, 0); }},
        {"render area grown",
         {pos(70, 0), rect(20, 20), area()},
         [](auto& m) { m->template c<RectComp>("rect")->width = 40; },
         true},
        {"area replaced",
         {pos(70, 0)},
         [](auto& m) {
             m->use(area({.shape = Rect({30, 0}, 20, 20)}));
         }},
        {"area replaced after other components came and went",
         {pos(70, 0)},
         [](auto& m) {
             m->use(rotate(0));
             m->unuse("area");
             m->unuse("rotate");
             m->use(area({.shape = Rect({30, 0}, 20, 20)}));
         }},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        start();
        frames(2, 16);
        const GameObjPtr still = box({100, 0}, 20, 20);
        CompList comps = t.comps;
        if (!t.ownArea) comps.push_back(area({.shape = Rect({0, 0}, 20, 20)}));
        const GameObjPtr mover = k().add(comps);
        frames(2);
        ASSERT_FALSE(areaOf(still).isColliding(*mover));
        t.change(mover);
        frame();
        EXPECT_TRUE(areaOf(still).isColliding(*mover));
        EXPECT_TRUE(areaOf(mover).isColliding(*still));
    }
    // A parent moved carries its child's area along.
    start();
    frames(2, 16);
    const GameObjPtr still = box({100, 0}, 20, 20);
    const GameObjPtr parent = k().add({pos(0, 0)});
    const GameObjPtr child = parent->add({pos(70, 0), area({.shape = Rect({0, 0}, 20, 20)})});
    frames(2);
    ASSERT_FALSE(areaOf(still).isColliding(*child));
    parent->set("pos", Vec2(30, 0));
    frame();
    EXPECT_TRUE(areaOf(still).isColliding(*child));
}
