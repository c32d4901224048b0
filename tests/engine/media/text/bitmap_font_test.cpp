#include "engine/media/assets/picture_fixture.h"
#include "engine/media/text/format_text.h"

namespace mogu::test {
namespace {

// Two 8 x 8 cells: "A" all white, "B" white on its left half only.
ImageData glyphPicture() {
    return picture(16, 8, [](int x, int) { return x < 12 ? kWhite : kBlack; });
}

class BitmapFontTest : public PictureTest {
  protected:
    void SetUp() override {
        PictureTest::SetUp();
        serve("./assets/pix.png", glyphPicture());
    }
};

TEST_F(BitmapFontTest, TextComponentsDrawWithTheCells) {
    auto font = k().loadBitmapFont("pix", "./assets/pix.png", 8, 8, {.chars = "AB"});
    EXPECT_EQ(k().getBitmapFont("pix"), font);
    EXPECT_LT(k().loadProgress(), 1);
    // Added while the font is still loading: empty until it arrives, then laid out.
    TextCompOptions opt;
    opt.size = 16;
    opt.font = "pix";
    auto obj = k().add({k().text("ABA", opt), pos(10, 10)});
    auto* t = obj->c<TextComp>("text");
    EXPECT_EQ(t->width, 0);
    ASSERT_TRUE(finishLoading());
    EXPECT_EQ(t->width, 48); // three 8-pixel cells at twice their size
    EXPECT_EQ(t->height, 16);
    keepFrame("bitmap_text");
    struct Case {
        int x;
        RGB want;
    };
    for (const Case& c : std::vector<Case>{{9, kBlack},
                                           {10, kWhite},
                                           {25, kWhite},
                                           {26, kWhite},
                                           {33, kWhite},
                                           {34, kBlack},
                                           {41, kBlack},
                                           {42, kWhite},
                                           {57, kWhite},
                                           {58, kBlack}})
        EXPECT_EQ(pixel(c.x, 17), c.want) << c.x;
    EXPECT_EQ(pixel(20, 25), kWhite);
    EXPECT_EQ(pixel(20, 26), kBlack);
    // The object's colour tints the glyphs.
    obj->use(color(255, 0, 0));
    frame();
    EXPECT_EQ(pixel(20, 17), kRed);
}

TEST_F(BitmapFontTest, LayoutUsesTheCellSizeAndSkipsMissingCharacters) {
    k().loadBitmapFont("pix", "./assets/pix.png", 8, 8, {.chars = "AB"});
    ASSERT_TRUE(finishLoading());
    TextOptions opt;
    opt.text = "AzB";
    opt.font = std::string("pix");
    FormattedText f = formatText(k().fonts(), opt);
    EXPECT_EQ(f.width, 16); // no size given: the cell height
    EXPECT_EQ(f.height, 8);
    ASSERT_EQ(f.chars.size(), 2u);
    EXPECT_EQ(f.chars[1].ch, "B");
    EXPECT_EQ(f.chars[1].pos.x, 12); // centre of the second cell
    // Wrapping and spacing as with any font.
    opt.text = "AB AB";
    opt.size = 16;
    opt.width = 40;
    f = formatText(k().fonts(), opt);
    EXPECT_EQ(f.height, 32);
    EXPECT_EQ(f.chars.size(), 4u);
}

// A word carried to the next line may start with a character the font has no cell for: it
// is skipped there as anywhere else.
TEST_F(BitmapFontTest, WordCarriedOverStartsWithAMissingCharacter) {
    serve("./assets/pix3.png", filled(24, 8, kWhite));
    k().loadBitmapFont("pix3", "./assets/pix3.png", 8, 8, {.chars = "AB "});
    ASSERT_TRUE(finishLoading());
    TextOptions opt;
    opt.font = std::string("pix3");
    opt.size = 16;
    opt.width = 50;
    // "A", "B" and the space fill 48 pixels; "z" has no cell; the last "A" would reach 64.
    opt.text = "AB zA";
    const FormattedText f = formatText(k().fonts(), opt);
    std::string laidOut;
    for (const auto& c : f.chars)
        laidOut += c.ch;
    EXPECT_EQ(laidOut, "ABA");
    EXPECT_EQ(f.height, 32);
    ASSERT_EQ(f.chars.size(), 3u);
    EXPECT_EQ(f.chars[2].pos, Vec2(8, 24)); // the carried "A" starts line 2
}

TEST_F(BitmapFontTest, BadPicturesFailWithWhatIsWrong) {
    serve("./assets/odd.png", filled(20, 8, kWhite));
    serveNothing("./assets/none.png");
    struct Case {
        std::string url;
        int cellW, cellH;
        std::string chars;
        std::string message;
    };
    const std::vector<Case> cases{
        {"./assets/odd.png", 8, 8, "AB",
         R"(Bitmap font "./assets/odd.png": the picture's size 20 x 8 is not a multiple of the cell size 8 x 8)"},
        {"./assets/pix.png", 8, 8, "ABC",
         R"(Bitmap font "./assets/pix.png": the picture has 2 cells for 3 characters)"},
        {"./assets/pix.png", 0, 8, "A",
         R"(Bitmap font "./assets/pix.png": the cell size 0 x 8 is not positive)"},
        {"./assets/none.png", 8, 8, "A", R"(Failed to load image from "./assets/none.png")"},
    };
    std::vector<AssetPtr<BitmapFontData>> fonts;
    for (const Case& c : cases)
        fonts.push_back(k().loadBitmapFont(std::nullopt, c.url, c.cellW, c.cellH, {c.chars}));
    ASSERT_TRUE(finishLoading());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(fonts[i]->error(), cases[i].message);
    // A text in a failed font stays empty rather than failing the frame.
    TextCompOptions opt;
    opt.font = "0";
    auto obj = k().add({k().text("AB", opt)});
    frame();
    EXPECT_FALSE(k().hasError());
    EXPECT_EQ(obj->c<TextComp>("text")->width, 0);
}

} // namespace
} // namespace mogu::test
