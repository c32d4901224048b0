#include "examples/easings/easings.h"
#include "examples/example_fixture.h"

namespace mogu::test {
namespace {

class EasingsExample : public ExampleFixture {
  protected:
    void SetUp() override { boot(examples::easingsOptions(), examples::runEasings); }
    // How far along its track the marker of that easing is, 0..1.
    double progress(const std::string& name) {
        auto m = k().get(TagQuery({"marker", name})).at(0);
        const double x = m->memberOr<Vec2>("pos", {}).x;
        const double x0 =
            x >= 300 ? 300 + examples::kEasingsTrackStart : examples::kEasingsTrackStart;
        return (x - x0) / examples::kEasingsTrackLen;
    }
};

TEST_F(EasingsExample, EveryEasingHasAMarkerThatFollowsItsCurve) {
    const auto& all = easings::all();
    ASSERT_EQ(count("marker"), int(all.size()));
    // Halfway through the first run (the boot took two 16 ms frames).
    runFor(0.8 - 0.032);
    const double t = 0.5;
    EXPECT_NEAR(progress("linear"), t, 0.02);
    EXPECT_NEAR(progress("easeInQuad"), easings::easeInQuad(t), 0.03);
    EXPECT_NEAR(progress("easeOutCubic"), easings::easeOutCubic(t), 0.03);
    EXPECT_LT(progress("easeInExpo"), progress("linear"));
    EXPECT_GT(progress("easeOutCirc"), progress("linear"));
    saveFrame("easings");

    // Every run lands exactly on the track's end, then the loop sends them back.
    runFor(1.0);
    for (const auto& [name, ease] : all)
        EXPECT_DOUBLE_EQ(progress(name), 1.0) << name;
    runFor(examples::kEasingsPeriod + 0.2 - 1.8 + examples::kEasingsRun);
    for (const auto& [name, ease] : all)
        EXPECT_DOUBLE_EQ(progress(name), 0.0) << name;
    bool cycleShown = false;
    for (const GameObjPtr& o : k().get())
        cycleShown = cycleShown || o->memberOr<std::string>("text", "") == "cycle 2";
    EXPECT_TRUE(cycleShown);
}

} // namespace
} // namespace mogu::test
