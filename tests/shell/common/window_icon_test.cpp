/*
 * Checks the size and opacity of the built-in window icon, and its bytes against the icon file in
 * the source tree.
 */
#include "shell/common/window_icon.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

using namespace mogu;

TEST(WindowIcon, IsAnOpaque32By32RgbaPicture) {
    const auto px = windowIconPixels();
    ASSERT_EQ(px.size(), 32u * 32 * 4);
    // Alpha is the fourth byte of each pixel, so index 7 belongs to pixel 1.
    for (size_t i = 3; i < px.size(); i += 4)
        ASSERT_EQ(px[i], 255) << "pixel " << i / 4;
}

TEST(WindowIcon, CarriesTheDrawnIconWhenThereIsOne) {
    std::ifstream file(MOGU_SOURCE_DIR "/shell/icons/window_icon.rgba", std::ios::binary);
    // Without the file there is nothing to compare, so the test skips.
    if (!file) GTEST_SKIP() << "no drawn icon yet; the placeholder is used";
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    const auto px = windowIconPixels();
    EXPECT_EQ(std::vector<uint8_t>(px.begin(), px.end()), bytes);
}
