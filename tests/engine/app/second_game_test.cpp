// A second game on the engine: a small vertical shooter with a title, a play and a
// game-over scene, driven frame by frame with scripted input.
#include "engine/api.h"
#include "support/engine_fixture.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mogu::test {
namespace {

constexpr double kMs = 1000.0 / 60;

struct State {
    std::vector<std::string> log;          // scene and game events, in order
    std::map<std::string, int> firedAfter; // handlers that ran on an object already gone
    int score = 0;
    int hp = 3;
    int finalScore = -1;
    int clockTicks = 0; // the staying clock's own loop
    int bannerFrames = 0;
    int kills = 0;
    bool paused = false;
    LoopController spawner;
    GameObjPtr banner; // held by the game, added again in every scene
};

void noteGone(State& st, const GameObj& o, const std::string& what) {
    if (!o.exists()) ++st.firedAfter[what];
}

GameObjPtr label(Engine& k, const std::string& s, Vec2 at, const std::string& tag) {
    TextCompOptions o;
    o.size = 16;
    return k.add({k.text(s, o), pos(at), fixed(), z(100), tag});
}

void titleScene(Engine& k, State& st) {
    st.log.push_back("title");
    label(k, "STARFALL", {200, 200}, "titleText");
    k.add(st.banner);
    k.onKeyPress("enter", [&k](const std::string&) { k.go("play"); });
}

GameObjPtr spawnEnemy(Engine& k, State& st, Vec2 at) {
    auto e = k.add(
        {rect(24, 24), pos(at), anchor("center"), area(), color(220, 60, 60), timer(), "enemy"});
    GameObj* raw = e.get();
    e->onUpdate([&k, &st, raw] {
        noteGone(st, *raw, "enemyUpdate");
        raw->c<PosComp>("pos")->move(0, 60);
    });
    // Its own timer: a blink that stops while the enemy is paused.
    e->c<TimerComp>("timer")->loop(0.25, [&st, raw] {
        noteGone(st, *raw, "enemyBlink");
        raw->set("blinks", raw->memberOr<double>("blinks", 0) + 1);
    });
    return e;
}

void shoot(Engine& k, State& st, Vec2 from) {
    auto b = k.add({rect(4, 10), pos(from), anchor("center"), area(), timer(), "bullet"});
    GameObj* raw = b.get();
    b->onUpdate([&k, &st, raw] {
        noteGone(st, *raw, "bulletUpdate");
        auto* p = raw->c<PosComp>("pos");
        p->move(0, -400);
        // Off the top of the screen: gone.
        if (p->screenPos().y < -20) raw->destroy();
    });
    // A life span: a bullet that somehow stays on screen goes after 3 seconds.
    b->c<TimerComp>("timer")->wait(3, [raw] { raw->destroy(); });
}

void playScene(Engine& k, State& st) {
    st.log.push_back("play");
    st.score = 0;
    st.hp = 3;
    st.paused = false;
    k.add(st.banner);

    auto player = k.add({rect(20, 20), pos(300, 500), anchor("center"), area(), color(80, 200, 255),
                         timer(), "player"});
    GameObj* pl = player.get();
    player->onUpdate([&k, pl] {
        auto* p = pl->c<PosComp>("pos");
        if (k.isKeyDown("left")) p->move(-200, 0);
        if (k.isKeyDown("right")) p->move(200, 0);
        if (k.isKeyDown("up")) p->move(0, -200);
        k.camPos(p->pos);
    });
    player->onKeyPress("space", [&k, &st, pl](const std::string&) {
        shoot(k, st, pl->c<PosComp>("pos")->pos - Vec2(0, 20));
    });

    auto hud = label(k, "score 0  hp 3", {10, 10}, "hud");
    GameObj* hudRaw = hud.get();
    auto refresh = [&st, hudRaw] {
        hudRaw->set("text", "score " + std::to_string(st.score) + "  hp " + std::to_string(st.hp));
    };

    st.spawner = k.loop(0.5, [&k, &st, pl] {
        const Vec2 at = pl->c<PosComp>("pos")->pos;
        spawnEnemy(k, st, Vec2(at.x, at.y - 300));
    });

    k.onCollide("bullet", "enemy",
                [&st, refresh](const GameObjPtr& b, const GameObjPtr& e, const Collision&) {
                    noteGone(st, *b, "bulletCollide");
                    b->destroy();
                    e->destroy();
                    st.score += 10;
                    ++st.kills;
                    refresh();
                });
    k.onCollide("enemy", "player",
                [&k, &st, refresh](const GameObjPtr& e, const GameObjPtr&, const Collision&) {
                    noteGone(st, *e, "enemyCollide");
                    e->destroy();
                    --st.hp;
                    refresh();
                    if (st.hp == 0) k.go("over", {st.score});
                });
    // A bomb: touching it clears every enemy on screen.
    k.onCollide("bomb", "player",
                [&k, &st](const GameObjPtr& b, const GameObjPtr&, const Collision&) {
                    noteGone(st, *b, "bombCollide");
                    b->destroy();
                    k.destroyAll("enemy");
                    st.log.push_back("bomb");
                });
    // A bonus star in the world: clicking it scores, hovering the decoy takes the decoy.
    k.onClick("star", [&st, refresh](const GameObjPtr& s) {
        noteGone(st, *s, "starClick");
        s->destroy();
        st.score += 100;
        refresh();
    });
    k.onHover("decoy", [&st](const GameObjPtr& d) {
        noteGone(st, *d, "decoyHover");
        d->destroy();
        st.log.push_back("decoy");
    });

    k.onKeyPress("p", [&k, &st, pl](const std::string&) {
        st.paused = !st.paused;
        pl->setPaused(st.paused);
        for (const GameObjPtr& o : k.get("enemy"))
            o->setPaused(st.paused);
        for (const GameObjPtr& o : k.get("bullet"))
            o->setPaused(st.paused);
        st.spawner.setPaused(st.paused);
    });
}

void overScene(Engine& k, State& st, int score) {
    st.log.push_back("over " + std::to_string(score));
    st.finalScore = score;
    k.add(st.banner);
    label(k, "GAME OVER", {200, 200}, "overText");
    k.onKeyPress("enter", [&k](const std::string&) { k.go("title"); });
}

// The game on an engine; the state lives as long as the engine runs.
void buildGame(Engine& e, State& s) {
    e.randSeed(3);
    // A clock that stays through every scene, with its own loop.
    auto clock = e.add({stay(), timer(), "clock"});
    clock->c<TimerComp>("timer")->loop(1, [&s] { ++s.clockTicks; });
    // The banner: made once, held by the game, removed by every switch and added again.
    s.banner = e.make({e.text("STARFALL", {}), pos(10, 580), fixed(), opacity(1), "banner"});
    s.banner->onUpdate([&s] { ++s.bannerFrames; });
    e.scene("title", [&e, &s] { titleScene(e, s); });
    e.scene("play", [&e, &s] { playScene(e, s); });
    e.scene("over", [&e, &s](const Args& a) { overScene(e, s, arg<int>(a, 0)); });
    e.onSceneLeave([&s](const std::string& to) { s.log.push_back("leave->" + to); });
    e.go("title");
}

class SecondGame : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        st = std::make_shared<State>();
        buildGame(k(), *st);
        frames(2, kMs);
    }
    void TearDown() override {
        if (st) st->banner.reset();
    }
    void tap(const std::string& key) {
        platform.keyDown(key);
        frame(kMs);
        platform.keyUp(key);
        frame(kMs);
    }
    int count(const std::string& tag) { return int(k().get(tag).size()); }
    GameObjPtr player() { return k().get("player").at(0); }
    Vec2 posOf(const GameObjPtr& o) { return o->c<PosComp>("pos")->pos; }
    std::string hud() { return k().get("hud").at(0)->memberOr<std::string>("text", ""); }

    std::shared_ptr<State> st;
};

