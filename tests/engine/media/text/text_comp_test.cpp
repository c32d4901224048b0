#include "engine/core/engine.h"
#include "engine/media/text/text_comp.h"
#include "support/null_platform.h"
#include "test_font.h"

#include <gtest/gtest.h>

namespace mogu {
namespace {

class TextCompTest : public ::testing::Test {
  protected:
    test::NullPlatform platform;
    Engine eng{platform, {}};
    Fonts fonts{testfont::monoBytes()};
    const double adv30 = testfont::cellWidth(U'a') * 30.0 / 64; // monospaced

    GameObjPtr add(const std::string& content, TextCompOptions opt) {
        return eng.add({text(fonts, content, std::move(opt))});
    }
};

TEST_F(TextCompTest, WrapWidthStaysAndHeightFollowsTheLines) {
    TextCompOptions opt;
    opt.size = 30;
    opt.width = 186;
    opt.align = "center";
    auto obj = add("Mogu Weakness: ", opt);
    EXPECT_EQ(obj->memberOr<double>("width", -1), 186);
    EXPECT_EQ(obj->memberOr<double>("height", -1), 60); // two lines in this font
    obj->set("text", std::string("Mogu"));
    EXPECT_EQ(obj->memberOr<double>("width", -1), 186);
    EXPECT_EQ(obj->memberOr<double>("height", -1), 30);
}

TEST_F(TextCompTest, AssigningTextLaysOutAtOnce) {
    TextCompOptions opt;
    opt.size = 30;
    auto obj = add("ab", opt);
    auto* comp = obj->c<TextComp>("text");
    ASSERT_NE(comp, nullptr);
    EXPECT_DOUBLE_EQ(comp->width, 2 * adv30);
    EXPECT_EQ(comp->height, 30);
    obj->set("text", std::string("abc\nabcde"));
    EXPECT_DOUBLE_EQ(comp->width, 5 * adv30);
    EXPECT_EQ(comp->height, 60);
    obj->set("text", std::string(""));
    EXPECT_EQ(comp->width, 0);
    EXPECT_EQ(comp->height, 0);
}

TEST_F(TextCompTest, SizesAreInTheObjectsOwnUnits) {
    TextCompOptions opt;
    opt.size = 30;
    auto obj = add("ab", opt);
    obj->set("scale", Vec2(2, 0));
    obj->set("text", std::string("abcd"));
    auto* comp = obj->c<TextComp>("text");
    EXPECT_DOUBLE_EQ(comp->width, 2 * adv30);
    EXPECT_EQ(comp->height, 30); // a zero scale counts as 1
}

TEST_F(TextCompTest, DefaultsAndAFontNotReadyYet) {
    bool loaded = false;
    fonts.setLoadedCheck([&] { return loaded; });
    TextCompOptions opt;
    opt.font = "silverFont";
    auto obj = add("hello", opt);
    auto* comp = obj->c<TextComp>("text");
    EXPECT_EQ(comp->textSize, 36);
    EXPECT_EQ(comp->width, 0);
    EXPECT_EQ(comp->height, 0);
    fonts.setLookup([&](const std::string& id) -> std::optional<ResolvedFont> {
        if (id != "silverFont") return std::nullopt;
        return fontDataFromBytes("silverFont", testfont::silverBytes());
    });
    loaded = true;
    eng.root().draw(); // layout at every draw
    EXPECT_EQ(comp->height, 36);
    EXPECT_GT(comp->width, 0);
    EXPECT_EQ(comp->renderArea(), std::optional<Rect>(Rect({0, 0}, comp->width, 36)));
}

} // namespace
} // namespace mogu
