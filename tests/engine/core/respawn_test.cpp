// Objects that a game puts back into the tree from their own "destroy" handlers: a hero that
// respawns, a pool that recycles its bullets.
#include "engine/api.h"
#include "support/engine_fixture.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>

using namespace mogu;
using namespace mogu::test;

namespace {

ImageData solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    ImageData img;
    img.width = w;
    img.height = h;
    for (int i = 0; i < w * h; ++i)
        img.data.insert(img.data.end(), {r, g, b, 255});
    return img;
}

// Player controls as a game writes them: the add hook gives the object its key handler, so
// that an object added again is controlled again.
struct Controls : Comp {
    explicit Controls(int* presses) : presses(presses) {}
    std::string id() const override { return "controls"; }
    unsigned hooks() const override { return HookAdd; }
    void add() override {
        obj->onKeyPress("left", [n = presses](const std::string&) { ++*n; });
    }
    int* presses;
};

class Respawn : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        k().loadSprite("hero", solid(20, 20, 255, 0, 0));
        frames(2, 16);
        ASSERT_TRUE(k().isLoaded());
        // The game's own list of the heroes in play, kept by the engine's events.
        k().onAdd("hero", [this](const GameObjPtr& o) { inPlay.insert(o->id); });
        k().onDestroy("hero", [this](const GameObjPtr& o) { inPlay.erase(o->id); });
    }
    std::array<int, 3> px(int x, int y) {
        const auto rows = platform.readPixels();
        const auto* p = rows.data() + (std::size_t(y) * 600 + std::size_t(x)) * 4;
        return {p[0], p[1], p[2]};
    }
    void pressLeft() {
        platform.keyDown("ArrowLeft");
        frame();
        platform.keyUp("ArrowLeft");
        frame();
    }
    std::set<int> inPlay;
};

// What the player sees of a hero that dies and comes back: it is drawn with its sword, the
// controls answer, it bumps into walls again, and it can die again. Put back by its destroy
// handler, it is as one put back once the removal is over.
TEST_F(Respawn, AHeroPutBackByItsDestroyHandlerIsAsOneAddedAfterItsRemoval) {
    const struct {
        const char* how;
        bool byHandler;
        bool underBase; // back under another parent than the one it left
    } cases[] = {
        {"added back after its removal", false, false},
        {"put back by its destroy handler", true, false},
        {"put back under another parent by its destroy handler", true, true},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.how);
        int controls = 0, keys = 0, collides = 0;
        std::string log;
        auto base = k().add({pos(0, 0)});
        auto hero = k().add({sprite(std::string("hero")), pos(100, 100), area(),
                             std::make_shared<Controls>(&controls), "hero"});
        auto sword = hero->add({rect(10, 10), pos(30, 0), color(0, 255, 0), area()});
        auto wall = k().add({rect(20, 20), pos(110, 100), area(), color(0, 0, 255)});
        GameObj* h = hero.get();
        GameObj* b = base.get();
        bool respawn = tc.byHandler;
        hero->onAdd([&] { log += "add "; });
        hero->onDestroy([&, h, b, tc] {
            log += "destroy ";
            if (!std::exchange(respawn, false)) return;
            (tc.underBase ? *b : k().root()).add(h->shared_from_this());
        });
        sword->onDestroy([&] { log += "sword "; });
        // A handler of the object itself ends with it, whichever way it comes back.
        hero->onKeyPress("left", [&](const std::string&) { ++keys; });
        hero->c<AreaComp>("area")->onCollide(
            [&](const GameObjPtr&, const Collision&) { ++collides; });
        pressLeft();
        ASSERT_EQ(collides, 1);

        hero->destroy();
        if (!tc.byHandler) k().add(hero);
        EXPECT_EQ(log, "destroy sword add ");
        EXPECT_TRUE(hero->exists());
        EXPECT_TRUE(sword->exists());
        EXPECT_EQ(hero->parent(), tc.underBase ? base.get() : &k().root());
        EXPECT_EQ(inPlay, std::set<int>{hero->id});

        pressLeft();
        EXPECT_EQ(controls, 2);
        EXPECT_EQ(keys, 1);
        EXPECT_EQ(px(105, 105), (std::array<int, 3>{255, 0, 0}));
        EXPECT_EQ(px(135, 105), (std::array<int, 3>{0, 255, 0}));
        // Still against the wall: no new "collide" until it has left it and comes back.
        EXPECT_EQ(collides, 1);
        wall->set("pos", Vec2(400, 400));
        frames(2);
        wall->set("pos", Vec2(110, 100));
        frames(2);
        EXPECT_EQ(collides, 2);

        log.clear();
        hero->destroy();
        EXPECT_EQ(log, "destroy sword ");
        EXPECT_FALSE(hero->exists());
        EXPECT_FALSE(sword->exists());
        EXPECT_TRUE(inPlay.empty());
        base->destroy();
        wall->destroy();
        frame();
    }
}