TEST_F(SecondGame, APlayThroughFromTitleToGameOverAndBack) {
    ASSERT_EQ(count("titleText"), 1);
    ASSERT_EQ(count("banner"), 1);
    tap("Enter");
    ASSERT_EQ(count("player"), 1);
    EXPECT_EQ(count("titleText"), 0);
    EXPECT_EQ(count("banner"), 1);
    EXPECT_EQ(count("clock"), 1);
    // The spawner runs in the play scene's first frame.
    EXPECT_EQ(count("enemy"), 1);

    // Shoot at the enemy straight above: it dies, the bullet too.
    for (int i = 0; i < 30 && st->kills == 0; ++i)
        tap(" ");
    EXPECT_GE(st->kills, 1);
    EXPECT_GE(st->score, 10);
    EXPECT_EQ(hud(), "score " + std::to_string(st->score) + "  hp 3");

    // The camera follows the player.
    platform.keyDown("ArrowLeft");
    frames(30, kMs);
    platform.keyUp("ArrowLeft");
    frame(kMs);
    EXPECT_LT(posOf(player()).x, 250);
    EXPECT_LT(k().camPos().dist(posOf(player())), 1e-6);

    // Pause: nothing moves, the paused enemies' blink timers stop, the spawner stops.
    tap("p");
    ASSERT_TRUE(st->paused);
    const int enemies = count("enemy");
    ASSERT_GT(enemies, 0);
    std::vector<Vec2> at;
    std::vector<double> blinks;
    for (auto& e : k().get("enemy")) {
        at.push_back(posOf(e));
        blinks.push_back(e->memberOr<double>("blinks", 0));
    }
    frames(120, kMs);
    ASSERT_EQ(count("enemy"), enemies);
    for (size_t i = 0; i < at.size(); ++i) {
        EXPECT_EQ(posOf(k().get("enemy")[i]), at[i]);
        EXPECT_EQ(k().get("enemy")[i]->memberOr<double>("blinks", 0), blinks[i]);
    }
    tap("p");
    frames(30, kMs);
    EXPECT_GT(count("enemy"), enemies);

    // The bomb clears every enemy from inside a collide handler.
    k().add({rect(30, 30), pos(posOf(player())), anchor("center"), area(), "bomb"});
    frames(2, kMs);
    EXPECT_EQ(count("bomb"), 0);
    EXPECT_EQ(count("enemy"), 0);

    // Let the enemies come down on the player: three hits end the game.
    for (int i = 0; i < 60 * 30 && st->finalScore < 0; ++i)
        frame(kMs);
    ASSERT_EQ(count("overText"), 1);
    EXPECT_EQ(st->finalScore, st->score);
    EXPECT_EQ(count("enemy"), 0);
    EXPECT_EQ(count("bullet"), 0);
    EXPECT_EQ(count("player"), 0);
    EXPECT_EQ(count("banner"), 1);
    tap("Enter");
    EXPECT_EQ(count("titleText"), 1);
    frames(60, kMs);
    // The leave handler of start-up hears only the first switch, which clears it.
    const std::vector<std::string> scenes = {
        "leave->title", "title", "play", "bomb", "over " + std::to_string(st->finalScore), "title"};
    EXPECT_EQ(st->log, scenes);
    // The staying clock's own loop went on through every switch, once a second from the
    // first frame; the held banner was updated in every frame of every scene.
    const double seconds = k().time();
    EXPECT_GE(st->clockTicks, int(seconds) - 1);
    EXPECT_LE(st->clockTicks, int(seconds) + 1);
    EXPECT_GE(st->bannerFrames, int(k().numFrames()) - 3);
    for (auto& [what, n] : st->firedAfter)
        ADD_FAILURE() << what << " ran " << n << " times on a gone object";
}

