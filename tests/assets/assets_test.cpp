// Checks every shipped asset file for the kind, size and format the game
// relies on: pictures as 8-bit RGBA PNG at their layout sizes, sounds that
// decode at 44.1 kHz with the expected channel count, a font with every
// printable ASCII glyph, and the raw window icon.

#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <mpg123.h>
#include <png.h>
#include <string>
#include <vector>

namespace {

std::string sourcePath(const std::string& rel) {
    return std::string(MOGU_SOURCE_DIR) + "/" + rel;
}

// A file that cannot be opened gives an empty vector, not an error, so callers assert that the
// result is not empty. Binary mode keeps newline translation from altering the bytes.
std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// A failed read leaves ok false and the numbers zero. Pixels can be empty even when ok is true, so
// tests that index them check pixels instead of ok.
struct PngInfo {
    bool ok = false;
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    std::vector<unsigned char> pixels; // RGBA rows, only when decoded
};

// Fills in size and format for whatever PNG it can open, but decodes pixels only for 8-bit RGBA.
// Another format still comes back with ok set, so a test can report the wrong format rather than a
// missing file.
PngInfo readPng(const std::string& path) {
    PngInfo info;
    // Closed on every way out, the decoder's error jump included.
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    FILE* f = file.get();
    if (!f) return info;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pi = png_create_info_struct(png);
    // libpng reports errors by jumping back here. A fresh PngInfo is returned so that a header
    // read before the failure does not pass for a result.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &pi, nullptr);
        return PngInfo{};
    }
    png_init_io(png, f);
    png_read_info(png, pi);
    info.width = png_get_image_width(png, pi);
    info.height = png_get_image_height(png, pi);
    info.bitDepth = png_get_bit_depth(png, pi);
    info.colorType = png_get_color_type(png, pi);
    if (info.bitDepth == 8 && info.colorType == PNG_COLOR_TYPE_RGBA) {
        // Widened to size_t before multiplying, so the product is not computed in 32 bits. The
        // monster sheet takes 1770 * 888 * 4 = 6287040 bytes.
        info.pixels.resize(size_t(info.width) * info.height * 4);
        // libpng wants one pointer per row. They all point into the single pixel buffer, which
        // leaves the rows packed without gaps, as alphaAt expects.
        std::vector<png_bytep> rows(info.height);
        for (png_uint_32 y = 0; y < info.height; ++y)
            rows[y] = &info.pixels[size_t(y) * info.width * 4];
        png_read_image(png, rows.data());
    }
    png_destroy_read_struct(&png, &pi, nullptr);
    info.ok = true;
    return info;
}

struct PictureCase {
    const char* file;
    unsigned width, height;
};

// The spelling of each extension matters on case-sensitive file systems. The monster sheet is 5
// columns of 354 by 3 rows of 296, and 384 is twelve card widths of 32.
const PictureCase kPictures[] = {
    {"textBox.png", 354, 56},    {"charmA.PNG", 32, 64},     {"charmB.PNG", 32, 64},
    {"charmC.PNG", 32, 64},      {"charmD.PNG", 32, 64},     {"charmE.PNG", 32, 64},
    {"charmF.PNG", 32, 64},      {"charmG.PNG", 32, 64},     {"charmH.PNG", 32, 64},
    {"charmI.PNG", 32, 64},      {"charmJ.PNG", 32, 64},     {"charmK.PNG", 32, 64},
    {"charmL.PNG", 32, 64},      {"bg.png", 354, 296},       {"uimogu.png", 600, 600},
    {"black.png", 600, 600},     {"gameover.png", 600, 600}, {"player.png", 73, 84},
    {"logo.png", 505, 96},       {"button.png", 219, 45},    {"baseBG.png", 600, 600},
    {"tamvelk.png", 600, 600},   {"menu.png", 600, 600},     {"moguSpriteSheet.png", 1770, 888},
    {"charmSheet.png", 384, 64}, {"win.png", 600, 600},
};

class PictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureTest, IsRgba8PngOfLayoutSize) {
    const PictureCase& c = GetParam();
    PngInfo info = readPng(sourcePath(std::string("assets/") + c.file));
    ASSERT_TRUE(info.ok) << c.file << " is missing or not a PNG";
    EXPECT_EQ(info.width, c.width) << c.file;
    EXPECT_EQ(info.height, c.height) << c.file;
    EXPECT_EQ(info.bitDepth, 8) << c.file;
    EXPECT_EQ(info.colorType, PNG_COLOR_TYPE_RGBA) << c.file;
}

INSTANTIATE_TEST_SUITE_P(Assets, PictureTest, ::testing::ValuesIn(kPictures),
                         [](const ::testing::TestParamInfo<PictureCase>& p) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so charmA.PNG becomes charmA_PNG.
                             std::string n = p.param.file;
                             for (char& ch : n)
                                 if (ch == '.') ch = '_';
                             return n;
                         });

