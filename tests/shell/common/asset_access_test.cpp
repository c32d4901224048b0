#include "game/game_fixture.h"
#include "shell/common/asset_access.h"
#include "shell/common/asset_table.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace mogu {
namespace {

// Allocations the decoder may not have: those of at least `refuseFrom` bytes while it
// decompresses `starving`.
std::atomic<const char*> starving{""};
std::atomic<std::size_t> refuseFrom{0};

bool gate(std::string_view key, std::size_t bytes) {
    return key != starving.load() || bytes < refuseFrom.load();
}

// Runs the decoder short of memory for one row, for as long as it lives.
struct OutOfMemoryFor {
    OutOfMemoryFor(const char* key, std::size_t from) {
        starving = key;
        refuseFrom = from;
        setDecoderAllocGate(gate);
    }
    ~OutOfMemoryFor() { setDecoderAllocGate(nullptr); }
};

struct Starved {
    const char* name;
    std::size_t refuseFrom;
};

void PrintTo(const Starved& c, std::ostream* os) {
    *os << c.name;
}

class AssetAccessOutOfMemory : public ::testing::TestWithParam<Starved> {};

// The decoder's own state cannot be made, or its window cannot be, half-way into the row.
INSTANTIATE_TEST_SUITE_P(, AssetAccessOutOfMemory,
                         ::testing::Values(Starved{"EveryAllocation", 0},
                                           Starved{"LargeAllocations", 1 << 16}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(AssetAccessOutOfMemory, FailsThatRequestSayingSoAndServesAgainWithMemory) {
    std::vector<std::string> lines;
    auto log = [&](std::string_view line) { lines.emplace_back(line); };
    {
        OutOfMemoryFor starved("/assets/moguSpriteSheet.png", GetParam().refuseFrom);
        EXPECT_FALSE(fetchEmbedded("./assets/moguSpriteSheet.png", log));
        EXPECT_EQ(lines, std::vector<std::string>{"asset table: out of memory while "
                                                  "decompressing /assets/moguSpriteSheet.png"});
        // Other rows still decompress meanwhile.
        EXPECT_TRUE(fetchEmbedded("/assets/bg.png", log));
        EXPECT_EQ(lines.size(), 1u);
    }
    const auto sheet = fetchEmbedded("./assets/moguSpriteSheet.png", log);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->size(), readAsset("/assets/moguSpriteSheet.png")->size());
    EXPECT_EQ(lines.size(), 1u);
}

class GameOutOfMemory : public test::GameFixture {};

TEST_F(GameOutOfMemory, AnAssetShortOfMemoryFailsAloneAndTheGameGoesOn) {
    OutOfMemoryFor starved("/assets/moguSpriteSheet.png", 0);
    frame(); // the first frame's switch to the splash clears earlier handlers
    bool loaded = false;
    k().onLoad([&] { loaded = true; });
    toMenu();
    EXPECT_TRUE(loaded);
    EXPECT_FALSE(k().hasError());
    EXPECT_FALSE(k().get("logo").empty());
    const auto& lines = platform.stderrLines();
    auto count = [&](const std::string& line) {
        return std::count(lines.begin(), lines.end(), line);
    };
    EXPECT_EQ(count("asset table: out of memory while decompressing /assets/moguSpriteSheet.png"),
              1);
    EXPECT_EQ(count(R"(Unhandled error: Failed to load image from "./assets/moguSpriteSheet.png")"),
              1);
    EXPECT_EQ(lines.size(), 2u) << lines.back();
}

} // namespace
} // namespace mogu
