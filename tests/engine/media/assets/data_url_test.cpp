#include "engine/media/assets/data_url.h"

#include <gtest/gtest.h>

namespace mogu {
namespace {

TEST(DataURL, RecognisesOnlyTheBase64Form) {
    struct Case {
        const char* text;
        bool data;
    };
    const Case cases[] = {
        {"data:image/png;base64,iVBO", true},
        {"data:audio/mp3;base64,A", true},
        {"data:x_1/y_2;base64,A", true},
        {"data:image/png;base64,", false},
        {"data:image/svg+xml;base64,AAAA", false},
        {"data:/png;base64,AAAA", false},
        {"data:image/png,AAAA", false},
        {"DATA:image/png;base64,AAAA", false},
        {"./assets/bg.png", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isDataURL(c.text), c.data) << c.text;
}

TEST(DataURL, Base64RoundTripsEveryTailLength) {
    std::vector<uint8_t> bytes;
    for (int n = 0; n < 7; ++n) {
        EXPECT_EQ(base64Decode(base64Encode(bytes)), bytes);
        bytes.push_back(static_cast<uint8_t>(250 - 37 * n));
    }
    EXPECT_EQ(base64Encode(std::vector<uint8_t>{'M', 'a'}), "TWE=");
    EXPECT_EQ(dataURLBytes("data:text/plain;base64,TWFu"), (std::vector<uint8_t>{'M', 'a', 'n'}));
    EXPECT_FALSE(base64Decode("TW!u"));
}

} // namespace
} // namespace mogu
