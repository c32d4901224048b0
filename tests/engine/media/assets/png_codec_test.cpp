/*
 * Checks decodePng() and PngRowReader on PNG files built in memory. The tests fill a RawPicture
 * with samples and have writePng() encode it through libpng, so the decoder is not judged by an
 * encoder of its own. The RGBA that comes back is held against known colours, against the same
 * picture stored at 8 bits or, for the row reader, against the whole decoding. samples16()
 * supplies the samples where rounding or row order matters.
 */
#include "engine/media/assets/png_codec.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <png.h>
#include <string>
#include <vector>

namespace mogu::test {
namespace {

// A picture as a PNG stores it: samples per pixel in the colour type's order.
struct RawPicture {
    int width = 0, height = 0;
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    // One entry per sample whatever the bit depth, row after row without padding, so it must hold
    // width * height * channelsOf(colorType) values. For a palette picture the entries are palette
    // indices.
    std::vector<unsigned> samples{};
    std::vector<png_color> palette{};
    std::vector<png_byte> paletteAlpha{};
    // A grey or RGB colour key made transparent by tRNS.
    std::optional<png_color_16> colorKey{};
    // gAMA chunk, when the file is tagged.
    std::optional<double> gamma{};
};

// Write callback for libpng: the io pointer is the vector given to png_set_write_fn(), and each
// call appends the next piece of the file to it.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Samples stored per pixel, which for a palette picture is the single index and not the colour it
// stands for. RGBA falls to the default.
int channelsOf(int colorType) {
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    default:
        return 4;
    }
}

// Written with libpng's own writer, so the files are what other tools make.
std::vector<uint8_t> writePng(const RawPicture& p) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, where setjmp then returns non-zero.
    // The test is marked as failed and the caller gets an empty file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write the test picture";
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, p.width, p.height, p.bitDepth, p.colorType,
                 p.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!p.palette.empty())
        png_set_PLTE(png, info, p.palette.data(), static_cast<int>(p.palette.size()));
    if (!p.paletteAlpha.empty())
        png_set_tRNS(png, info, p.paletteAlpha.data(), static_cast<int>(p.paletteAlpha.size()),
                     nullptr);
    if (p.colorKey) {
        png_color_16 key = *p.colorKey;
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    if (p.gamma) png_set_gAMA(png, info, *p.gamma);
    // Writes the chunks that come ahead of the image data, so the palette, transparency and gamma
    // have to be set before this call.
    png_write_info(png, info);

    // Rows packed at the bit depth, big-endian for 16 bits.
    const int perRow = p.width * channelsOf(p.colorType);
    // Rounded up to whole bytes, since every row starts on a byte of its own: three 4-bit samples
    // are 12 bits and take (12 + 7) / 8 = 2 bytes.
    const std::size_t rowBytes = (std::size_t(perRow) * p.bitDepth + 7) / 8;
    std::vector<std::vector<png_byte>> rows(p.height, std::vector<png_byte>(rowBytes));
    for (int y = 0; y < p.height; ++y) {
        for (int i = 0; i < perRow; ++i) {
            const unsigned v = p.samples[std::size_t(y) * perRow + i];
            png_byte* row = rows[y].data();
            if (p.bitDepth == 16) {
                row[2 * i] = png_byte(v >> 8);
                row[2 * i + 1] = png_byte(v & 0xff);
            } else if (p.bitDepth == 8) {
                row[i] = png_byte(v);
            } else {
                const int bit = i * p.bitDepth;
                // The leftmost sample goes into the highest bits. At 2 bits, samples 0, 1, 2, 3
                // are shifted by 6, 4, 2, 0 and give 0x1B. The OR needs rows that start zeroed and
                // samples that fit the bit depth, or neighbours would mix.
                row[bit / 8] |= png_byte(v << (8 - p.bitDepth - bit % 8));
            }
        }
    }
    std::vector<png_bytep> rowPtrs;
    for (auto& r : rows)
        rowPtrs.push_back(r.data());
    // Takes complete rows even for an interlaced picture, because libpng picks the pixels of each
    // Adam7 pass out of them itself.
    png_write_image(png, rowPtrs.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Samples spread over the whole 16-bit range, different in every row, column and channel,
// including values that sit near a rounding boundary of the 8-bit reduction.
std::vector<unsigned> samples16(int w, int h, int channels) {
    std::vector<unsigned> s;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) {
                const unsigned base =
                    (unsigned(x) * 4099u + unsigned(y) * 7919u + unsigned(c) * 21011u) % 256u;
                // 257 * base is exact; the offset pushes it towards the next value or not.
                const int offset = int((x + 3 * y + c) % 5) * 64 - 128;
                // The offset is one of -128, -64, 0, 64 and 128, less than half of 257, so
                // rounding v / 257 always gives base back. Dropping the low byte does not: base 10
                // with -128 is 2442, which rounds to 10 but has the high byte 9. The clamp keeps
                // base 0 and base 255 inside 16 bits.
                s.push_back(unsigned(std::clamp(int(base) * 257 + offset, 0, 65535)));
            }
    return s;
}

// One parameter set; the name becomes the suffix of the test's name, so it must be unique and
// alphanumeric.
struct SixteenBitCase {
    const char* name;
    int colorType;
    bool interlaced;
};

class SixteenBitPng : public ::testing::TestWithParam<SixteenBitCase> {};

TEST_P(SixteenBitPng, DecodesLikeTheSamePictureAtEightBits) {
    const auto& tc = GetParam();
    RawPicture deep{.width = 13,
                    .height = 11,
                    .colorType = tc.colorType,
                    .bitDepth = 16,
                    .interlaced = tc.interlaced};
    const int channels = channelsOf(tc.colorType);
    deep.samples = samples16(deep.width, deep.height, channels);

    // The reference is also stored without interlacing, so the interlaced cases check that pixels
    // land in their places as well as how they are rounded.
    RawPicture flat = deep;
    flat.bitDepth = 8;
    flat.interlaced = false;
    for (auto& v : flat.samples)
        v = unsigned(std::lround(v / 257.0));

    const ImageData got = decodePng(writePng(deep));
    const ImageData want = decodePng(writePng(flat));
    ASSERT_EQ(got.width, 13);
    ASSERT_EQ(got.height, 11);
    // Equal sizes are required before the loops below index both pictures by the same coordinates.
    ASSERT_EQ(want.data.size(), got.data.size());
    // The 8-bit reference holds exactly its samples, spread to RGBA.
    for (int y = 0; y < flat.height; ++y)
        for (int x = 0; x < flat.width; ++x) {
            const unsigned* s = &flat.samples[(std::size_t(y) * flat.width + x) * channels];
            const bool grey = channels <= 2;
            const unsigned rgba[4] = {s[0], grey ? s[0] : s[1], grey ? s[0] : s[2],
                                      channels == 2   ? s[1]
                                      : channels == 4 ? s[3]
                                                      : 255};
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(want.pixel(x, y)[c], rgba[c]) << "reference at " << x << "," << y;
        }
    for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < got.width; ++x)
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(int(got.pixel(x, y)[c]), int(want.pixel(x, y)[c]))
                    << "pixel " << x << "," << y << " channel " << c;
}

