// Particles that live for a while, fading out at the end of their lives.
#include "engine/api.h"
#include "support/engine_fixture.h"

#include <memory>
#include <optional>
#include <vector>

namespace mogu::test {
namespace {

class Lifespan : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        frames(2, 16);
    }
};

// Frames of 125 ms: each sample is the particle after that many frames (none: destroyed).
TEST_F(Lifespan, ParticleFadesOverTheEndOfItsLifeAndGoes) {
    struct Case {
        const char* name;
        double life, fade;
        bool withOpacity;
        std::vector<std::optional<double>> opacity; // after frame 1, 2, ...
    };
    const std::vector<Case> cases = {
        {"no fade", 0.5, 0, true, {1, 1, 1, std::nullopt}},
        {"fade over the last half", 1, 0.5, true, {1, 1, 1, 1, 0.75, 0.5, 0.25, std::nullopt}},
        {"fade longer than the life", 0.5, 2, true, {0.75, 0.5, 0.25, std::nullopt}},
        {"no opacity to fade", 0.5, 0.25, false, {-1, -1, -1, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::weak_ptr<GameObj> weak;
        int destroyed = 0;
        {
            CompList comps = {pos(100, 100), rect(4, 4), lifespan(c.life, {.fade = c.fade})};
            if (c.withOpacity) comps.push_back(opacity(1));
            auto p = k().add(comps);
            p->onDestroy([&] { ++destroyed; });
            weak = p;
        }
        for (size_t i = 0; i < c.opacity.size(); ++i) {
            SCOPED_TRACE(i + 1);
            frame(125);
            auto p = weak.lock();
            ASSERT_EQ(p && p->exists(), c.opacity[i].has_value());
            if (p) {
                EXPECT_DOUBLE_EQ(p->memberOr<double>("opacity", -1), *c.opacity[i]);
            }
        }
        // Nothing keeps a spent particle.
        EXPECT_TRUE(weak.expired());
        EXPECT_EQ(destroyed, 1);
    }
}

// Life runs on the object's updates at the scaled frame time.
TEST_F(Lifespan, PausedOrSlowedParticlesLiveLonger) {
    auto paused = k().add({lifespan(2)});
    auto slowed = k().add({lifespan(0.25)});
    paused->setPaused(true);
    k().debug().timeScale = 0.5;
    frames(3, 125); // 187.5 ms of scaled time
    EXPECT_TRUE(paused->exists());
    EXPECT_TRUE(slowed->exists());
    frame(125);
    EXPECT_FALSE(slowed->exists());
    EXPECT_TRUE(paused->exists());
    EXPECT_EQ(paused->inspect().at(0).second, std::optional<std::string>("2s"));
}

// A game's own update handler after the lifespan still runs in the frame the particle goes
// (as any handler after a destroy does), and can see it is gone.
TEST_F(Lifespan, HandlersAfterTheEndSeeTheParticleGone) {
    std::vector<bool> seen;
    GameObj* raw = nullptr;
    {
        auto p = k().add({pos(0, 0), lifespan(0.125)});
        raw = p.get();
        p->onUpdate([&, raw] { seen.push_back(raw->exists()); });
    }
    frame(125);
    EXPECT_EQ(seen, std::vector<bool>{false});
}

} // namespace
} // namespace mogu::test
