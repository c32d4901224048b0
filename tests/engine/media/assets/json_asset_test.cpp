/*
 * Loads JSON documents and the results of plain functions, and reads them back as std::any values.
 * The document tests first set what a URL yields, then start the load, then call finishLoading(),
 * after which handlers have run and data or errors can be read.
 */
#include "engine/media/assets/picture_fixture.h"

#include <stdexcept>
#include <thread>

namespace mogu::test {
namespace {

using JsonAssetTest = PictureTest;

TEST_F(JsonAssetTest, LoadsADocumentIntoTheCustomRegistry) {
    serve("./assets/level.json", R"({"name": "cave", "enemies": [{"x": 1}, {"x": 2}]})");
    auto level = k().loadJSON("level", "./assets/level.json");
    std::string seen;
    // The handler writes to seen by reference during finishLoading(), so seen must stay alive
    // until then.
    level->onLoad([&](const std::any& v) { seen = asJSON(v).at("name").get<std::string>(); });
    EXPECT_EQ(k().getAsset("level"), level);
    EXPECT_FALSE(level->loaded());
    EXPECT_LT(k().loadProgress(), 1);
    ASSERT_TRUE(finishLoading());
    EXPECT_EQ(seen, "cave");
    const Json& doc = asJSON(*k().getAsset("level")->data());
    EXPECT_EQ(doc["enemies"].size(), 2u);
    EXPECT_EQ(doc["enemies"][1]["x"].get<int>(), 2);
}

TEST_F(JsonAssetTest, BadOrMissingDocumentsFailWithWhatWentWrong) {
    serve("./assets/bad.json", R"({"name": })");
    serveNothing("./assets/none.json");
    auto bad = k().loadJSON("bad", "./assets/bad.json");
    auto none = k().loadJSON(std::nullopt, "./assets/none.json");
    ASSERT_TRUE(finishLoading());
    ASSERT_TRUE(bad->error());
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(bad->error()->rfind(R"(Failed to parse JSON from "./assets/bad.json": )", 0), 0u)
        << *bad->error();
    // The parser says where: the unexpected '}' at byte 10.
    EXPECT_NE(bad->error()->find("column 10"), std::string::npos) << *bad->error();
    EXPECT_EQ(none->error(), R"(Failed to fetch "./assets/none.json")");
    EXPECT_EQ(k().getAsset("0"), none); // a generated id
    EXPECT_EQ(k().loadProgress(), 1);
    // Neither asset has an error handler, so both failures are reported, in the order of their
    // loads.
    EXPECT_EQ(unhandled(), (std::vector<std::string>{*bad->error(), *none->error()}));
}

TEST_F(JsonAssetTest, LoadRunsAnyWorkOffTheMainThread) {
    const auto main = std::this_thread::get_id();
    auto made = k().load("made", [main]() -> std::any {
        // Throwing here would turn into an error on the asset, so the value 42 below shows that
        // the function ran on another thread.
        if (std::this_thread::get_id() == main) throw std::runtime_error("ran on the main thread");
        return std::any(42);
    });
    auto broken = k().load("broken", []() -> std::any { throw std::runtime_error("no level 3"); });
    ASSERT_TRUE(finishLoading());
    EXPECT_EQ(std::any_cast<int>(*made->data()), 42);
    // An exception thrown by the function becomes the asset's error, with its text unchanged.
    EXPECT_EQ(broken->error(), "no level 3");
    // asJSON throws when the value holds something other than a JSON document, here an int.
    EXPECT_THROW(asJSON(*made->data()), std::runtime_error);
}

} // namespace
} // namespace mogu::test
