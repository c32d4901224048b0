/*
 * Checks how a bucket names, replaces and counts its assets; each test fills a fresh bucket and
 * reads it back by position, by id or through its progress.
 */
#include "engine/media/assets/asset_bucket.h"

#include <gtest/gtest.h>

namespace mogu {
namespace {

TEST(AssetBucket, GeneratesIdsOnlyForUnnamedAssetsInOrder) {
    AssetBucket<int> b;
    b.add();
    b.add("named");
    // The id counter moves only for unnamed assets, so this one becomes "1" although it sits at
    // index 2.
    b.addLoaded(std::nullopt, 4);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b.entries()[0].first, "0");
    EXPECT_EQ(b.entries()[1].first, "named");
    EXPECT_EQ(b.entries()[2].first, "1");
    EXPECT_EQ(b.get("1")->data(), 4);
    EXPECT_EQ(b.get("2"), nullptr);
}

TEST(AssetBucket, ReRegisteringReplacesInPlaceAndOldHoldersKeepTheirs) {
    AssetBucket<int> b;
    auto first = b.add("x");
    b.add("y");
    auto second = b.addLoaded("x", 9);
    EXPECT_EQ(b.size(), 2u);
    EXPECT_EQ(b.entries()[0].first, "x");
    EXPECT_EQ(b.get("x"), second);
    EXPECT_NE(first, second);
    EXPECT_FALSE(first->loaded());
}

TEST(AssetBucket, ProgressCountsSettledAssetsFailuresIncluded) {
    AssetBucket<int> b;
    EXPECT_EQ(b.progress(), 1);
    auto a = b.add();
    auto c = b.add();
    b.add();
    b.addLoaded("ready", 1);
    // One of the four is settled here; the resolve and the reject below make it three of four.
    EXPECT_EQ(b.progress(), 0.25);
    a->resolve(1);
    c->reject("gone");
    EXPECT_EQ(b.progress(), 0.75);
}

} // namespace
} // namespace mogu
