#include "game/charm_table.h"
#include "game/game_fixture.h"

#include <algorithm>
#include <string>

using namespace mogu;
using namespace mogu::test;

namespace {

constexpr Vec2 kMonsterBar{35, 24};
constexpr Vec2 kHealthBar{515, 105};
constexpr Vec2 kManaBar{550, 105};

class Battle : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        toBattle();
    }
    double width(Vec2 bar) { return objAt(bar, "rect")->memberOr<double>("width", -1); }
    double height(Vec2 bar) { return objAt(bar, "rect")->memberOr<double>("height", -1); }
    GameObjPtr monster() { return objAt({11, 8}, "sprite"); }
    GameObjPtr weakness() { return objAt({478, 200}, "sprite"); }
    // Picks `charm` up at its centre, so that it then sits exactly under the mouse, first
    // clearing away any charm lying on top of it. Leaves it held.
    void hold(const GameObjPtr& charm) {
        for (int tries = 0; tries < 48; ++tries) {
            const Vec2 at = posOf(charm);
            platform.mouseMove(at);
            frame();
            platform.mouseDown();
            frame();
            GameObjPtr picked = k().get("charm").back();
            if (picked == charm) return;
            platform.mouseMove(kCorner + at - posOf(picked));
            frames(2);
            platform.mouseUp();
            frame();
        }
        FAIL() << "could not pick the charm up";
    }
    bool inTree(const GameObjPtr& o) {
        const auto all = k().get();
        return std::find(all.begin(), all.end(), o) != all.end();
    }
    // The picture an object shows: its atlas texture and frame.
    static std::pair<const void*, Quad> picture(const GameObjPtr& o) {
        const auto& data = o->c<SpriteComp>("sprite")->data();
        return {data ? data->tex : nullptr, data ? data->frames.at(0) : Quad{}};
    }
};

TEST_F(Battle, FirstFrameShowsFullBarsAndFortyEightCharms) {
    EXPECT_EQ(width(kMonsterBar), 320);
    EXPECT_EQ(height(kMonsterBar), 4);
    for (Vec2 bar : {kHealthBar, kManaBar}) {
        EXPECT_EQ(width(bar), 4);
        EXPECT_EQ(height(bar), 70);
    }
    EXPECT_EQ(message(), "> ...");
    EXPECT_EQ(k().get("charm").size(), 48u);
    for (const game::CharmRow& row : game::charmTable())
        EXPECT_EQ(k().get(row.name).size(), 4u) << row.name;
    EXPECT_EQ(monster()->c<SpriteComp>("sprite")->curAnim(), "act1");
    save("battle_first_frame.png");
}

struct CastCase {
    const char* tag;
    const char* message;
    double monsterBar;
    double manaBar;
};

class Cast : public Battle, public ::testing::WithParamInterface<CastCase> {};

// At full health and mana: the heals cost nothing and change no bar.
INSTANTIATE_TEST_SUITE_P(
    Charms, Cast,
    ::testing::Values(CastCase{"charm06", "> Your Spell Worked ! (5 DMG)", 304, 63},
                      CastCase{"charm00", "> Your Spell Failed...", 320, 63},
                      CastCase{"charm03", "> Recover Mana ! (+20 MP)", 320, 70},
                      CastCase{"charm02", "> Recover Health ! (+20 HP)", 320, 70}),
    [](const auto& info) { return std::string(info.param.tag); });

TEST_P(Cast, ReleaseOverArenaAppliesTheEffectAndDestroysTheCharm) {
    const CastCase c = GetParam();
    GameObjPtr charm = k().get(c.tag).front();
    dragCharm(charm, kArenaCentre);
    EXPECT_EQ(message(), c.message);
    EXPECT_DOUBLE_EQ(width(kMonsterBar), c.monsterBar);
    EXPECT_NEAR(height(kManaBar), c.manaBar, 1e-9);
    EXPECT_EQ(height(kHealthBar), 70);
    const auto left = k().get(c.tag);
    EXPECT_EQ(left.size(), 3u);
    EXPECT_EQ(std::find(left.begin(), left.end(), charm), left.end());
}

