/*
 * Follows a request from its URL to the bytes served. A URL is first reduced to a path, the path
 * is normalised into a table key, and the key either finds a row, served with its content type, or
 * misses and logs one line. The first two tests pin each reduction alone; the rest send whole
 * requests and compare the answers with the source files and the table.
 */
#include "shell/common/asset_table.h"
#include "shell/common/request_rules.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace mogu {
namespace {

// One answer together with the log lines written while it was made.
struct Request {
    Served served;
    std::vector<std::string> lines;
};

Request request(std::string_view url) {
    Request r;
    // Each line is copied, as a view need not outlive the callback.
    r.served = serveRequest(url, [&](std::string_view line) { r.lines.emplace_back(line); });
    return r;
}

// Drops the key's leading "/", which would otherwise make the join ignore the source directory.
std::vector<std::uint8_t> sourceFile(std::string_view key) {
    std::ifstream in(std::filesystem::path(MOGU_SOURCE_DIR) / key.substr(1), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RequestRules, PathOfUrl) {
    struct Case {
        std::string_view url;
        std::string_view path;
    };
    // The query and fragment are cut, the scheme and host match in any case, and escapes are
    // decoded: "/%61ssets%2Fbgm.mp3" becomes "assets/bgm.mp3". Malformed escapes such as "%zz"
    // stay as text. Another host, or one that merely starts with "localhost", gives "index.html",
    // as an empty path does. Bytes that are not UTF-8 become replacement characters, one for a
    // sequence cut short and one for each byte that cannot belong to a sequence.
    const Case cases[] = {
        {"/assets/bgm.mp3", "assets/bgm.mp3"},
        {"./assets/bgm.mp3", "assets/bgm.mp3"},
        {"assets/bgm.mp3", "assets/bgm.mp3"},
        {"mogu://localhost/assets/bgm.mp3", "assets/bgm.mp3"},
        {"MOGU://LocalHost/assets/bgm.mp3", "assets/bgm.mp3"},
        {"/assets/bgm.mp3?v=2#top", "assets/bgm.mp3"},
        {"/assets/bgm.mp3#x?y", "assets/bgm.mp3"},
        {"/assets/", "assets"},
        {"/assets//", "assets/"}, // only one "/" is dropped
        {"/", "index.html"},
        {"", "index.html"},
        {".", "index.html"},
        {"./", "index.html"},
        {"././/", "index.html"},
        {"mogu://localhost\\", "index.html"},
        {"?q", "index.html"},
        {"mogu://localhost", "index.html"},
        {"mogu://localhost/", "index.html"},
        {"https://example.com/assets/bgm.mp3", "index.html"},
        {"//example.com/assets/bgm.mp3", "index.html"},
        {"mogu://localhostile/assets/bgm.mp3", "index.html"},
        {"/assets/../assets/bgm.mp3", "assets/../assets/bgm.mp3"},
        {"/%61ssets%2Fbgm.mp3", "assets/bgm.mp3"},
        {"/a%2", "a%2"},
        {"/a%zz%4", "a%zz%4"},
        {"/a%E2%82%AC", "a\u20ac"},
        {"/a%E2%82", "a\ufffd"},                // truncated sequence: one replacement
        {"/a%FFb", "a\ufffdb"},                 // never a UTF-8 byte
        {"/a%C0%80", "a\ufffd\ufffd"},          // overlong lead, then a stray continuation
        {"/a%ED%A0%80", "a\ufffd\ufffd\ufffd"}, // surrogate
        {"/a%F0%9F%98b", "a\ufffdb"},
        {"/a%F0%9F%98%80", "a\U0001F600"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(requestPath(c.url), c.path) << "url " << c.url;
}

TEST(RequestRules, KeyOfPath) {
    struct Case {
        std::string_view path;
        std::string_view key;
    };
    // Backslashes count as separators, and empty and "." segments vanish, but ".." is kept as an
    // ordinary name. "assets/../assets/bgm.mp3" therefore does not turn into the key of the real
    // file.
    const Case cases[] = {
        {"assets/bgm.mp3", "/assets/bgm.mp3"},
        {"assets\\bgm.mp3", "/assets/bgm.mp3"},
        {".//assets/./bgm.mp3/", "/assets/bgm.mp3"},
        {"\\\\assets\\.\\bgm.mp3", "/assets/bgm.mp3"},
        {"assets/../assets/bgm.mp3", "/assets/../assets/bgm.mp3"},
        {"../../etc/passwd", "/../../etc/passwd"},
        {"index.html", "/index.html"},
        {"", "/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pathToKey(c.path), c.key) << "path " << c.path;
}

TEST(RequestRules, EveryFormOfAPathServesTheSameBytes) {
    if (!findAssetRow("/assets/bgm.mp3")) GTEST_SKIP() << "assets/bgm.mp3 is not there yet";
    const auto expected = sourceFile("/assets/bgm.mp3");
    // These forms meet at different stages: "/assets%2Fbgm.mp3" is settled when the URL becomes a
    // path, "\\assets\\bgm.mp3" only when the path becomes a key.
    for (std::string_view url : {"/assets/bgm.mp3", "./assets/bgm.mp3", "assets/bgm.mp3",
                                 "mogu://localhost/assets/bgm.mp3", "/assets/bgm.mp3?loop=1",
                                 "/assets/bgm.mp3#t=3", "/assets/bgm.mp3/", "/assets%2Fbgm.mp3",
                                 "/%61ssets/bgm.mp3", "\\assets\\bgm.mp3", "/assets//./bgm.mp3"}) {
        Request r = request(url);
        EXPECT_TRUE(r.served.found) << url;
        EXPECT_TRUE(r.served.body == expected) << url;
        EXPECT_EQ(r.served.contentType, "audio/mpeg") << url;
        EXPECT_TRUE(r.lines.empty()) << url;
    }
}

TEST(RequestRules, MissIsNotFoundAfterOneLineNamingThePath) {
    struct Case {
        std::string_view url;
        std::string_view path;
    };
    // The logged path is the decoded one before normalising, so it has no leading "/" and still
    // shows its "..". Names are case-sensitive, hence the misses for "BGM.mp3" and "charma.png".
    const Case cases[] = {
        {"/assets/missing.png", "assets/missing.png"},
        {"./assets/missing.png?x#y", "assets/missing.png"},
        {"/assets/BGM.mp3", "assets/BGM.mp3"},
        {"/assets/charma.png", "assets/charma.png"},
        {"/assets/../assets/bgm.mp3", "assets/../assets/bgm.mp3"},
        {"/assets/%2E%2E/assets/bgm.mp3", "assets/../assets/bgm.mp3"},
        {"/assets", "assets"},
        {"/", "index.html"},
        {"", "index.html"},
        {"mogu://localhost", "index.html"},
        {"https://example.com/assets/bgm.mp3", "index.html"},
        {"/a%FF", "a\ufffd"},
    };
    for (const Case& c : cases) {
        Request r = request(c.url);
        EXPECT_FALSE(r.served.found) << c.url;
        EXPECT_TRUE(r.served.body.empty()) << c.url;
        // Stops here on a wrong count, because the next check reads the first line.
        ASSERT_EQ(r.lines.size(), 1u) << c.url;
        // The line speaks of a fallback to an ".html" name, yet the caller still gets not found
        // and an empty body.
        EXPECT_EQ(r.lines[0], "Asset `" + std::string(c.path) + "` not found; fallback to " +
                                  std::string(c.path) + ".html");
    }
}

TEST(RequestRules, TableRowsAreServedWithTheTypeOfTheirBytes) {
    const auto keys = assetTableKeys();
    if (keys.empty()) GTEST_SKIP() << "assets/ is empty";
    for (std::string_view key : keys) {
        std::string_view type = "";
        if (key.ends_with(".png") || key.ends_with(".PNG")) type = "image/png";
        if (key.ends_with(".mp3")) type = "audio/mpeg";
        if (key.ends_with(".ttf")) type = "application/font-sfnt";
        // Files with other extensions are skipped, as no type is expected of them here.
        if (type.empty()) continue;
        // The key is used as a URL, so this relies on asset names without "%", "?" or "#".
        Request r = request(key);
        EXPECT_TRUE(r.served.found) << key;
        EXPECT_EQ(r.served.contentType, type) << key;
    }
}

} // namespace
} // namespace mogu
