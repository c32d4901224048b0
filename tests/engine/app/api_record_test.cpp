// The drawing side of the API record: the surface size, the background, the transform stack
// and the drawing functions a game calls from its own draw handlers, with no renderer in hand.
#include "engine/api.h"
#include "engine/media/assets/picture_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace mogu::test {
namespace {

class ApiRecord : public PictureTest {
  protected:
    // Draws `scene` from a draw handler in the next frame.
    void drawn(std::function<void()> scene) {
        k().onDraw(std::move(scene));
        frame();
    }
    void square(Vec2 at, double side, Color c) {
        k().drawRect({.width = side, .height = side, .pos = at, .color = c});
    }
};

constexpr RGB kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0}, kBlack{0, 0, 0};

TEST_F(ApiRecord, SurfaceSizeAndBackground) {
    ASSERT_TRUE(finishLoading());
    EXPECT_EQ(k().width(), 600);
    EXPECT_EQ(k().height(), 600);
    ASSERT_TRUE(k().getBackground().has_value());
    EXPECT_EQ(*k().getBackground(), Color(0, 0, 0));

    k().setBackground(Color(0, 0, 255));
    frame();
    EXPECT_EQ(*k().getBackground(), Color(0, 0, 255));
    EXPECT_EQ(pixel(300, 300), kBlue);
}

TEST_F(ApiRecord, TransformStack) {
    ASSERT_TRUE(finishLoading());
    struct Case {
        std::string name;
        std::function<void()> moves; // between pushTransform and a 10 x 10 square at (0, 0)
        std::vector<std::pair<Vec2, RGB>> expect;
    };
    Mat4 at400;
    at400.translate({400, 400});
    const std::vector<Case> cases = {
        {"translate",
         [this] { k().pushTranslate(100, 50); },
         {{{105, 55}, kRed}, {{95, 55}, kBlack}, {{115, 55}, kBlack}}},
        {"translate then scale",
         [this] { k().pushTranslate(100, 50), k().pushScale(2); },
         {{{115, 65}, kRed}, {{125, 55}, kBlack}}},
        {"scale by two numbers",
         [this] { k().pushScale(3, 1); },
         {{{25, 5}, kRed}, {{5, 15}, kBlack}}},
        {"rotate a quarter turn clockwise",
         [this] { k().pushTranslate(200, 200), k().pushRotate(90); },
         {{{195, 205}, kRed}, {{205, 205}, kBlack}}},
        {"matrix", [this, at400] { k().pushMatrix(at400); }, {{{405, 405}, kRed}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drawn([this, &c] {
            k().pushTransform();
            c.moves();
            square({0, 0}, 10, Color(255, 0, 0));
            k().popTransform();
            // The saved transform is back: this one lands where it says.
            square({580, 580}, 10, Color(0, 255, 0));
        });
        for (const auto& [at, want] : c.expect)
            EXPECT_EQ(pixel(int(at.x), int(at.y)), want) << at.x << ", " << at.y;
        EXPECT_EQ(pixel(585, 585), kGreen);
        // The next case starts without this one's handler.
        k().scene("next", [] {});
        k().go("next");
        frame();
    }
}

TEST_F(ApiRecord, DrawingFunctions) {
    k().loadSprite("red", filled(8, 8, {255, 0, 0}));
    ASSERT_TRUE(finishLoading());
    drawn([this] {
        k().drawSprite({.sprite = SpriteSource("red"), .tex = {.pos = Vec2(100, 100)}});
        k().drawUVQuad(
            {.width = 20, .height = 10, .pos = Vec2(200, 100), .color = Color(0, 0, 255)});
        TextOptions opt;
        opt.text = "MM";
        opt.size = 40;
        opt.pos = Vec2(300, 300);
        const FormattedText t = k().formatText(opt);
        EXPECT_GT(t.width, 0);
        EXPECT_EQ(t.height, 40);
        k().drawFormattedText(t);
    });
    EXPECT_EQ(pixel(104, 104), kRed);
    EXPECT_EQ(pixel(110, 104), kBlack);
    EXPECT_EQ(pixel(215, 105), kBlue);
    // Some of the text's pixels are lit.
    const auto px = platform.readPixels();
    int lit = 0;
    for (int y = 300; y < 340; ++y)
        for (int x = 300; x < 380; ++x)
            lit += px[(std::size_t(y) * 600 + std::size_t(x)) * 4] != 0;
    EXPECT_GT(lit, 0);
}

} // namespace
} // namespace mogu::test
