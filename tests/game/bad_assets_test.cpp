/*
 * Runs the whole game with one asset damaged at a time and checks that only that asset fails. Each
 * case names a file, a function that produces its damaged bytes and the error line expected on
 * stderr. The fixture hands those bytes to the platform before the game boots; the test then goes
 * through the menu into battle and plays for a while. Afterwards it inspects the error output, the
 * objects on screen and the asset store.
 */
#include "game/charm_table.h"
#include "game/game_fixture.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using namespace mogu;
using namespace mogu::test;

namespace {

using Bytes = std::vector<uint8_t>;

// A file that cannot be opened gives empty bytes, which the fixture's setup turns into a failure.
Bytes readAssetFile(const std::string& name) {
    std::ifstream in(std::string(MOGU_SOURCE_DIR "/assets/") + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The minimum matters because resize would otherwise pad a shorter file with zeros instead of
// leaving it alone.
Bytes truncated(Bytes b, size_t keep) {
    b.resize(std::min(keep, b.size()));
    return b;
}

// Flips one byte inside the first IDAT chunk's data, so its CRC no longer matches.
Bytes corruptIdat(Bytes b) {
    const char tag[] = "IDAT";
    auto at = std::search(b.begin(), b.end(), tag, tag + 4);
    // Needs the four tag bytes and eight more, so the write below stays in range. Empty bytes mean
    // no usable chunk was found, and setup fails on them.
    if (at == b.end() || b.end() - at < 12) return {};
    // Offset 6 is the third data byte, past the four of the tag. The stored CRC is left as it was.
    at[6] ^= 0x5a;
    return b;
}

// The CRC-32 that PNG chunks carry, computed bit by bit without a table.
uint32_t crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xffffffff;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // The mask is all ones when the low bit is set and zero otherwise, so the polynomial is
        // mixed in only for a set bit.
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xedb88320 & (0u - (c & 1)));
    }
    return ~c;
}

// Most significant byte first, as PNG stores its integers: 100000 is 0x000186a0 and goes out as 00
// 01 86 a0.
void putU32(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(static_cast<uint8_t>(v >> s));
}

// A well-formed PNG start claiming a picture far larger than its few bytes of data.
Bytes hugePngHeader() {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    auto chunk = [&b](const char* type, Bytes data) {
        // The length counts the data alone, while the CRC covers the type and the data, hence the
        // start taken after the length is written.
        putU32(b, static_cast<uint32_t>(data.size()));
        const size_t start = b.size();
        b.insert(b.end(), type, type + 4);
        b.insert(b.end(), data.begin(), data.end());
        putU32(b, crc32(&b[start], b.size() - start));
    };
    // Thirteen bytes: width, height, then five single-byte fields starting with the bit depth and
    // colour type.
    Bytes ihdr;
    putU32(ihdr, 100000);
    putU32(ihdr, 100000);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", ihdr);
    chunk("IDAT", {0x78, 0x9c, 0x03, 0x00});
    return b;
}

Bytes garbage(size_t n) {
    // The fixed seed gives the same bytes on every run, so the expected error line stays stable.
    std::mt19937 rng(7);
    Bytes b(n);
    for (auto& v : b)
        v = static_cast<uint8_t>(rng());
    return b;
}

enum class Kind { Sprite, Sound, Font };

struct BadAsset {
    const char* name;
    const char* url; // as the catalogue asks for it
    const char* id;  // the registry id
    Kind kind;
    // A function rather than the bytes themselves, so that asset files are read when a case runs
    // and not while the table is initialized.
    Bytes (*damage)();
    const char* line; // the stderr line the failure leaves
};

// Found by GoogleTest when it prints the parameter, so reports show the case's name instead of a
// raw dump of the struct.
void PrintTo(const BadAsset& c, std::ostream* os) {
    *os << c.name;
}

// The url and the id must point at the same asset: the url selects what is replaced, the id what
// is expected to fail. A wrong id would have the damaged asset checked among the loaded ones.
const BadAsset kCases[] = {
    {"TruncatedSpriteSheet", "./assets/moguSpriteSheet.png", "mogu", Kind::Sprite,
     [] { return truncated(readAssetFile("moguSpriteSheet.png"), 20000); },
     R"(Unhandled error: Failed to load image from "./assets/moguSpriteSheet.png")"},
    {"CharmWithBadIdatCrc", "./assets/charmH.PNG", "charm07", Kind::Sprite,
     [] { return corruptIdat(readAssetFile("charmH.PNG")); },
     R"(Unhandled error: Failed to load image from "./assets/charmH.PNG")"},
    {"GarbageUnderPngName", "./assets/charmF.PNG", "charm05", Kind::Sprite,
     [] { return garbage(900); },
     R"(Unhandled error: Failed to load image from "./assets/charmF.PNG")"},
    {"PngHeaderClaimingHugeSize", "./assets/charmJ.PNG", "charm09", Kind::Sprite, hugePngHeader,
     "Unhandled error: Texture size (100000 x 100000) exceeds limit (2048 x 2048)"},
    {"TruncatedMp3", "./assets/failed.mp3", "failed", Kind::Sound,
     [] { return truncated(readAssetFile("failed.mp3"), 150); },
     "Unhandled error: Unable to decode audio data: no MPEG audio frames found"},
    {"GarbageMp3", "./assets/hit.mp3", "hit", Kind::Sound, [] { return garbage(6000); },
     "Unhandled error: Unable to decode audio data: no MPEG audio frames found"},
    {"TruncatedFont", "./assets/Silver.ttf", "silverFont", Kind::Font,
     [] { return truncated(readAssetFile("Silver.ttf"), 9000); },
     R"(Unhandled error: Failed to load font from "./assets/Silver.ttf": )"
     R"(Truncated font: table 'glyf' ends past the data)"},
    {"GarbageFont", "./assets/Silver.ttf", "silverFont", Kind::Font, [] { return garbage(18000); },
     R"(Unhandled error: Failed to load font from "./assets/Silver.ttf": unknown file format)"},
};

