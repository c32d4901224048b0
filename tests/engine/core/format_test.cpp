/*
 * Pins down how numbers turn into text. The first test compares fmtNum with a table of exact
 * strings, the second checks that vectors, colors and component inspect texts write numbers in the
 * same form. The last runs two ways of finding the shortest digits against each other over edge
 * cases and generated values, so neither can drift from the other.
 */
#include "engine/app/engine.h"
#include "engine/core/color.h"
#include "engine/core/format.h"
#include "engine/core/vec2.h"
#include "engine/core/z.h"
#include "engine/media/components/pos.h"
#include "support/null_platform.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

using namespace mogu;

namespace {

// Numbers read as plain decimals up to 1e21 and from 1e-6, shortest round-trip digits.
TEST(FmtNum, WritesNumbersAsPlainDecimalsWithShortestDigits) {
    // The rows sit close to where the form changes: 999999999999999900000 is still plain while
    // 1e21 takes an exponent, and 0.000001 is plain while 1e-7 is not. Negative zero loses its
    // sign. 9007199254740993 is 2^53 + 1, which no double holds, so the literal itself already
    // rounds to the even neighbour ending in 992.
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {7, "7"},
        {-3.25, "-3.25"},
        {1e5, "100000"},
        {2.5e6, "2500000"},
        {-2500000, "-2500000"},
        {9007199254740993.0, "9007199254740992"},
        {1e20, "100000000000000000000"},
        {123456789012345678901.0, "123456789012345680000"},
        {999999999999999900000.0, "999999999999999900000"},
        {1e21, "1e+21"},
        {1.5e21, "1.5e+21"},
        {-1e300, "-1e+300"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3, "0.3333333333333333"},
        {-2.0 / 3, "-0.6666666666666666"},
        {12345.678, "12345.678"},
        {0.5, "0.5"},
        {0.000001, "0.000001"},
        {0.00000123, "0.00000123"},
        {1e-7, "1e-7"},
        {-1.5e-7, "-1.5e-7"},
        {1.23e-18, "1.23e-18"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {std::nan(""), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& tc : cases)
        EXPECT_EQ(fmtNum(tc.v), tc.text) << "for " << tc.text;
}

TEST(FmtNum, TextFormsAndInspectTextsUseThePlainForm) {
    EXPECT_EQ(Vec2(1e5, 2.5e6).toString(), "vec2(100000, 2500000)");
    EXPECT_EQ(Vec2(-1e21, 1e-7).toString(), "vec2(-1e+21, 1e-7)");
    EXPECT_EQ(Color(1e-7, 0.1 + 0.2, 255).toString(), "rgb(1e-7, 0.30000000000000004, 255)");

    test::NullPlatform platform;
    // The engine is here only to make an object whose components can be inspected; no frame runs.
    Engine eng{platform, {}};
    auto far = eng.add({pos(100000, 2500000), z(1e6)});
    auto ins = far->inspect();
    ASSERT_EQ(ins.size(), 2u);
    EXPECT_EQ(ins[0].second, "(100000, 2500000)");
    EXPECT_EQ(ins[1].second, "1000000");
}

} // namespace

// The browser build finds the shortest digits with printf; both ways must give the same text.
TEST(FmtNum, PrintfFindsTheSameShortestDigits) {
    // Includes the smallest subnormal double, 5e-324, the smallest normal one,
    // 2.2250738585072014e-308, and the largest, where digit searches tend to go wrong.
    std::vector<double> values = {0.1,
                                  1.0 / 3,
                                  2.0 / 3,
                                  100,
                                  1e21,
                                  1e-7,
                                  123456789012345680,
                                  9007199254740993.0,
                                  5e-324,
                                  2.2250738585072014e-308,
                                  std::numeric_limits<double>::max(),
                                  0.30000000000000004,
                                  299.99999999999994};
    // Bit patterns spread over every exponent, and numbers as games make them.
    std::mt19937_64 bits(7);
    for (int i = 0; i < 20000; ++i) {
        double v;
        // The mask clears the sign bit and the lowest exponent bit. The exponent field can then
        // never be all ones, so no value is infinite or NaN.
        const uint64_t b = bits() & 0x7fefffffffffffffULL;
        // Copying the bytes reads the bit pattern as a double without breaking the aliasing rules.
        std::memcpy(&v, &b, sizeof v);
        values.push_back(v);
        // A second draw gives 0 to 99.999 in steps of a thousandth. The generator's fixed seed
        // makes each run test the same values.
        values.push_back(double(bits() % 100000) / 1000);
    }
    // The assertion ends the test at the first mismatch instead of reporting up to 40,000 of them.
    for (double v : values)
        ASSERT_EQ(shortestScientificByPrintf(v), shortestScientific(v)) << v;
}