TEST_F(Battle, WeaknessCastTintsTheMonsterAndDrawsANewWeakness) {
    const auto table = game::charmTable();
    EXPECT_EQ(picture(weakness()), picture(k().get("charm06").front()));
    const size_t logged = platform.stderrLines().size();
    dragCharm(k().get("charm06").front(), kArenaCentre);
    EXPECT_EQ(monster()->memberOr<Color>("color", {}), Color(255, 0, 0));

    // The new row is logged and shown.
    ASSERT_EQ(platform.stderrLines().size(), logged + 1);
    const int row = std::stoi(platform.stderrLines().back());
    EXPECT_GE(row, 2);
    EXPECT_LE(row, 10);
    EXPECT_EQ(picture(weakness()), picture(k().get(table[size_t(row)].name).front()));

    frames(15, 1000.0 / 60); // 0.25 s
    EXPECT_EQ(monster()->memberOr<Color>("color", {}), Color(255, 0, 0));
    frames(5, 1000.0 / 60); // 0.33 s
    EXPECT_EQ(monster()->memberOr<Color>("color", {}), Color(255, 255, 255));

    // The old weakness is just another failed spell now, unless it was drawn again.
    const std::string next = row == 5 ? "charm07" : "charm06";
    dragCharm(k().get(next).front(), kArenaCentre);
    EXPECT_EQ(message(), "> Your Spell Failed...");
    EXPECT_DOUBLE_EQ(width(kMonsterBar), 304);
    EXPECT_NEAR(height(kManaBar), 56, 1e-9);
}

TEST_F(Battle, DropOutsideTrayAndArenaReturnsToThePickUpPlaceAndAngle) {
    GameObjPtr charm = k().get("charm08").front();
    const Vec2 from = posOf(charm);
    const double angle = charm->memberOr<double>("angle", -1);
    dragCharm(charm, {480, 250});
    EXPECT_EQ(posOf(charm), from);
    EXPECT_EQ(charm->memberOr<double>("angle", -1), angle);

    // Inside the tray it stays where it was let go, with its angle back.
    dragCharm(charm, {300, 480});
    EXPECT_EQ(posOf(charm), Vec2(300, 480));
    EXPECT_EQ(charm->memberOr<double>("angle", -1), angle);
    EXPECT_EQ(message(), "> ...");
    EXPECT_EQ(k().get("charm").size(), 48u);
}

TEST_F(Battle, SpaceRespawnsFortyEightNewCharmsButNotOnRepeat) {
    const auto before = k().get("charm");
    platform.keyDown(" ", true);
    frame();
    EXPECT_EQ(k().get("charm"), before);
    platform.keyUp(" ");
    platform.keyDown(" ");
    frame();
    platform.keyUp(" ");
    frame();
    const auto after = k().get("charm");
    ASSERT_EQ(after.size(), 48u);
    for (const GameObjPtr& c : after)
        EXPECT_EQ(std::find(before.begin(), before.end(), c), before.end());
    for (const game::CharmRow& row : game::charmTable())
        EXPECT_EQ(k().get(row.name).size(), 4u) << row.name;
}

TEST_F(Battle, WithoutInputThePlayerLosesFiveHealthEveryFiveSeconds) {
    constexpr double kStep = 100; // coarse steps keep the 100 s battle quick
    std::vector<double> hits;     // battle times of the health drops
    double last = height(kHealthBar);
    const double start = k().time();
    for (int i = 0; i < 4000 && k().get("logo").empty(); ++i) {
        frame(kStep);
        if (!k().get("logo").empty()) break;
        const double h = height(kHealthBar);
        if (h != last) {
            EXPECT_NEAR(last - h, 3.5, 1e-9) << "drop " << hits.size();
            hits.push_back(k().time() - start);
            last = h;
        }
    }
    ASSERT_FALSE(k().get("logo").empty()) << "no game over";
    // The 20th attack empties the bar and the switch follows within the frame.
    EXPECT_EQ(hits.size(), 19u);
    for (size_t i = 1; i < hits.size(); ++i)
        EXPECT_NEAR(hits[i] - hits[i - 1], 5, 2 * kStep / 1000) << i;
    EXPECT_FALSE(k().hasError());
}