TEST_F(SecondGame, BonusesUnderTheCameraAndChainedTimers) {
    tap("Enter");
    k().destroyAll("enemy");
    st->spawner.cancel();
    // Move the player (and so the camera) away from the start.
    platform.keyDown("ArrowRight");
    frames(30, kMs);
    platform.keyUp("ArrowRight");
    frame(kMs);
    const Vec2 cam = k().camPos();
    ASSERT_GT(cam.x, 380);
    // A star and a decoy in the world, away from the player; the mouse works in screen
    // space, so aim through the camera.
    const Vec2 starAt = cam + Vec2(-150, -150), decoyAt = cam + Vec2(150, -150);
    auto star = k().add({rect(30, 30), pos(starAt), anchor("center"), area(), "star"});
    k().add({rect(30, 30), pos(decoyAt), anchor("center"), area(), "decoy"});
    int starUpdatesAfter = 0;
    GameObj* s = star.get();
    star->onUpdate([&] { starUpdatesAfter += s->exists() ? 0 : 1; });
    frame(kMs);
    platform.mouseMove(k().toScreen(starAt));
    frame(kMs);
    EXPECT_EQ(count("decoy"), 1);
    const int before = st->score;
    platform.mouseDown(0);
    frame(kMs);
    platform.mouseUp(0);
    frame(kMs);
    EXPECT_EQ(count("star"), 0);
    EXPECT_EQ(st->score, before + 100);
    // The click does not land twice.
    platform.mouseDown(0);
    frame(kMs);
    platform.mouseUp(0);
    frame(kMs);
    EXPECT_EQ(st->score, before + 100);
    EXPECT_EQ(starUpdatesAfter, 0);
    platform.mouseMove(k().toScreen(decoyAt));
    frames(2, kMs);
    EXPECT_EQ(count("decoy"), 0);
    EXPECT_EQ(std::count(st->log.begin(), st->log.end(), "decoy"), 1);

    // The banner fades out and back in, the second tween started by the first one's end;
    // a wait cancels a longer wait before it runs.
    auto* op = st->banner->getMember<double>("opacity");
    ASSERT_NE(op, nullptr);
    GameObj* banner = st->banner.get();
    int backIn = 0;
    k().tween<double>(1, 0, 0.25, [banner](const double& v) { banner->set("opacity", v); })
        .then([&] {
            k().tween<double>(0, 1, 0.25, [banner](const double& v) { banner->set("opacity", v); })
                .then([&] { ++backIn; });
        });
    bool longFired = false;
    auto longWait = k().wait(1, [&] { longFired = true; });
    k().wait(0.5, [longWait] { longWait.cancel(); });
    double lowest = 1;
    for (int i = 0; i < 90; ++i) {
        frame(kMs);
        lowest = std::min(lowest, *st->banner->getMember<double>("opacity"));
    }
    EXPECT_LT(lowest, 0.01);
    EXPECT_EQ(*st->banner->getMember<double>("opacity"), 1);
    EXPECT_EQ(backIn, 1);
    EXPECT_FALSE(longFired);
    for (auto& [what, n] : st->firedAfter)
        ADD_FAILURE() << what << " ran " << n << " times on a gone object";
}

} // namespace
} // namespace mogu::test
