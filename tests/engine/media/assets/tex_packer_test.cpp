#include "asset_fixture.h"
#include "engine/media/assets/tex_packer.h"

namespace mogu::test {
namespace {

class TexPackerTest : public AssetStoreTest {
  protected:
    struct Place {
        std::size_t sheet;
        int x, y;
        bool operator==(const Place&) const = default;
    };
    Place add(int w, int h) {
        auto [tex, q] = packer.add(solidImage(w, h, 200, 10, 10));
        std::size_t sheet = 0;
        while (packer.textures()[sheet].get() != tex)
            ++sheet;
        EXPECT_EQ(q.w, double(w) / 2048);
        EXPECT_EQ(q.h, double(h) / 2048);
        return {sheet, int(q.x * 2048), int(q.y * 2048)};
    }
    TexPacker packer{gfx.ctx()};
};

TEST_F(TexPackerTest, FullWidthFitsAndOneMoreFailsWithTheLimitMessage) {
    EXPECT_EQ(add(2048, 10), (Place{0, 0, 0}));
    try {
        packer.add(solidImage(2049, 5, 0, 0, 0));
        FAIL() << "expected a failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Texture size (2049 x 5) exceeds limit (2048 x 2048)");
    }
    EXPECT_THROW(packer.add(solidImage(1, 2049, 0, 0, 0)), std::runtime_error);
}

TEST_F(TexPackerTest, RowsSheetsAndEdges) {
    EXPECT_EQ(add(1000, 100), (Place{0, 0, 0}));
    // Right edge exactly at 2048: same row.
    EXPECT_EQ(add(1048, 50), (Place{0, 1000, 0}));
    // Row full: a new row below the tallest so far.
    EXPECT_EQ(add(10, 10), (Place{0, 0, 100}));
    // Does not fit in the rest of the row.
    EXPECT_EQ(add(2040, 20), (Place{0, 0, 110}));
    // New row would pass the bottom: new sheet, though earlier rows have room.
    EXPECT_EQ(add(100, 1930), (Place{1, 0, 0}));
    EXPECT_EQ(add(2000, 50), (Place{1, 0, 1930}));
    // Fits across the current row but would pass the bottom: new sheet too.
    EXPECT_EQ(add(40, 200), (Place{2, 0, 0}));
    EXPECT_EQ(packer.textures().size(), 3u);
}

TEST_F(TexPackerTest, SheetHoldsThePicturesOnTransparency) {
    add(3, 2);
    ImageData mixed = solidImage(5, 4, 10, 20, 30, 40);
    mixed.data[0] = 99; // top-left pixel differs
    auto [tex, q] = packer.add(mixed);
    // What drawing both pictures onto a transparent 2048 x 2048 canvas gives.
    std::vector<uint8_t> expected(std::size_t(2048) * 2048 * 4, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            std::copy_n(std::begin({200, 10, 10, 255}), 4, &expected[(y * 2048 + x) * 4]);
    for (int y = 0; y < mixed.height; ++y)
        std::copy_n(mixed.pixel(0, y), mixed.width * 4, &expected[(y * 2048 + 3) * 4]);
    const auto px = readTexture(gfx.ctx(), *tex);
    ASSERT_EQ(px.size(), expected.size());
    EXPECT_TRUE(px == expected);
    EXPECT_EQ(px[3 * 4], 99);
    EXPECT_EQ(px[(2048 + 4) * 4 + 1], 20);
}

TEST_F(TexPackerTest, NewSheetStartsTransparent) {
    // Fill most of the first sheet's corner, then force a second sheet.
    add(2048, 2000);
    auto [tex, q] = packer.add(solidImage(4, 100, 1, 2, 3));
    ASSERT_EQ(packer.textures().size(), 2u);
    const auto px = readTexture(gfx.ctx(), *tex);
    std::size_t opaque = 0;
    for (std::size_t i = 3; i < px.size(); i += 4)
        opaque += px[i] != 0;
    EXPECT_EQ(opaque, 4u * 100u);
}

// A sheet's storage holds the rows in use, with one to spare, in powers of two from 256 rows;
// a sheet started for a picture that would pass the bottom begins small again.
TEST_F(TexPackerTest, SheetStorageFollowsTheRowsInUse) {
    struct Step {
        int w, h;
        Place at;
        int rows; // the sheet's storage afterwards
    };
    const Step steps[] = {
        {100, 100, {0, 0, 0}, 256},   {2000, 155, {0, 0, 100}, 256},  {2000, 156, {0, 0, 255}, 512},
        {60, 600, {0, 0, 411}, 1024}, {10, 1036, {0, 60, 411}, 2048}, {2040, 1000, {1, 0, 0}, 1024},
    };
    for (const Step& s : steps) {
        const Place at = add(s.w, s.h);
        EXPECT_EQ(at, s.at) << s.w << " x " << s.h;
        EXPECT_EQ(packer.textures()[at.sheet]->storageRows(), s.rows) << s.w << " x " << s.h;
        EXPECT_EQ(packer.textures()[at.sheet]->height(), 2048);
    }
}

// Pictures packed before the storage grows keep their pixels; the rows below stay clear.
TEST_F(TexPackerTest, GrowingKeepsThePicturesPackedBefore) {
    ImageData first = solidImage(30, 20, 10, 20, 30);
    first.data[5 * 4] = 250; // a pixel that differs, to catch a shifted copy
    auto [tex, q] = packer.add(first);
    ASSERT_EQ(tex->storageRows(), 256);
    packer.add(solidImage(2048, 700, 90, 80, 70));
    ASSERT_EQ(tex->storageRows(), 1024);
    std::vector<uint8_t> expected(std::size_t(2048) * 2048 * 4, 0);
    for (int y = 0; y < first.height; ++y)
        std::copy_n(first.pixel(0, y), first.width * 4, &expected[std::size_t(y) * 2048 * 4]);
    for (int y = 20; y < 720; ++y)
        for (int x = 0; x < 2048; ++x)
            std::copy_n(std::begin({90, 80, 70, 255}), 4,
                        &expected[(std::size_t(y) * 2048 + x) * 4]);
    const auto px = readTexture(gfx.ctx(), *tex);
    ASSERT_EQ(px.size(), expected.size());
    EXPECT_TRUE(px == expected);
    EXPECT_EQ(px[5 * 4], 250);
}

} // namespace
} // namespace mogu::test