class BadAssets : public GameFixture, public ::testing::WithParamInterface<BadAsset> {
  protected:
    void SetUp() override {
        const Bytes bytes = GetParam().damage();
        ASSERT_FALSE(bytes.empty());
        // Has to precede the base setup, which starts the game; later on, the original file could
        // already have been requested. A fatal failure above returns early, and GoogleTest then
        // skips the test body.
        platform.serveInstead(GetParam().url, bytes);
        GameFixture::SetUp();
    }

    std::vector<std::string> unhandledLines() {
        std::vector<std::string> out;
        for (const std::string& l : platform.stderrLines())
            if (l.starts_with("Unhandled error")) out.push_back(l);
        return out;
    }

    // Every registered asset but the damaged one settled with data.
    template <class T> void expectOthersLoaded(const AssetBucket<T>& bucket) {
        for (const auto& [id, asset] : bucket.entries()) {
            if (id == GetParam().id) continue;
            EXPECT_TRUE(asset->loaded() && asset->data()) << id;
        }
    }
    // A failed asset still counts as loaded, meaning finished: it has an error and no data. That
    // is what lets the load screen end.
    template <class T> void expectFailed(const AssetPtr<T>& asset) {
        ASSERT_TRUE(asset);
        EXPECT_TRUE(asset->loaded());
        EXPECT_FALSE(asset->data());
        EXPECT_TRUE(asset->error());
    }

    // Casts the first charm of each tag still castable, lets the monster attack and deals a
    // new hand, drawing and mixing sound all along.
    void playAWhile() {
        for (const char* tag : {"charm06", "charm00", "charm03", "charm02", "charm01"}) {
            auto charms = k().get(tag);
            ASSERT_FALSE(charms.empty()) << tag;
            // Compared with the message after the cast, so two neighbouring tags in the list must
            // lead to different messages.
            const std::string before = message();
            dragCharm(charms.front(), kArenaCentre);
            EXPECT_NE(message(), before) << tag;
            platform.pullAudio(2048);
        }
        // Six seconds at 60 frames each. Every eighth frame pulls 735 * 8 = 5880 units of audio at
        // once, keeping the average at 735 a frame.
        for (int i = 0; i < 6 * 60; ++i) {
            frame();
            if (i % 8 == 0) platform.pullAudio(735 * 8);
        }
        platform.keyDown(" ");
        frame();
        platform.keyUp(" ");
        frames(30);
        platform.pullAudio(4096);
    }
};

TEST_P(BadAssets, FailOnlyThemselvesAndTheGamePlaysOn) {
    const BadAsset& c = GetParam();
    toMenu();
    ASSERT_FALSE(k().get("logo").empty()) << "the load screen never ended";
    // Full progress although one asset failed.
    EXPECT_EQ(k().loadProgress(), 1);
    toBattle();
    ASSERT_EQ(k().get("charm").size(), 48u);
    playAWhile();
    EXPECT_FALSE(k().hasError()) << platform.stderrLines().back();

    const auto lines = unhandledLines();
    // Exactly one line: a failure reported again by later casts or draws would add more. The
    // message guards against an empty list, where back() has nothing to return.
    ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "" : lines.back());
    EXPECT_EQ(lines[0], c.line);

    // Whatever shows a missing picture stays invisible and without size.
    int pictureless = 0;
    for (const GameObjPtr& o : k().get()) {
        auto* s = o->c<SpriteComp>("sprite");
        // Leaves only sprite components whose picture has no data.
        if (!s || s->data()) continue;
        ++pictureless;
        EXPECT_EQ(s->width, 0);
        EXPECT_EQ(s->height, 0);
    }
    // Checked both ways: a damaged sprite must leave at least one such object on screen, and a
    // damaged sound or font none.
    EXPECT_EQ(pictureless > 0, c.kind == Kind::Sprite);

    AssetStore& store = k().assets();
    switch (c.kind) {
    case Kind::Sprite:
        expectFailed(store.getSprite(c.id));
        break;
    case Kind::Sound:
        expectFailed(store.getSound(c.id));
        break;
    case Kind::Font: {
        expectFailed(store.getFont(c.id));
        // The text object itself must still exist; only its layout is without characters.
        GameObjPtr line = objAt({20, 320}, "text");
        ASSERT_TRUE(line);
        EXPECT_TRUE(line->c<TextComp>("text")->layout().chars.empty());
        break;
    }
    }
    // All three registries are checked in each case, since damage to one kind must not spill into
    // another.
    expectOthersLoaded(store.sprites);
    expectOthersLoaded(store.sounds);
    expectOthersLoaded(store.fonts);
}

// The case name becomes part of the test name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Damaged, BadAssets, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
