/*
 * Checks how data URLs are recognised and how their base64 payload becomes bytes and back. A
 * payload that is not valid gives no value at all, not a partial result.
 */
#include "engine/media/assets/data_url.h"

#include <gtest/gtest.h>

namespace mogu {
namespace {

TEST(DataURL, RecognisesOnlyTheBase64Form) {
    struct Case {
        const char* text;
        bool data;
    };
    // The type and subtype must both be present, and the plus sign in "svg+xml" is not accepted.
    // At least one payload character is needed, but the payload is not decoded here, so a lone "A"
    // passes.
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
    // Lengths 0 to 6 cover every remainder by three, and so endings with no, one and two padding
    // signs.
    for (int n = 0; n < 7; ++n) {
        EXPECT_EQ(base64Decode(base64Encode(bytes)), bytes);
        bytes.push_back(static_cast<uint8_t>(250 - 37 * n));
    }
    EXPECT_EQ(base64Encode(std::vector<uint8_t>{'M', 'a'}), "TWE=");
    EXPECT_EQ(dataURLBytes("data:text/plain;base64,TWFu"), (std::vector<uint8_t>{'M', 'a', 'n'}));
    EXPECT_FALSE(base64Decode("TW!u"));
}

// Payloads as the `base64` tool writes them (lines of 76, a final newline) or spaced by
// hand decode as the browser's forgiving decoder has them; other characters still fail.
TEST(DataURL, WhitespaceInThePayloadIsSkipped) {
    const std::vector<uint8_t> man = {'M', 'a', 'n', 'M', 'a'};
    struct Case {
        const char* text;
        bool valid;
    };
    // The valid texts all decode to the same five bytes. In the last case the line break is
    // skipped, but a character after the padding makes the payload invalid.
    const Case cases[] = {
        {"TWFuTWE=\n", true},    {"TWFu\nTWE=", true}, {"TW Fu\r\nTW E=", true},
        {"\tTWFuTWE= \n", true}, {"TWFu-TWE=", false}, {"TWFuTWE=\nA", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto bytes = dataURLBytes(std::string("data:text/plain;base64,") + c.text);
        EXPECT_EQ(bytes.has_value(), c.valid);
        if (c.valid && bytes) {
            EXPECT_EQ(*bytes, man);
        }
    }
}

} // namespace
} // namespace mogu
