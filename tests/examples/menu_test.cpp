#include "examples/example_fixture.h"
#include "examples/menu/menu.h"

namespace mogu::test {
namespace {

class MenuExample : public ExampleFixture {
  protected:
    void SetUp() override { boot(examples::menuOptions(), examples::runMenu); }
    std::string status() {
        for (const GameObjPtr& o : k().get(TagQuery("text"), true)) {
            const std::string t = o->memberOr<std::string>("text", "");
            if (t.starts_with("selected") || t.starts_with("choose")) return t;
        }
        return "";
    }
    // The button's centre on screen: the panel is fixed at the middle.
    static Vec2 buttonAt(int i) { return {300, 300 - 62 + i * 58.0}; }
};

TEST_F(MenuExample, MouseAndKeysShareOneFocusWhileTheCameraDrifts) {
    ASSERT_EQ(int(k().get("button", true).size()), 4);
    runFor(1);
    EXPECT_GT(k().camPos().dist({300, 300}), 30);

    // Hover: the pointer cursor; click: the item is chosen.
    platform.mouseMove(buttonAt(2));
    frame();
    EXPECT_EQ(platform.cursor(), "pointer");
    platform.mouseDown();
    frame();
    platform.mouseUp();
    frame();
    EXPECT_EQ(status(), "selected: Credits");
    // Leaving the buttons gives the arrow back.
    platform.mouseMove({40, 40});
    frame();
    EXPECT_EQ(platform.cursor(), "default");

    // The keys move on from the hovered item.
    tap("ArrowDown");
    tap("ArrowUp");
    tap("ArrowUp");
    tap("Enter");
    EXPECT_EQ(status(), "selected: Options");
    runFor(0.5);
    saveFrame("menu");
    // The panel stays put on screen however the camera moves: its fill is at the middle.
    const auto p = pixel(150 + 6, 300);
    EXPECT_NEAR(p[0], 26, 2);
    EXPECT_NEAR(p[1], 30, 2);
    EXPECT_NEAR(p[2], 42, 2);
}

TEST_F(MenuExample, ThePointerStaysWhenTheMouseJumpsFromButtonToButton) {
    // Each move lands on another button within one frame, across the gaps between them,
    // downwards and upwards (an upper button's hover runs before the lower one's end).
    for (int to : {0, 3, 1, 2, 0}) {
        platform.mouseMove(buttonAt(to));
        frames(2);
        EXPECT_EQ(platform.cursor(), "pointer") << "on button " << to;
    }
    platform.mouseMove({40, 40});
    frame();
    EXPECT_EQ(platform.cursor(), "default");
}

} // namespace
} // namespace mogu::test