// Each of the four colour types that allow 16 bits appears both plain and interlaced.
INSTANTIATE_TEST_SUITE_P(
    ColourTypes, SixteenBitPng,
    ::testing::Values(SixteenBitCase{"grey", PNG_COLOR_TYPE_GRAY, false},
                      SixteenBitCase{"greyInterlaced", PNG_COLOR_TYPE_GRAY, true},
                      SixteenBitCase{"greyAlpha", PNG_COLOR_TYPE_GRAY_ALPHA, false},
                      SixteenBitCase{"greyAlphaInterlaced", PNG_COLOR_TYPE_GRAY_ALPHA, true},
                      SixteenBitCase{"rgb", PNG_COLOR_TYPE_RGB, false},
                      SixteenBitCase{"rgbInterlaced", PNG_COLOR_TYPE_RGB, true},
                      SixteenBitCase{"rgba", PNG_COLOR_TYPE_RGBA, false},
                      SixteenBitCase{"rgbaInterlaced", PNG_COLOR_TYPE_RGBA, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The defaulted comparison lets one EXPECT_EQ check all four channels of a pixel.
struct Rgba8 {
    int r, g, b, a;
    bool operator==(const Rgba8&) const = default;
};

Rgba8 at(const ImageData& img, int x, int y) {
    const uint8_t* p = img.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

TEST(PngCodec, PaletteWithTransparencyEntries) {
    RawPicture p{.width = 3,
                 .height = 2,
                 .colorType = PNG_COLOR_TYPE_PALETTE,
                 .bitDepth = 4,
                 .interlaced = true};
    p.palette = {{200, 10, 20}, {0, 90, 255}, {7, 7, 7}};
    p.paletteAlpha = {0, 128}; // the third entry has none: opaque
    // Palette indices for the rows 0 1 2 and 2 1 0. The second row mirrors the first, so swapped
    // rows would show.
    p.samples = {0, 1, 2, 2, 1, 0};
    const ImageData img = decodePng(writePng(p));
    EXPECT_EQ(at(img, 0, 0), (Rgba8{200, 10, 20, 0}));
    EXPECT_EQ(at(img, 1, 0), (Rgba8{0, 90, 255, 128}));
    EXPECT_EQ(at(img, 2, 0), (Rgba8{7, 7, 7, 255}));
    EXPECT_EQ(at(img, 0, 1), (Rgba8{7, 7, 7, 255}));
    EXPECT_EQ(at(img, 2, 1), (Rgba8{200, 10, 20, 0}));
}

TEST(PngCodec, SmallGreysAndColourKeysExpandToRgba) {
    RawPicture grey{.width = 4, .height = 1, .colorType = PNG_COLOR_TYPE_GRAY, .bitDepth = 2};
    grey.samples = {0, 1, 2, 3};
    // The last field is the grey key, given at the file's own depth: it matches the stored sample
    // 2, which decodes to 2 * 85 = 170 with alpha 0.
    grey.colorKey = png_color_16{0, 0, 0, 0, 2};
    const ImageData g = decodePng(writePng(grey));
    EXPECT_EQ(at(g, 0, 0), (Rgba8{0, 0, 0, 255}));
    EXPECT_EQ(at(g, 1, 0), (Rgba8{85, 85, 85, 255}));
    EXPECT_EQ(at(g, 2, 0), (Rgba8{170, 170, 170, 0}));
    EXPECT_EQ(at(g, 3, 0), (Rgba8{255, 255, 255, 255}));

    RawPicture rgb{.width = 2, .height = 1, .colorType = PNG_COLOR_TYPE_RGB, .bitDepth = 8};
    rgb.samples = {10, 20, 30, 40, 50, 60};
    // Fields two to four are red, green and blue, so the key matches only the second pixel.
    rgb.colorKey = png_color_16{0, 40, 50, 60, 0};
    const ImageData c = decodePng(writePng(rgb));
    EXPECT_EQ(at(c, 0, 0), (Rgba8{10, 20, 30, 255}));
    EXPECT_EQ(at(c, 1, 0), (Rgba8{40, 50, 60, 0}));
}

TEST(PngCodec, GammaTaggedPicturesAreBroughtToSrgb) {
    // Tagged as linear light: mid grey in linear light is brighter on an sRGB (2.2) display;
    // alpha is not touched.
    RawPicture p{.width = 1, .height = 1, .colorType = PNG_COLOR_TYPE_GRAY_ALPHA, .bitDepth = 8};
    p.samples = {128, 100};
    p.gamma = 1.0;
    const ImageData img = decodePng(writePng(p));
    // About 186 for the stored 128; the tolerance of 1 leaves room for how the gamma conversion
    // rounds.
    EXPECT_NEAR(img.pixel(0, 0)[0], std::pow(128 / 255.0, 1 / 2.2) * 255, 1);
    EXPECT_EQ(img.pixel(0, 0)[3], 100);
    p.gamma.reset();
    EXPECT_EQ(at(decodePng(writePng(p)), 0, 0), (Rgba8{128, 128, 128, 100}));
}

TEST(PngCodec, DamagedFilesFailWithAMessage) {
    RawPicture p{.width = 8, .height = 8, .colorType = PNG_COLOR_TYPE_RGB, .bitDepth = 16};
    p.samples = samples16(8, 8, 3);
    std::vector<uint8_t> bytes = writePng(p);
    // Half a file still begins with a valid signature, so decoding starts and then runs out of
    // data, while the three junk bytes below are no PNG from the start.
    bytes.resize(bytes.size() / 2);
    EXPECT_THROW(decodePng(bytes), std::runtime_error);
    const std::vector<uint8_t> junk = {1, 2, 3};
    EXPECT_THROW(decodePng(junk), std::runtime_error);
}

// Rows read in uneven bands come out as the whole decoding has them; interlaced files, whose
// rows arrive in passes over the whole picture, are refused.
TEST(PngCodec, RowReaderGivesTheWholeDecodingBandByBand) {
    for (int colorType : {PNG_COLOR_TYPE_RGB_ALPHA, PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_RGB})
        for (int bitDepth : {8, 16}) {
            RawPicture p{.width = 13, .height = 11, .colorType = colorType, .bitDepth = bitDepth};
            p.samples = samples16(p.width, p.height, channelsOf(colorType));
            // Keeps the high byte, so that every sample fits the 8-bit file.
            if (bitDepth == 8)
                for (auto& v : p.samples)
                    v >>= 8;
            const std::vector<uint8_t> file = writePng(p);
            const ImageData whole = decodePng(file);
            PngRowReader reader(file);
            ASSERT_EQ(reader.width(), 13);
            ASSERT_EQ(reader.height(), 11);
            std::vector<uint8_t> rows(whole.data.size());
            int y = 0;
            // The bands add up to the height, 1 + 4 + 6 = 11, so the extra row asked for
            // afterwards lies past the end and must throw.
            for (int band : {1, 4, 6}) {
                reader.readRows(rows.data() + std::size_t(y) * 13 * 4, band);
                y += band;
            }
            EXPECT_EQ(rows, whole.data) << colorType << " at " << bitDepth << " bits";
            EXPECT_THROW(reader.readRows(rows.data(), 1), std::runtime_error);
        }
    // Colour type and depth stay at the plain RGB, 8-bit defaults, which leaves interlacing as the
    // reason for the refusal. It comes from the constructor, before any row is read.
    RawPicture interlaced{.width = 4, .height = 4, .interlaced = true};
    interlaced.samples.assign(4 * 4 * 3, 7);
    EXPECT_THROW(PngRowReader{writePng(interlaced)}, std::runtime_error);
}

} // namespace
} // namespace mogu::test