// The hero walks over a coin; the hit that kills it also takes the coin, which the game lets
// go of. Back in play, the hero hears that the coin has left it, and so does its shield,
// which came back with it.
TEST_F(Respawn, AHeroBackInPlayHearsTheEndOfItsCollisions) {
    for (bool byHandler : {false, true})
        for (bool shield : {false, true}) {
            SCOPED_TRACE(
                std::string(byHandler ? "put back by its destroy handler" : "added back after") +
                (shield ? ", its shield" : ", the hero"));
            auto hero = k().add({pos(100, 100), area({.shape = Rect({0, 0}, 20, 20)}), "hero"});
            // Its shield stands beside it: the coin touches one of them only.
            auto guard = hero->add({pos(100, 0), area({.shape = Rect({0, 0}, 20, 20)})});
            auto coin = k().add(
                {pos(shield ? 205 : 105, 105), area({.shape = Rect({0, 0}, 10, 10)}), "coin"});
            GameObj* h = hero.get();
            bool respawn = byHandler;
            hero->onDestroy([&, h] {
                if (std::exchange(respawn, false)) k().add(h->shared_from_this());
            });
            std::string ended;
            AreaComp& watched = *(shield ? guard : hero)->c<AreaComp>("area");
            watched.onCollideEnd(
                [&](const GameObjPtr& o) { ended += o->is("coin") ? "coin" : "?"; });
            std::weak_ptr<GameObj> coinLeft = coin;
            auto hit = k().onKeyPress("space", [&, h, c = coin.get()](const std::string&) {
                h->destroy();
                if (!byHandler) k().add(h->shared_from_this());
                c->destroy();
            });
            frame();
            ASSERT_TRUE(watched.isColliding(*coin));
            coin.reset();
            platform.keyDown(" ");
            frame();
            platform.keyUp(" ");
            frames(2);
            EXPECT_EQ(ended, "coin");
            EXPECT_TRUE(coinLeft.expired()); // and nothing holds the coin after that
            hit.cancel();
            hero->destroy();
        }
}

// A soldier leaves its squad as the squad is disbanded and joins the scene on its own.
TEST_F(Respawn, AChildPutsItselfBackWhileItsGroupIsRemoved) {
    int controls = 0;
    std::string log;
    auto squad = k().add({pos(50, 50)});
    auto soldier = squad->add({pos(10, 0), std::make_shared<Controls>(&controls), "hero"});
    auto badge = soldier->add({});
    GameObj* s = soldier.get();
    soldier->onAdd([&] { log += "add "; });
    soldier->onDestroy([&, s] {
        log += "destroy ";
        s->destroy(); // out of its squad: no second "destroy"
        k().add(s->shared_from_this());
    });
    squad->onDestroy([&] { log += "squad "; });
    badge->onDestroy([&] { log += "badge "; });
    pressLeft();
    squad->destroy();
    EXPECT_EQ(log, "squad destroy badge add ");
    EXPECT_FALSE(squad->exists());
    EXPECT_TRUE(squad->children().empty());
    EXPECT_EQ(soldier->parent(), &k().root());
    EXPECT_TRUE(badge->exists());
    EXPECT_EQ(inPlay, std::set<int>{soldier->id});
    pressLeft();
    EXPECT_EQ(controls, 2);
}

// A pool that takes its bullet back when the scene ends: the bullet is in the scene entered,
// with its "add" after its "destroy", and answers the controls there.
TEST_F(Respawn, AnObjectPutBackDuringASceneSwitchIsInTheNewScene) {
    int controls = 0;
    std::string log;
    std::weak_ptr<GameObj> held;
    k().scene("level", [&] {
        auto bullet = k().add({std::make_shared<Controls>(&controls), "bullet"});
        GameObj* b = bullet.get();
        bullet->onAdd([&] { log += "add "; });
        bullet->onDestroy([&, b] {
            log += "destroy ";
            if (!b->exists()) k().add(b->shared_from_this());
        });
        held = bullet;
    });
    k().scene("next", [&] { log += "next "; });
    k().go("level");
    frame();
    k().go("next");
    frame();
    EXPECT_EQ(log, "destroy add next ");
    const auto bullet = held.lock();
    ASSERT_TRUE(bullet);
    EXPECT_TRUE(bullet->exists());
    EXPECT_EQ(k().get("bullet").size(), 1u);
    pressLeft();
    EXPECT_EQ(controls, 1);
}

} // namespace
