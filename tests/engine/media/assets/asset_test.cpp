/*
 * Settles single assets by hand and records which handlers run, in what order and what state they
 * see. resolve() stores the data and runs the load handlers; reject() stores the error and runs
 * the error handlers or, if there are none, the unhandled sink. Finish handlers come last on both
 * paths. A handler added after settling runs at once if it matches the outcome and is dropped if
 * it does not.
 */
#include "engine/media/assets/asset.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace mogu {
namespace {

struct Log {
    std::vector<std::string> lines;
    // The returned function captures this, so the Log has to outlive every asset built with its
    // sink.
    UnhandledSink sink() {
        return [this](const std::string& m) { lines.push_back("unhandled " + m); };
    }
};

TEST(Asset, SuccessRunsLoadThenFinishHandlersAndOnlyThenIsLoaded) {
    Log log;
    Asset<int> a(log.sink());
    // Added first on purpose: finish handlers run after all load handlers, whatever the order in
    // which they were added.
    a.onFinish([&] { log.lines.push_back("finish loaded=" + std::to_string(a.loaded())); })
        .onLoad([&](const int& v) {
            log.lines.push_back("load " + std::to_string(v) + " data=" + std::to_string(*a.data()));
        })
        .then([&](const int&) { log.lines.push_back("then"); })
        .onError([&](const std::string&) { log.lines.push_back("error"); });
    EXPECT_FALSE(a.loaded());
    a.resolve(7);
    EXPECT_TRUE(a.loaded());
    // Load handlers can already read data(), but loaded() is still false inside the finish handler
    // and turns true only after it has returned.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"load 7 data=7", "then", "finish loaded=0"}));
}

TEST(Asset, FailureRunsErrorHandlersOrLogsUnhandled) {
    Log log;
    Asset<int> handled(log.sink());
    handled.catch_([&](const std::string& e) { log.lines.push_back("error " + e); }).finally([&] {
        log.lines.push_back("finish");
    });
    handled.reject("boom");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"error boom", "finish"}));
    EXPECT_EQ(handled.error(), "boom");
    EXPECT_FALSE(handled.data());

    log.lines.clear();
    Asset<int> bare(log.sink());
    bare.onFinish([&] { log.lines.push_back("finish"); });
    bare.reject("lost");
    // The sink stands in for the missing error handler, and the finish handlers still run after
    // it.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"unhandled lost", "finish"}));
    EXPECT_TRUE(bare.loaded());
}

TEST(Asset, ThrowingLoadHandlerFailsTheAssetAndKeepsData) {
    Log log;
    Asset<int> a(log.sink());
    // The exception ends the walk, so the second load handler is skipped, and its text becomes the
    // asset's error. The value stays, which means data() and error() can both be set and having
    // data does not prove success.
    a.onLoad([](const int&) { throw std::runtime_error("bad handler"); });
    a.onLoad([&](const int&) { log.lines.push_back("second load"); });
    a.onError([&](const std::string& e) { log.lines.push_back("error " + e); });
    a.resolve(3);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"error bad handler"}));
    EXPECT_EQ(a.data(), 3);
    EXPECT_EQ(a.error(), "bad handler");
    EXPECT_TRUE(a.loaded());
}

TEST(Asset, HandlersAddedAfterSettlingRunAtOnceOnlyWhenTheyMatch) {
    std::vector<std::string> seen;
    auto ready = Asset<int>::loaded(5);
    EXPECT_TRUE(ready->loaded());
    ready->onLoad([&](const int& v) { seen.push_back("load " + std::to_string(v)); })
        .onError([&](const std::string&) { seen.push_back("error"); })
        .onFinish([&] { seen.push_back("finish"); });
    EXPECT_EQ(seen, (std::vector<std::string>{"load 5", "finish"}));

    seen.clear();
    Asset<int> failed;
    // Gives the rejection below a handler, so it does not count as unhandled.
    failed.onError([](const std::string&) {});
    failed.reject("x");
    failed.onLoad([&](const int&) { seen.push_back("load"); })
        .onError([&](const std::string& e) { seen.push_back("error " + e); })
        .onFinish([&] { seen.push_back("finish"); });
    EXPECT_EQ(seen, (std::vector<std::string>{"error x", "finish"}));
}

// A game playing a sound that failed to load adds a load handler, holding its playback, at
// every play: handlers that can never run again must not pile up on a settled asset.
TEST(Asset, HandlersThatCanNeverRunAreNotKept) {
    auto failed = std::make_shared<Asset<int>>();
    failed->onError([](const std::string&) {});
    failed->reject("x");
    struct Case {
        const char* name;
        AssetPtr<int> asset;
        bool load; // adds a load handler, else an error handler
    };
    const std::vector<Case> cases = {
        {"load handler on a failed asset", failed, true},
        {"error handler on a ready asset", Asset<int>::loaded(1), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each handler captures its own copy of this pointer. Three kept handlers would make the
        // use count 4, so a count of 1 shows that all of them were destroyed.
        const auto held = std::make_shared<int>(0);
        for (int i = 0; i < 3; ++i) {
            if (c.load)
                c.asset->onLoad([held](const int&) { ++*held; });
            else
                c.asset->onError([held](const std::string&) { ++*held; });
        }
        EXPECT_EQ(*held, 0);
        EXPECT_EQ(held.use_count(), 1);
    }
}

TEST(Asset, LoadHandlerAddedDuringSettlementRunsInTheSameWalk) {
    std::vector<int> seen;
    Asset<int> a;
    a.onLoad([&](const int& v) {
        seen.push_back(v);
        // Added while the load handlers are being run, so the walk has to cope with its list
        // growing. The new handler gets the same value, 2, and records 20.
        a.onLoad([&](const int& w) { seen.push_back(w * 10); });
    });
    a.resolve(2);
    EXPECT_EQ(seen, (std::vector<int>{2, 20}));
}

TEST(Asset, SettlesOnlyOnce) {
    Asset<int> a;
    a.onError([](const std::string&) {});
    a.resolve(1);
    // The first outcome stands: neither this rejection nor the second value changes the asset.
    a.reject("late");
    a.resolve(2);
    EXPECT_EQ(a.data(), 1);
    EXPECT_FALSE(a.error());
}

} // namespace
} // namespace mogu
