/*
 * Checks that quad() fills a Quad in argument order and that scaling by a default Quad changes
 * nothing.
 */
#include "engine/api.h"

#include <gtest/gtest.h>

namespace mogu {
namespace {

TEST(Quad, QuadMakesTheRectangleAndScaleTakesAPartOfIt) {
    const Quad q = quad(0.5, 0.25, 0.5, 0.5);
    EXPECT_EQ(q, (Quad{0.5, 0.25, 0.5, 0.5}));
    EXPECT_EQ(q.scale(quad(0.5, 0, 0.5, 0.5)), (Quad{0.75, 0.25, 0.25, 0.25}));
    EXPECT_EQ(q.scale(Quad{}), q);
}

} // namespace
} // namespace mogu
