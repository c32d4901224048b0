/*
 * Plays the platformer example through key presses and checks where the player ends up. Setup
 * boots the example and waits for the landing, so both tests start from a grounded player. They
 * then hold or tap keys for a stretch of virtual time and read the position, body and counters
 * from the live object.
 */
#include "examples/example_fixture.h"
#include "examples/platformer/platformer.h"

namespace mogu::test {
namespace {

class PlatformerExample : public ExampleFixture {
  protected:
    void SetUp() override {
        boot(examples::platformerOptions(), examples::runPlatformer);
        runFor(0.5); // lands on the ground
    }
    GameObjPtr player() { return k().get("player").at(0); }
    Vec2 at() { return player()->memberOr<Vec2>("pos", {}); }
    BodyComp& body() { return *player()->c<BodyComp>("body"); }
    // The fallback of -1 keeps a missing member from passing as a count of zero.
    double member(const char* name) { return player()->memberOr<double>(name, -1); }
};

TEST_F(PlatformerExample, JumpsUpThroughTheLedgeAndCollectsItsCoins) {
    ASSERT_TRUE(body().isGrounded());
    // The position is the body's top edge: 32 above the ground at 520.
    EXPECT_NEAR(at().y, 520 - 32, 1e-6);
    tap(" ");
    runFor(1); // up through the ledge, and down onto it
    ASSERT_TRUE(body().isGrounded());
    ASSERT_TRUE(body().curPlatform()->is("oneway"));
    EXPECT_NEAR(at().y, 390 - 32, 1e-6);
    platform.keyDown("ArrowRight");
    runFor(0.6);
    platform.keyUp("ArrowRight");
    frame();
    EXPECT_EQ(member("coins"), 2);
    // The coins gained must also have left the scene.
    EXPECT_EQ(count("coin"), examples::kPlatformerCoins - 2);
    EXPECT_TRUE(body().isGrounded()); // the ledge holds it from above
    saveFrame("platformer");
    const auto hud = k().get("hud").at(0)->memberOr<std::string>("text", "");
    EXPECT_TRUE(hud.starts_with("coins 2 / 5   falls 0")) << hud;
    // The player's teal is drawn where it stands.
    const auto px = pixel(int(at().x) + 12, int(at().y) + 16);
    EXPECT_GT(px[1], 150);
    EXPECT_LT(px[0], 140);
}

TEST_F(PlatformerExample, FallingIntoThePitStartsOverAtTheBeginning) {
    platform.keyDown("ArrowRight");
    runFor(1.2); // off the ground's edge at 260
    platform.keyUp("ArrowRight");
    runFor(1);
    EXPECT_EQ(member("falls"), 1);
    EXPECT_TRUE(body().isGrounded());
    // Back at the starting x, and grounded again.
    EXPECT_NEAR(at().x, examples::kPlatformerStart.x, 1e-6);
    EXPECT_NEAR(at().y, 520 - 32, 1e-6);
}

} // namespace
} // namespace mogu::test
