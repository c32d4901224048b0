// Enemies with hit points, hurt and healed the way a game does it.
#include "engine/api.h"
#include "engine/core/format.h"
#include "support/engine_fixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mogu::test {
namespace {

class Health : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        frames(2, 16);
    }
};

// Formats amounts for the log, which would otherwise need entries such as "hurt 1.000000" from
// std::to_string.
std::string num(double v) {
    return fmtNum(v);
}

TEST_F(Health, HurtHealAndDeathFollowThePoints) {
    struct Case {
        const char* name;
        std::function<void(GameObj&, HealthComp&)> act;
        double hp;
        std::vector<std::string> log;
    };
    // Every case starts with 3 points of at most 5. Losing 2 and healing 10 ends at 5, though the
    // heal handler is still told 10. Hurting by 5 and then 1 ends at -3, since points do not stop
    // at zero, and death is reported only on the step from above zero. Setting the points directly
    // logs no hurt or heal, yet can still log a death.
    const std::vector<Case> cases = {
        {"hurt down to zero dies",
         [](GameObj&, HealthComp& h) { h.hurt(1), h.hurt(2); },
         0,
         {"hurt 1", "hurt 2", "death"}},
        {"hurt by one by default", [](GameObj&, HealthComp& h) { h.hurt(); }, 2, {"hurt 1"}},
        {"overkill dies once",
         [](GameObj&, HealthComp& h) { h.hurt(5), h.hurt(1); },
         -3,
         {"hurt 5", "death", "hurt 1"}},
        {"heal stops at the most",
         [](GameObj&, HealthComp& h) { h.hurt(2), h.heal(10); },
         5,
         {"hurt 2", "heal 10"}},
        {"healed back to life dies again",
         [](GameObj&, HealthComp& h) { h.hurt(3), h.heal(), h.hurt(); },
         0,
         {"hurt 3", "death", "heal 1", "hurt 1", "death"}},
        {"setHP to zero dies", [](GameObj&, HealthComp& h) { h.setHP(0); }, 0, {"death"}},
        {"setHP stops at the most", [](GameObj&, HealthComp& h) { h.setHP(9); }, 5, {}},
        {"points written through the object",
         [](GameObj& o, HealthComp&) { o.set("hp", 0); },
         0,
         {"death"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto enemy = k().add({pos(100, 100), health(3, 5), "enemy"});
        auto* h = enemy->c<HealthComp>("health");
        ASSERT_NE(h, nullptr);
        std::vector<std::string> log;
        h->onHurt([&](double n) { log.push_back("hurt " + num(n)); });
        h->onHeal([&](double n) { log.push_back("heal " + num(n)); });
        h->onDeath([&] { log.push_back("death"); });
        c.act(*enemy, *h);
        EXPECT_EQ(log, c.log);
        // The fallback of -100 matches no case, so a missing "hp" member fails instead of passing
        // as a result.
        EXPECT_EQ(enemy->memberOr<double>("hp", -100), c.hp);
        // The handlers refer to this pass's log, so the enemy leaves the tree before the next
        // case.
        enemy->destroy();
    }
}

TEST_F(Health, MembersAndInspect) {
    auto boss = k().add({health(40, 50)});
    auto grunt = k().add({health(2)});
    EXPECT_EQ(boss->memberOr<double>("hp", 0), 40);
    // Two things can be absent: a null pointer means there is no such member, an empty optional
    // means there is no cap.
    const auto* maxHP = boss->getMember<std::optional<double>>("maxHP");
    ASSERT_TRUE(maxHP && *maxHP);
    EXPECT_EQ(**maxHP, 50);
    // No most: healing has no cap.
    grunt->c<HealthComp>("health")->heal(100);
    EXPECT_EQ(grunt->memberOr<double>("hp", 0), 102);
    EXPECT_EQ(boss->inspect().at(0).second, std::optional<std::string>("40/50"));
    EXPECT_EQ(grunt->inspect().at(0).second, std::optional<std::string>("102"));
}

// The usual brawler: every strike hurts, and the death handler destroys the enemy, which only
// the tree holds; the handlers after it and the rest of the hurt must not touch freed memory.
TEST_F(Health, HandlersThatDestroyTheEnemyWhileItIsHurt) {
    struct Case {
        const char* name;
        const char* destroyIn; // "hurt" or "death"
    };
    for (const Case c : {Case{"destroyed by its death handler", "death"},
                         Case{"destroyed by its hurt handler", "hurt"}}) {
        SCOPED_TRACE(c.name);
        int score = 0, deaths = 0;
        GameObj* raw = nullptr;
        // Tells whether the enemy still lives without keeping it alive, which raw alone could not.
        std::weak_ptr<GameObj> weak;
        {
            auto e = k().add({pos(300, 100), rect(20, 20), health(2), "enemy"});
            raw = e.get();
            weak = e;
        }
        auto* h = raw->c<HealthComp>("health");
        h->onHurt([&, raw](double) {
            // The points are already lowered when this runs, so the first strike (2 to 1) spares
            // the enemy and the second (1 to 0) destroys it.
            if (std::string(c.destroyIn) == "hurt" && raw->memberOr<double>("hp", 1) <= 0)
                raw->destroy();
        });
        h->onDeath([&, raw] {
            ++deaths;
            score += 10;
            if (std::string(c.destroyIn) == "death") raw->destroy();
        });
        // Must still run after an earlier handler has destroyed the enemy, which is why deaths
        // ends at 2 from a single death.
        h->onDeath([&] { ++deaths; });
        // The player strikes with space, from the input dispatch, outside the update pass.
        auto strike = k().onKeyPress("space", [&, raw](const std::string&) {
            if (!weak.expired()) raw->c<HealthComp>("health")->hurt(); // held by the tree alone
        });
        // Two strikes use up the 2 points; the third finds the weak pointer expired and does
        // nothing. Releasing the key lets the next keyDown count as a new press.
        for (int i = 0; i < 3; ++i) {
            platform.keyDown(" ");
            frame(16);
            platform.keyUp(" ");
            frame(16);
        }
        EXPECT_TRUE(weak.expired());
        EXPECT_EQ(score, 10);
        EXPECT_EQ(deaths, 2);
        // The key handler refers to locals of this pass, so it must be gone before they are.
        strike.cancel();
    }
}

} // namespace
} // namespace mogu::test
