#include "shell/common/frame_pacing.h"

#include <gtest/gtest.h>

using namespace mogu;

TEST(FramePacing, RefreshPeriodFallsBackTo60Hz) {
    EXPECT_DOUBLE_EQ(refreshPeriodMs(60), 1000.0 / 60);
    EXPECT_DOUBLE_EQ(refreshPeriodMs(144), 1000.0 / 144);
    EXPECT_DOUBLE_EQ(refreshPeriodMs(0), 1000.0 / 60);
}

TEST(FramePacing, NextFrameIsOnePeriodAfterTheLastOrAtOnceWhenLate) {
    EXPECT_DOUBLE_EQ(nextFrameStart(100, 16, 104), 116); // quick frame: wait
    EXPECT_DOUBLE_EQ(nextFrameStart(100, 16, 116), 116);
    EXPECT_DOUBLE_EQ(nextFrameStart(100, 16, 150), 150); // late: no catch-up burst
    // The grid holds even when a sleep overshoots a little.
    double due = 0;
    for (int i = 0; i < 10; ++i)
        due = nextFrameStart(due, 16, due + 0.3);
    EXPECT_DOUBLE_EQ(due, 160);
}
