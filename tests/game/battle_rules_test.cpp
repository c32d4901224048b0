#include "game/charm_table.h"
#include "game/game_fixture.h"

#include <string>
#include <vector>

using namespace mogu;
using namespace mogu::test;

namespace {

constexpr Vec2 kHealthBar{515, 105};
constexpr Vec2 kManaBar{550, 105};

// Long sequences of casts, playing by the rules the screen shows.
class BattleRules : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        toBattle();
    }
    double bar(Vec2 at) { return objAt(at, "rect")->memberOr<double>("height", -1); }
    double mana() { return bar(kManaBar) / 70 * 100; }
    double health() { return bar(kHealthBar) / 70 * 100; }
    GameObjPtr monster() { return objAt({11, 8}, "sprite"); }

    // The weakness row, as last logged (the battle starts weak to row 5).
    size_t weakness() {
        const auto& lines = platform.stderrLines();
        return lines.size() > logged ? std::stoul(lines.back()) : size_t(game::kFirstWeakness);
    }
    void cast(const std::string& tag) {
        if (k().get(tag).empty()) {
            platform.keyDown(" ");
            frame();
            platform.keyUp(" ");
            frame();
        }
        ASSERT_FALSE(k().get(tag).empty()) << tag;
        dragCharm(k().get(tag).front(), kArenaCentre);
    }
    // A row that neither heals nor hits.
    std::string failingRow() { return table[weakness() == 2 ? 3 : 2].name; }

    const std::vector<game::CharmRow> table = game::charmTable();
    size_t logged = 0;
};

TEST_F(BattleRules, EmptyManaRefusesCastsButTheManaHeal) {
    for (int i = 0; i < 10; ++i)
        cast(failingRow());
    EXPECT_NEAR(mana(), 0, 1e-9);
    const size_t charms = k().get("charm").size();
    cast(failingRow());
    EXPECT_EQ(message(), "> Not enough mana..");
    EXPECT_EQ(k().get("charm").size(), charms);
    cast("charm02"); // the health heal is refused too
    EXPECT_EQ(message(), "> Not enough mana..");
    cast("charm03");
    EXPECT_EQ(message(), "> Recover Mana ! (+20 MP)");
    EXPECT_NEAR(mana(), 20, 1e-9);
    EXPECT_EQ(k().get("charm").size(), charms - 1);
}

TEST_F(BattleRules, ManaHealStopsAtTheFull) {
    cast(failingRow());
    cast(failingRow());
    EXPECT_NEAR(mana(), 80, 1e-9);
    cast("charm03");
    EXPECT_NEAR(mana(), 100, 1e-9);
    cast(failingRow());
    cast("charm03");
    EXPECT_NEAR(mana(), 100, 1e-9);
}

TEST_F(BattleRules, TwentyWeaknessCastsWinThroughBothPhases) {
    logged = platform.stderrLines().size();
    auto anim = [&] { return monster()->c<SpriteComp>("sprite")->curAnim().value_or(""); };
    for (int hit = 1; hit <= 20; ++hit) {
        if (mana() <= 0) cast("charm03");
        cast(table[weakness()].name);
        if (hit == 20) break;
        ASSERT_EQ(platform.stderrLines().size(), logged + size_t(hit)) << hit;
        // The phase changes on the cast that brings health to 75, then to 40.
        if (hit == 5 || hit == 12)
            EXPECT_EQ(message(), "> Mogu Use Vorlith !") << hit;
        else
            EXPECT_EQ(message(), "> Your Spell Worked ! (5 DMG)") << hit;
        EXPECT_EQ(anim(), hit < 5 ? "act1" : hit < 12 ? "act2" : "act3") << hit;
    }
    frame();
    EXPECT_TRUE(k().get("charm").empty());
    // The win picture alone: not the game-over screen with its lettering.
    EXPECT_TRUE(k().get("logo").empty());
    EXPECT_NE(objAt({0, 0}, "sprite"), nullptr);
    EXPECT_FALSE(k().hasError());
}

// The attack cycle in frames of 0.125 s, exact in binary from the very first frame so that
// sums of frame times land on the boundaries: battle frame n ends at t = n / 8.
class AttackCycle : public GameFixture {
  protected:
    static constexpr double kStep = 125;
    void SetUp() override {
        GameFixture::SetUp();
        framesUntil([&] { return !k().get("logo").empty(); }, 2000, kStep);
        platform.keyDown("Enter");
        frame(kStep);
        platform.keyUp("Enter");
        frame(kStep);
    }
    void toFrame(int n) {
        for (; battleFrame < n; ++battleFrame)
            frame(kStep);
    }
    double health() { return objAt(kHealthBar, "rect")->memberOr<double>("height", -1); }
    Color portraitColor() {
        return objAt({400, 37}, "sprite")->memberOr<Color>("color", Color(1, 2, 3));
    }
    int battleFrame = 1;
};

// Tick 1 in the first frame; each wait started by a timer counts its own frame: attack 1 and
// tick 2 at t = 5, reset 2 two seconds after tick 2, the portrait's tint 0.5 s after the
// attack. Timers run after the HUD refresh, so the bar and the message follow a frame later.
TEST_F(AttackCycle, AttacksResetsAndTintsLandOnTheirFrames) {
    toFrame(39);
    EXPECT_EQ(portraitColor(), Color(1, 2, 3));
    toFrame(40);
    EXPECT_EQ(portraitColor(), Color(255, 0, 0));
    EXPECT_EQ(health(), 70);
    EXPECT_EQ(message(), "> ...");
    toFrame(41);
    EXPECT_NEAR(health(), 66.5, 1e-9);
    EXPECT_EQ(message(), "> Mogu Attack You (-5 HP)");
    toFrame(42);
    EXPECT_EQ(portraitColor(), Color(255, 0, 0));
    toFrame(43);
    EXPECT_EQ(portraitColor(), Color(255, 255, 255));
    toFrame(55);
    EXPECT_EQ(message(), "> Mogu Attack You (-5 HP)");
    toFrame(56);
    EXPECT_EQ(message(), "> ...");
    toFrame(79); // tick 3, then attack 2
    EXPECT_EQ(portraitColor(), Color(255, 0, 0));
    EXPECT_NEAR(health(), 66.5, 1e-9);
    toFrame(80);
    EXPECT_NEAR(health(), 63, 1e-9);
}

} // namespace
