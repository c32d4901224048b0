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

} // namespace