// Alpha is the last of a pixel's four bytes: in a picture 354 wide, (1, 2) is at (2 * 354 + 1) * 4
// + 3 = 2839. Nothing is range-checked, so x and y must lie inside a decoded picture.
unsigned alphaAt(const PngInfo& p, unsigned x, unsigned y) {
    return p.pixels[(size_t(y) * p.width + x) * 4 + 3];
}

// Frames 0..11 of the monster sheet carry the monster; 12..14 stay empty.
TEST(AssetPictures, MonsterSheetHasTwelveDrawnFramesAndThreeEmpty) {
    PngInfo sheet = readPng(sourcePath("assets/moguSpriteSheet.png"));
    ASSERT_FALSE(sheet.pixels.empty());
    for (int frame = 0; frame < 15; ++frame) {
        // Frames run left to right, then down: frame 7 is column 2, row 1, so it starts at (708,
        // 296).
        unsigned x0 = (frame % 5) * 354, y0 = (frame / 5) * 296;
        // Counts every pixel that is not fully transparent, faint ones included.
        size_t opaque = 0;
        for (unsigned y = y0; y < y0 + 296; ++y)
            for (unsigned x = x0; x < x0 + 354; ++x)
                opaque += alphaAt(sheet, x, y) > 0;
        // A drawn frame must cover more than an eighth of its cell, 13098 of 104784 pixels, so a
        // few stray dots do not pass.
        if (frame < 12)
            EXPECT_GT(opaque, 354u * 296u / 8) << "frame " << frame << " looks empty";
        else
            EXPECT_EQ(opaque, 0u) << "frame " << frame << " must be empty";
    }
}

// The shadow overlay lies over the tray, so it must leave the tray clear.
TEST(AssetPictures, ShadowOverlayIsClearOverTheTray) {
    PngInfo shade = readPng(sourcePath("assets/black.png"));
    ASSERT_FALSE(shade.pixels.empty());
    for (unsigned y = 374; y < 589; ++y)
        for (unsigned x = 11; x < 588; ++x)
            ASSERT_EQ(alphaAt(shade, x, y), 0u) << x << "," << y;
}

// Full-screen pictures and cards are opaque everywhere; a hole would let the
// black clear colour show through.
TEST(AssetPictures, OpaquePicturesHaveNoHoles) {
    for (const char* file : {"uimogu.png", "menu.png", "win.png", "gameover.png", "tamvelk.png",
                             "baseBG.png", "charmA.PNG", "charmL.PNG", "bg.png", "player.png"}) {
        PngInfo p = readPng(sourcePath(std::string("assets/") + file));
        ASSERT_FALSE(p.pixels.empty()) << file;
        // Counted first and checked once per file, so a bad picture gives one failure with a
        // total. Even alpha 254 counts as a hole.
        size_t holes = 0;
        for (unsigned y = 0; y < p.height; ++y)
            for (unsigned x = 0; x < p.width; ++x)
                holes += alphaAt(p, x, y) != 255;
        EXPECT_EQ(holes, 0u) << file;
    }
}

// Compares each card's decoded pixels with those of all earlier cards, 66 pairs in all, so two
// files that differ only in compression still count as repeats.
TEST(AssetPictures, TwelveCardsAreAllDifferent) {
    std::vector<std::vector<unsigned char>> seen;
    for (char letter = 'A'; letter <= 'L'; ++letter) {
        PngInfo p = readPng(sourcePath(std::string("assets/charm") + letter + ".PNG"));
        ASSERT_FALSE(p.pixels.empty()) << letter;
        for (const auto& other : seen)
            EXPECT_NE(other, p.pixels) << "card " << letter << " repeats another card";
        seen.push_back(p.pixels);
    }
}

struct SoundCase {
    const char* file;
    int channels;
};

const SoundCase kSounds[] = {
    {"bgm.mp3", 2},  {"moguHit.mp3", 1}, {"hit.mp3", 1},
    {"heal.mp3", 1}, {"recover.mp3", 1}, {"failed.mp3", 1},
};

class SoundTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundTest, DecodesAt44100WithExpectedChannels) {
    const SoundCase& c = GetParam();
    std::vector<unsigned char> bytes = readFile(sourcePath(std::string("assets/") + c.file));
    ASSERT_FALSE(bytes.empty()) << c.file;
#if MPG123_API_VERSION < 46
    mpg123_init();
#endif
    int err = MPG123_OK;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    ASSERT_NE(h, nullptr);
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Feed mode decodes from memory. The whole file goes in at once, so when the reader asks for
    // more data the sound has ended.
    ASSERT_EQ(mpg123_open_feed(h), MPG123_OK);
    ASSERT_EQ(mpg123_feed(h, bytes.data(), bytes.size()), MPG123_OK);
    long rate = 0;
    int channels = 0, encoding = 0;
    size_t frames = 0;
    double peak = 0;
    std::vector<unsigned char> buf(1 << 16);
    for (;;) {
        size_t done = 0;
        int r = mpg123_read(h, buf.data(), buf.size(), &done);
        // Arrives before the first samples and sets rate, channels and encoding, which the sample
        // code below depends on.
        if (r == MPG123_NEW_FORMAT) {
            mpg123_getformat(h, &rate, &channels, &encoding);
            continue;
        }
        // Runs before the exit check because the final read can return samples together with its
        // end status. The channel test also prevents a division by zero.
        if (channels > 0 && encoding == MPG123_ENC_SIGNED_16) {
            const short* s = reinterpret_cast<const short*>(buf.data());
            for (size_t i = 0; i < done / 2; ++i)
                peak = std::max(peak, std::abs(double(s[i])) / 32768.0);
            // Bytes to samples to frames: a full stereo buffer of 65536 bytes is 32768 samples, or
            // 16384 frames.
            frames += done / 2 / size_t(channels);
        }
        if (r != MPG123_OK) break;
    }
    mpg123_delete(h);
    EXPECT_EQ(rate, 44100) << c.file;
    EXPECT_EQ(channels, c.channels) << c.file;
    EXPECT_EQ(encoding, MPG123_ENC_SIGNED_16) << c.file;
    // At least a tenth of a second, more than 4410 frames.
    EXPECT_GT(frames, size_t(44100 / 10)) << c.file << " decodes to almost nothing";
    EXPECT_GT(peak, 0.2) << c.file << " is nearly silent";
    if (std::string(c.file) == "bgm.mp3") {
        EXPECT_GE(frames, size_t(30 * 44100)) << "music loop shorter than 30 s";
    }
}

INSTANTIATE_TEST_SUITE_P(Assets, SoundTest, ::testing::ValuesIn(kSounds),
                         [](const ::testing::TestParamInfo<SoundCase>& p) {
                             std::string n = p.param.file;
                             return n.substr(0, n.find('.'));
                         });

TEST(AssetFont, LoadsWithAGlyphForEveryPrintableCharacter) {
    std::vector<unsigned char> bytes = readFile(sourcePath("assets/Silver.ttf"));
    ASSERT_FALSE(bytes.empty());
    FT_Library lib = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    FT_Face face = nullptr;
    // FreeType does not copy the buffer, so bytes must outlive the face.
    ASSERT_EQ(FT_New_Memory_Face(lib, bytes.data(), FT_Long(bytes.size()), 0, &face), 0);
    EXPECT_STREQ(face->family_name, "Silver");
    EXPECT_TRUE(FT_IS_SCALABLE(face));
    // A width of 0 means the same as the height. Glyphs cannot be rendered before a size is set.
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 64), 0);
    auto check = [&](FT_ULong code) {
        FT_UInt index = FT_Get_Char_Index(face, code);
        EXPECT_NE(index, 0u) << "no glyph for U+" << std::hex << code;
        // Index 0 is the font's missing-glyph shape, which could pass the checks below. This
        // return, like a failed ASSERT here, leaves only the lambda, so the remaining characters
        // are still checked.
        if (!index) return;
        ASSERT_EQ(FT_Load_Glyph(face, index, FT_LOAD_RENDER), 0);
        EXPECT_GT(face->glyph->advance.x, 0) << "U+" << std::hex << code;
        // Space, no-break space and soft hyphen may be blank but must still advance.
        if (code != 0x20 && code != 0xA0 && code != 0xAD) {
            EXPECT_GT(face->glyph->bitmap.rows, 0u) << "blank glyph U+" << std::hex << code;
        }
    };
    for (FT_ULong c = 0x20; c < 0x7F; ++c)
        check(c);
    // Skips the control codes 0x7F to 0x9F and carries on through the rest of Latin-1.
    for (FT_ULong c = 0xA0; c < 0x100; ++c)
        check(c);
    // The face goes first: closing the library destroys any faces it still owns.
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
}

TEST(AssetIcons, WindowIconIsOpaque32x32Rgba) {
    std::vector<unsigned char> raw = readFile(sourcePath("shell/icons/window_icon.rgba"));
    // The raw file has no header, so its length alone confirms the dimensions: 4096 bytes.
    ASSERT_EQ(raw.size(), 32u * 32u * 4u);
    for (size_t i = 3; i < raw.size(); i += 4)
        ASSERT_EQ(raw[i], 255) << "pixel " << i / 4;
    // Same picture as the 32-pixel PNG of the icon group.
    PngInfo png = readPng(sourcePath("shell/icons/icon_32.png"));
    ASSERT_FALSE(png.pixels.empty());
    // Holds only while both store rows top to bottom in RGBA order; changing one icon means
    // regenerating the other.
    EXPECT_EQ(png.pixels, raw);
}

TEST(AssetIcons, IconGroupPngsHaveTheirSizes) {
    for (unsigned size : {16u, 24u, 32u, 48u, 64u, 256u}) {
        PngInfo p = readPng(sourcePath("shell/icons/icon_" + std::to_string(size) + ".png"));
        // Stops here because a failed read leaves zeros, which would only add misleading size
        // failures.
        ASSERT_TRUE(p.ok) << size;
        EXPECT_EQ(p.width, size);
        EXPECT_EQ(p.height, size);
        EXPECT_EQ(p.colorType, PNG_COLOR_TYPE_RGBA);
    }
}

} // namespace