// The held charm goes with the rest, but its last collisions still decide the release.
TEST_F(Battle, RespawnWhileHeldOverTheArenaStillCastsOnRelease) {
    GameObjPtr charm = k().get("charm00").front();
    hold(charm);
    platform.mouseMove(kArenaCentre);
    frames(2);
    platform.keyDown(" ");
    frame();
    platform.keyUp(" ");
    frame();
    EXPECT_FALSE(inTree(charm));
    ASSERT_EQ(k().get("charm").size(), 48u);

    // Until the release no other charm can be picked up.
    GameObjPtr fresh = k().get("charm").back();
    const double angle = fresh->memberOr<double>("angle", -1);
    platform.mouseMove(posOf(fresh));
    frame();
    platform.mouseDown(2);
    frame();
    EXPECT_EQ(fresh->memberOr<double>("angle", -1), angle);
    platform.mouseUp(2);
    frame();
    EXPECT_EQ(message(), "> Your Spell Failed...");
    EXPECT_NEAR(height(kManaBar), 63, 1e-9);
    EXPECT_EQ(k().get("charm").size(), 48u);
    platform.mouseUp();
    frame();
    EXPECT_NEAR(height(kManaBar), 63, 1e-9);

    dragCharm(k().get("charm06").front(), kArenaCentre);
    EXPECT_EQ(message(), "> Your Spell Worked ! (5 DMG)");
}

// Closing the game mid-drag: the held charm and the battle it belongs to go with the engine.
TEST_F(Battle, EngineGoingWhileACharmIsHeldFreesTheCharm) {
    std::weak_ptr<GameObj> held;
    {
        GameObjPtr charm = k().get("charm07").front();
        hold(charm);
        held = charm;
    }
    engine.reset();
    EXPECT_TRUE(held.expired());
    start(); // the fixture's teardown expects an engine
}

struct EdgeDrop {
    const char* name;
    Vec2 at; // the held charm's centre: it is upright, 32 x 64
    enum { Back, Stays, Cast } outcome;
};

class DropOnEdge : public Battle, public ::testing::WithParamInterface<EdgeDrop> {};

// A charm that only touches the arena or the tray counts as over it.
INSTANTIATE_TEST_SUITE_P(
    Charms, DropOnEdge,
    ::testing::Values(EdgeDrop{"TouchingArenaBottom", {188, 338}, EdgeDrop::Cast},
                      EdgeDrop{"TouchingArenaRight", {381, 158}, EdgeDrop::Cast},
                      EdgeDrop{"BetweenArenaAndTray", {188, 340}, EdgeDrop::Back},
                      EdgeDrop{"TouchingTrayTop", {188, 342}, EdgeDrop::Stays},
                      EdgeDrop{"TouchingTrayRight", {604, 480}, EdgeDrop::Stays},
                      EdgeDrop{"PastTrayRight", {605, 480}, EdgeDrop::Back}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(DropOnEdge, DecidesByContact) {
    const EdgeDrop c = GetParam();
    GameObjPtr charm = k().get("charm00").front();
    hold(charm);
    const Vec2 from = posOf(charm);
    platform.mouseMove(c.at);
    frames(3);
    platform.mouseUp();
    frame();
    EXPECT_EQ(inTree(charm), c.outcome != EdgeDrop::Cast);
    switch (c.outcome) {
    case EdgeDrop::Cast:
        EXPECT_EQ(message(), "> Your Spell Failed...");
        break;
    case EdgeDrop::Stays:
        EXPECT_EQ(posOf(charm), c.at);
        break;
    case EdgeDrop::Back:
        EXPECT_EQ(posOf(charm), from);
        break;
    }
}

} // namespace
