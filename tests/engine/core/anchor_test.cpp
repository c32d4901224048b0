/*
 * Checks the anchor helpers: names map to points from -1 to 1 on each axis with y growing
 * downwards, and a shape's size turns them into drawing offsets.
 */
#include "engine/core/anchor.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace mogu {
namespace {

TEST(AnchorTest, NamesAndPoints) {
    const std::pair<const char*, Vec2> table[] = {
        {"topleft", {-1, -1}}, {"top", {0, -1}},   {"topright", {1, -1}},
        {"left", {-1, 0}},     {"center", {0, 0}}, {"right", {1, 0}},
        {"botleft", {-1, 1}},  {"bot", {0, 1}},    {"botright", {1, 1}},
    };
    for (const auto& [name, pt] : table)
        EXPECT_EQ(anchorPt(name), pt) << name;
    EXPECT_EQ(anchorPt(Vec2{0.5, -0.25}), (Vec2{0.5, -0.25}));
    // An unknown name is an error, not a fallback to the center.
    EXPECT_THROW(anchorPt("middle"), std::runtime_error);
}

TEST(AnchorTest, OffsetsPutTheNamedPointAtTheOrigin) {
    // A 354 x 296 shape.
    EXPECT_EQ(cornerAnchorOffset("topleft", 354, 296), (Vec2{0, 0}));
    // Measured from the top left corner, the center needs minus half of each side.
    EXPECT_EQ(cornerAnchorOffset("center", 354, 296), (Vec2{-177, -148}));
    EXPECT_EQ(cornerAnchorOffset("bot", 354, 296), (Vec2{-177, -296}));
    // Measured from the center, the same anchors shift by half a side: 354 / 2 = 177.
    EXPECT_EQ(centeredAnchorOffset("topleft", 354, 296), (Vec2{177, 148}));
    EXPECT_EQ(centeredAnchorOffset("center", 354, 296), (Vec2{0, 0}));
    EXPECT_EQ(centeredAnchorOffset("botright", 354, 296), (Vec2{-177, -148}));
}

} // namespace
} // namespace mogu
