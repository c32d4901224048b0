#include "engine/media/draw/draw.h"
#include "engine/media/gfx/gfx.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace mogu::test {
namespace {

struct FilterCase {
    const char* name;
    std::optional<std::string> texFilter;
    bool blends;
};

class TexFilterOption : public EngineFixture, public ::testing::WithParamInterface<FilterCase> {
  protected:
    TexFilterOption() : EngineFixture() {}
    void SetUp() override {}
};

// A picture of a red and a blue column, stretched 100 times: between the two texel centres a
// linear filter mixes them, a nearest one shows one of them.
TEST_P(TexFilterOption, PicturesWithoutAFilterOfTheirOwnTakeTheDefault) {
    EngineOptions o = gameOptions();
    o.texFilter = GetParam().texFilter;
    start(o);
    ImageData img;
    img.width = 2;
    img.height = 4;
    const uint8_t row[8] = {255, 0, 0, 255, 0, 0, 255, 255};
    img.data.resize(32);
    for (std::size_t i = 0; i < img.data.size(); ++i)
        img.data[i] = row[i % 8];
    auto pic = k().loadSprite("columns", img);
    k().onDraw([&] {
        const SpriteData& d = *pic->data();
        drawTexture(*k().gfx(), {.tex = d.tex,
                                 .quad = d.frames[0],
                                 .width = 200,
                                 .height = 100,
                                 .pos = Vec2(100, 100)});
    });
    frames(3);
    ASSERT_TRUE(k().isLoaded());

    const auto px = platform.readPixels();
    auto at = [&](int x, int y) { return px.data() + (std::size_t(y) * 600 + x) * 4; };
    // Pixel 190 samples 0.9145 texels in (the quad is inset by a tenth of a texel): 0.5855
    // of the red texel and 0.4145 of the blue one.
    const uint8_t* mixed = at(190, 150);
    if (GetParam().blends) {
        EXPECT_NEAR(mixed[0], 0.5855 * 255, 3);
        EXPECT_NEAR(mixed[2], 0.4145 * 255, 3);
    } else {
        EXPECT_EQ(mixed[0], 255);
        EXPECT_EQ(mixed[2], 0);
    }
    EXPECT_GE(at(150, 150)[0], 230);
    EXPECT_GE(at(250, 150)[2], 230);
}

INSTANTIATE_TEST_SUITE_P(Names, TexFilterOption,
                         ::testing::Values(FilterCase{"absent", std::nullopt, false},
                                           FilterCase{"nearest", "nearest", false},
                                           FilterCase{"linear", "linear", true},
                                           FilterCase{"unknown", "smooth", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace mogu::test
