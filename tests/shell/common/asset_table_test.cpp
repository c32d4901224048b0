/*
 * Compares the embedded asset table with the asset folder in the source tree. The folder walk
 * gives the expected keys, the table must hold exactly those with the same bytes, and the index
 * must map each key to its own row and refuse strings that only resemble one. The embedded
 * monospace font is checked against the system's copy.
 */
#include "shell/common/asset_table.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace mogu {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened records a failure but does not stop the test; the result is then
// empty.
std::vector<std::uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The files the build packs: everything under assets/ but dot files.
std::vector<std::string> sourceKeys() {
    std::vector<std::string> keys;
    const fs::path root = fs::path(MOGU_SOURCE_DIR) / "assets";
    // Without the folder the list is empty, and the table is then expected to be empty too.
    if (!fs::exists(root)) return keys;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::string rel = fs::relative(entry.path(), root).generic_string();
        // The first test catches a dot name at the top, the second one deeper down, such as
        // "sub/.cache/x".
        if (rel.starts_with('.') || rel.find("/.") != std::string::npos) continue;
        keys.push_back("/assets/" + rel);
    }
    return keys;
}

TEST(AssetTable, HoldsEveryFileOfTheAssetFolderByteForByte) {
    const auto tableKeys = assetTableKeys();
    const auto expected = sourceKeys();
    // Compared as sets, because a directory walk has no fixed order.
    EXPECT_EQ(std::set<std::string>(tableKeys.begin(), tableKeys.end()),
              std::set<std::string>(expected.begin(), expected.end()));
    for (const std::string& key : expected) {
        auto stored = readAsset(key);
        ASSERT_TRUE(stored) << key;
        // The leading "/" must go: joining an absolute path would replace the source directory
        // instead of extending it.
        EXPECT_TRUE(*stored == readFile(fs::path(MOGU_SOURCE_DIR) / key.substr(1))) << key;
    }
}

TEST(AssetTable, IndexFindsEveryKeyInItsStoredRow) {
    const auto keys = assetTableKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        auto row = findAssetRow(keys[i]);
        ASSERT_TRUE(row) << keys[i];
        EXPECT_EQ(*row, i) << keys[i];
    }
}

TEST(AssetTable, IndexRejectsNearMisses) {
    const auto keys = assetTableKeys();
    const std::set<std::string_view> keySet(keys.begin(), keys.end());
    std::vector<std::string> misses = {"", "/", "/assets", "/assets/", "assets/"};
    for (std::string_view key : keys) {
        std::string k(key);
        misses.push_back(k.substr(1));               // no leading "/"
        misses.push_back(k + " ");                   // one more
        misses.push_back(k.substr(0, k.size() - 1)); // one less
        misses.push_back("/" + k);
        std::string flipped = k;
        // Flipping the lowest bit keeps the length and changes one character, so "g" becomes "f".
        flipped.back() = static_cast<char>(flipped.back() ^ 1);
        misses.push_back(flipped);
        std::string upper = k, lower = k;
        std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        misses.push_back(upper);
        misses.push_back(lower);
    }
    for (const std::string& miss : misses) {
        // A variant can be a real key, as when lower-casing a name that is already lower case.
        if (keySet.count(miss)) continue;
        EXPECT_FALSE(findAssetRow(miss)) << miss;
        EXPECT_FALSE(readAsset(miss)) << miss;
    }
}

TEST(AssetTable, MonospaceFontIsDejaVuSansMonoDecodedOnce) {
    auto first = monospaceFontBytes();
    auto expected = readFile("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
    ASSERT_EQ(first.size(), expected.size());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), expected.begin()));
    // The same address shows that the second call hands out the first call's buffer.
    EXPECT_EQ(monospaceFontBytes().data(), first.data());
}

} // namespace
} // namespace mogu
