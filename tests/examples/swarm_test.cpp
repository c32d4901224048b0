#include "examples/example_fixture.h"
#include "examples/swarm/swarm.h"

namespace mogu::test {
namespace {

class SwarmExample : public ExampleFixture {
  protected:
    void SetUp() override { boot(examples::swarmOptions(), examples::runSwarm); }
    std::string hud() { return k().get("hud").at(0)->memberOr<std::string>("text", ""); }
    // Frames of 50 ms keep the run short under the sanitizers.
    void seconds(double s) { frames(int(s * 20), 50); }
};

TEST_F(SwarmExample, HuntersEatTheSwarmAndTheKeysClearAndSowIt) {
    // The hunters start eating in the first frames.
    const int sown = count("mote");
    ASSERT_GT(sown, examples::kSwarmMotes - 100);
    seconds(1.5);
    const int left = count("mote");
    EXPECT_LT(left, sown - 20);
    EXPECT_GT(left, examples::kSwarmMotes / 2);
    // What the hunters say they ate is what is gone.
    double eaten = 0;
    for (const GameObjPtr& h : k().get("hunter"))
        eaten += h->memberOr<double>("eaten", 0);
    EXPECT_EQ(int(eaten), examples::kSwarmMotes - left);
    saveFrame("swarm");
    // The status line shows the debug record's counts of the frame before it; the
    // motes all share one texture, so they batch into a handful of draw calls.
    const std::string line = hud();
    EXPECT_NE(line.find("motes " + std::to_string(left)), std::string::npos) << line;
    EXPECT_GT(k().debug().drawCalls(), 0);
    EXPECT_LE(k().debug().drawCalls(), 6);

    tap("c");
    EXPECT_EQ(count("mote"), 0);
    EXPECT_EQ(count("hunter"), 6);
    frame();
    EXPECT_NE(hud().find("motes 0"), std::string::npos) << hud();
    tap(" ");
    EXPECT_GT(count("mote"), examples::kSwarmMotes - 100);
}

} // namespace
} // namespace mogu::test
