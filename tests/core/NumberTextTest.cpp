// SPDX-License-Identifier: MIT
// The number-text operations: what reads, where a text stops reading, and how values are
// written with the user's separators.
#include "common/NumberText.h"
#include "common/PlatformError.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>

using zomir::FloatFault;
using zomir::FloatingPointError;
using zomir::NumberFormat;

namespace {

// Turns a case's text into a readable, unique test name.
std::string NameOf(const std::string& text)
{
    // GoogleTest accepts only ASCII letters, digits and underscores in a parameter name, so
    // another byte becomes its decimal code between underscores: "1,5" gives "1_44_5". A Cyrillic
    // letter takes two bytes in UTF-8 and gives two codes.
    std::string name;
    // Unsigned, because where char is signed a byte from 0x80 up would be negative and
    // std::to_string would put a minus sign into the name.
    for (const unsigned char c : text) {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            name += static_cast<char>(c);
        else
            name += "_" + std::to_string(c) + "_";
    }
    return name.empty() ? "empty" : name;
}

// Runs fn and passes only if it throws a FloatingPointError with this fault. An exception of
// another type is not caught here and fails the test through GoogleTest.
template <typename Fn>
void ExpectFault(Fn&& fn, FloatFault fault)
{
    try {
        fn();
        ADD_FAILURE() << "no floating-point fault";
    } catch (const FloatingPointError& e) {
        EXPECT_EQ(e.Fault(), fault);
        // The exception's text must equal FloatFaultText of the same fault, so the two cannot
        // drift apart.
        EXPECT_STREQ(e.what(), zomir::FloatFaultText(fault));
    }
}

// ---------------------------------------------------------------------------------------
// ParseReal

struct RealCase {
    std::string text;
    // Counted from 1 in bytes, with 0 for a text that was read whole. It points at the character
    // that stopped the reading, or one past the end if the text breaks off: "1,5" gives 2 and "1e"
    // gives 3.
    int errorPos;
    double value; // only when errorPos is 0
};

class ParseRealTest : public ::testing::TestWithParam<RealCase> {};

TEST_P(ParseRealTest, ValueAndErrorPosition)
{
    const RealCase& c = GetParam();
    // No case expects -1, so a call that leaves the position unset fails.
    int pos = -1;
    const double value = zomir::ParseReal(c.text, pos);
    EXPECT_EQ(pos, c.errorPos) << '"' << c.text << '"';
    if (c.errorPos == 0) {
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
        // EXPECT_EQ treats 0.0 and -0.0 as equal, so the sign bit is compared separately; "-0" and
        // "-1e-400" must give a negative zero.
        EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << '"' << c.text << '"';
    }
}

// Too small a value becomes a zero with its sign and is no error, and a zero mantissa stays zero
// under any exponent. 9007199254740993 is 2^53 + 1, halfway between two doubles, and goes to the
// even one, ending in 992. The same number with a 1 in the 31st decimal place lies just above the
// half and must go up to 994. Names use only the first 24 characters because some texts run to
// thousands; the index keeps them unique.
INSTANTIATE_TEST_SUITE_P(Accepted, ParseRealTest,
    ::testing::Values(
        RealCase{"0", 0, 0.0}, RealCase{"1957.2", 0, 1957.2}, RealCase{"   1.5", 0, 1.5},
        RealCase{"+1.5", 0, 1.5}, RealCase{"-1.5", 0, -1.5}, RealCase{".5", 0, 0.5},
        RealCase{"5.", 0, 5.0}, RealCase{".", 0, 0.0}, RealCase{"+.", 0, 0.0}, RealCase{"-.", 0, -0.0},
        RealCase{"-0", 0, -0.0}, RealCase{".e5", 0, 0.0}, RealCase{"1e3", 0, 1000.0},
        RealCase{"1E3", 0, 1000.0}, RealCase{"1e+3", 0, 1000.0}, RealCase{"1e-3", 0, 0.001},
        RealCase{"1.5e2", 0, 150.0}, RealCase{"5.E-1", 0, 0.5}, RealCase{"00012.500", 0, 12.5},
        RealCase{"0.1", 0, 0.1}, RealCase{"6.3", 0, 6.3}, RealCase{"1e0000000000000000000003", 0, 1000.0},
        RealCase{"1.7976931348623157e308", 0, DBL_MAX},
        RealCase{"1.7976931348623158e308", 0, DBL_MAX}, // still rounds down to the largest double
        RealCase{"4.9406564584124654e-324", 0, std::numeric_limits<double>::denorm_min()},
        RealCase{"2.2250738585072014e-308", 0, DBL_MIN},
        RealCase{"1e-400", 0, 0.0}, RealCase{"-1e-400", 0, -0.0}, RealCase{"1e-5120", 0, 0.0},
        RealCase{"1e-99999999999999999999", 0, 0.0}, RealCase{"0e99999999999999999999", 0, 0.0},
        RealCase{"0.000e6000", 0, 0.0},
        // The power of ten counts the digits after the point: this is 0.1, not an overflow.
        RealCase{"0." + std::string(6000, '0') + "1e6000", 0, 0.1},
        RealCase{"1" + std::string(400, '0') + "e-399", 0, 10.0},
        // Correct rounding on a halfway case that needs every digit.
        RealCase{"9007199254740993", 0, 9007199254740992.0},
        RealCase{"9007199254740993" + std::string(30, '0') + "1e-31", 0, 9007199254740994.0}),
    [](const auto& info) { return "ok_" + std::to_string(info.index) + "_" + NameOf(info.param.text.substr(0, 24)); });

// Blanks are skipped only at the start, and a tab is not a blank. The no-break space after "12" is
// two bytes long and is reported at its first, position 3. The last case is built with an explicit
// length so that the zero byte belongs to the text: reading must go by the string's length and not
// stop at the terminator.
INSTANTIATE_TEST_SUITE_P(Rejected, ParseRealTest,
    ::testing::Values(
        RealCase{"", 1, 0}, RealCase{"   ", 4, 0}, RealCase{"+", 2, 0}, RealCase{"-", 2, 0},
        RealCase{"  -", 4, 0}, RealCase{"1,5", 2, 0}, RealCase{",5", 1, 0}, RealCase{"1 ", 2, 0},
        RealCase{" 1 2", 3, 0}, RealCase{"1e", 3, 0}, RealCase{"1e+", 4, 0}, RealCase{"1E-x", 4, 0},
        RealCase{"1e 5", 3, 0}, RealCase{"e5", 1, 0}, RealCase{"+e5", 2, 0}, RealCase{"1.2.3", 4, 0},
        RealCase{"1e5.5", 4, 0}, RealCase{"1e5 ", 4, 0}, RealCase{"\t1", 1, 0}, RealCase{"1\t", 2, 0},
        RealCase{"1x", 2, 0}, RealCase{"--1", 2, 0}, RealCase{"+ 1", 2, 0}, RealCase{"1 e5", 2, 0},
        RealCase{"0x10", 2, 0}, RealCase{"$10", 1, 0}, RealCase{"inf", 1, 0}, RealCase{"nan", 1, 0},
        RealCase{"1_000", 2, 0}, RealCase{"12\xC2\xA0" "5", 3, 0}, RealCase{"1e5e5", 4, 0},
        RealCase{std::string("1\0", 2), 2, 0}),
    [](const auto& info) { return "bad_" + std::to_string(info.index) + "_" + NameOf(info.param.text); });

// These texts are well formed, so the failure is a fault and not an error position.
class ParseRealOverflowTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ParseRealOverflowTest, RaisesOverflow)
{
    // The lambda needs no capture because GetParam() is a static member of the fixture.
    ExpectFault([] {
        int pos = -1;
        zomir::ParseReal(GetParam(), pos);
    }, FloatFault::Overflow);
}

// 1.7976931348623159e308 is one last digit above the text that the accepted cases still round down
// to DBL_MAX. The exponent alone does not decide: "0.1e310" is 1e309 and overflows although its
// mantissa is below 1.
INSTANTIATE_TEST_SUITE_P(BeyondDouble, ParseRealOverflowTest,
    ::testing::Values("1e400", "-1e400", "  +1.8e308", "1.7976931348623159e308", "1e5120", "1e99999999999999999999",
        "0.1e310", "1" + std::string(400, '0'), "0.00000001e320"),
    [](const auto& info) { return std::to_string(info.index); });

// ---------------------------------------------------------------------------------------
// ParseInteger

struct IntCase {
    std::string text;
    // Same convention as for RealCase: counted from 1, and 0 when the whole text was read.
    int errorPos;
    int32_t value;
};

class ParseIntegerTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(ParseIntegerTest, ValueAndErrorPosition)
{
    const IntCase& c = GetParam();
    int pos = -1;
    const int32_t value = zomir::ParseInteger(c.text, pos);
    EXPECT_EQ(pos, c.errorPos) << '"' << c.text << '"';
    if (c.errorPos == 0) {
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
}

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// A sign comes before the hexadecimal prefix, which is "$", "x" or "0x" in either case: " -$10" is
// -16. Hexadecimal digits fill a 32-bit pattern, so $FFFFFFFF is -1 and its negation 1, while
// negating $80000000 wraps back to the minimum.
INSTANTIATE_TEST_SUITE_P(Accepted, ParseIntegerTest,
    ::testing::Values(
        IntCase{"0", 0, 0}, IntCase{"400", 0, 400}, IntCase{"  42", 0, 42}, IntCase{"+7", 0, 7},
        IntCase{"-7", 0, -7}, IntCase{"-0", 0, 0}, IntCase{"2147483647", 0, kMax},
        IntCase{"-2147483648", 0, kMin}, IntCase{"00000000000002147483647", 0, kMax},
        IntCase{"$FF", 0, 255}, IntCase{"x1f", 0, 31}, IntCase{"X1F", 0, 31}, IntCase{"0x10", 0, 16},
        IntCase{"0X10", 0, 16}, IntCase{"0x0", 0, 0}, IntCase{" -$10", 0, -16}, IntCase{"+$aBc", 0, 0xABC},
        IntCase{"$7FFFFFFF", 0, kMax},
        // The upper half of the 32-bit patterns wraps to negative, then the sign applies.
        IntCase{"$80000000", 0, kMin}, IntCase{"$FFFFFFFF", 0, -1}, IntCase{"-$FFFFFFFF", 0, 1},
        IntCase{"-$80000000", 0, kMin}, IntCase{"-$7FFFFFFF", 0, -kMax},
        // Leading zeros are not significant digits.
        IntCase{"$00000000000FFFFFFFF", 0, -1}, IntCase{"0x000000000", 0, 0}),
    [](const auto& info) { return "ok_" + std::to_string(info.index) + "_" + NameOf(info.param.text); });

// For "2147483648" nine digits fit and the tenth leaves the range, hence 10; with a minus sign the
// limit is one higher and the position shifts by one. In hexadecimal the ninth significant digit
// is the offender: position 10 after "$" and 11 after "0x". The "x" of a prefix may follow a
// single zero only, so "00x1" stops at 3.
INSTANTIATE_TEST_SUITE_P(Rejected, ParseIntegerTest,
    ::testing::Values(
        IntCase{"", 1, 0}, IntCase{"   ", 4, 0}, IntCase{"+", 2, 0}, IntCase{"-", 2, 0},
        IntCase{"- 1", 2, 0}, IntCase{"1 ", 2, 0}, IntCase{" 1x", 3, 0}, IntCase{"1.0", 2, 0},
        IntCase{"1.", 2, 0}, IntCase{"1e3", 2, 0}, IntCase{"1,000", 2, 0}, IntCase{"++1", 2, 0},
        IntCase{"\t1", 1, 0}, IntCase{"нет", 1, 0},
        // Out of range: the digit that leaves the range is the offending character.
        IntCase{"2147483648", 10, 0}, IntCase{"-2147483649", 11, 0}, IntCase{"99999999999", 10, 0},
        IntCase{"21474836470", 11, 0}, IntCase{"$100000000", 10, 0}, IntCase{"0x123456789", 11, 0},
        IntCase{"$", 2, 0}, IntCase{"0x", 3, 0}, IntCase{" -x", 4, 0}, IntCase{"$G", 2, 0},
        IntCase{"0xG", 3, 0}, IntCase{"$-1", 2, 0}, IntCase{"$ 1", 2, 0}, IntCase{"$1 ", 3, 0},
        IntCase{"00x1", 3, 0}, IntCase{"0$1", 2, 0}, IntCase{"$1h", 3, 0}),
    [](const auto& info) { return "bad_" + std::to_string(info.index) + "_" + NameOf(info.param.text); });

// ---------------------------------------------------------------------------------------
// TruncToInt and RoundToInt

constexpr double kTwo63 = 9223372036854775808.0;
// The lower limit is exactly -2^63 and so is a valid double input, whereas 2^63 itself is the
// first value above the range.
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();

struct IntegralCase {
    double value;
    int64_t trunc;
    int64_t round;
};

class ToIntTest : public ::testing::TestWithParam<IntegralCase> {};

TEST_P(ToIntTest, TruncAndRound)
{
    const IntegralCase& c = GetParam();
    EXPECT_EQ(zomir::TruncToInt(c.value), c.trunc) << c.value;
    EXPECT_EQ(zomir::RoundToInt(c.value), c.round) << c.value;
}

INSTANTIATE_TEST_SUITE_P(Values, ToIntTest,
    ::testing::Values(
        IntegralCase{1.5, 1, 2}, IntegralCase{6.3, 6, 6}, IntegralCase{31.5, 31, 32}, IntegralCase{63.9, 63, 64},
        IntegralCase{-0.5, 0, 0}, IntegralCase{-1.9, -1, -2}, IntegralCase{2.5, 2, 2}, IntegralCase{3.5, 3, 4},
        IntegralCase{1234.5, 1234, 1234}, IntegralCase{-2.5, -2, -2}, IntegralCase{-3.5, -3, -4},
        IntegralCase{0.49999999999999994, 0, 0}, IntegralCase{-0.0, 0, 0},
        IntegralCase{4503599627370495.5, 4503599627370495, 4503599627370496},
        IntegralCase{4503599627370497.0, 4503599627370497, 4503599627370497},
        IntegralCase{-kTwo63, kMin64, kMin64},
        IntegralCase{9223372036854774784.0, 9223372036854774784, 9223372036854774784}));

class ToIntFaultTest : public ::testing::TestWithParam<double> {};

TEST_P(ToIntFaultTest, OutsideRangeIsInvalid)
{
    ExpectFault([] { zomir::TruncToInt(GetParam()); }, FloatFault::Invalid);
    ExpectFault([] { zomir::RoundToInt(GetParam()); }, FloatFault::Invalid);
}

// The first two values are the nearest doubles outside the range on either side: 2^63, and -2^63 -
// 2048, the next double below the minimum.
INSTANTIATE_TEST_SUITE_P(Values, ToIntFaultTest,
    ::testing::Values(kTwo63, -9223372036854777856.0, 1e19, -1e300, DBL_MAX,
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()));

// ---------------------------------------------------------------------------------------
// FormatGeneral

const NumberFormat kDot{".", ","};
// The two bytes are the UTF-8 form of U+00A0, so a separator may be longer than one char.
const NumberFormat kComma{",", "\xC2\xA0"};

struct GeneralCase {
    double value;
    std::string dot;   // with "." as decimal separator
    std::string comma; // with ","
};

class FormatGeneralTest : public ::testing::TestWithParam<GeneralCase> {};

TEST_P(FormatGeneralTest, Text)
{
    const GeneralCase& c = GetParam();
    // Without a format argument the result must equal the one for kDot.
    EXPECT_EQ(zomir::FormatGeneral(c.value), c.dot);
    EXPECT_EQ(zomir::FormatGeneral(c.value, kDot), c.dot);
    EXPECT_EQ(zomir::FormatGeneral(c.value, kComma), c.comma);
}

INSTANTIATE_TEST_SUITE_P(Values, FormatGeneralTest,
    ::testing::Values(
        GeneralCase{1957.2, "1957.2", "1957,2"}, GeneralCase{1234, "1234", "1234"},
        GeneralCase{0.0001, "0.0001", "0,0001"}, GeneralCase{0.00001, "1E-5", "1E-5"},
        GeneralCase{1e15, "1E15", "1E15"}, GeneralCase{0, "0", "0"}, GeneralCase{-0.0, "0", "0"},
        GeneralCase{-1.5e20, "-1.5E20", "-1,5E20"}, GeneralCase{1.5e-5, "1.5E-5", "1,5E-5"},
        GeneralCase{-0.00012345, "-0.00012345", "-0,00012345"}, GeneralCase{0.1 + 0.2, "0.3", "0,3"},
        GeneralCase{1.0 / 3, "0.333333333333333", "0,333333333333333"},
        GeneralCase{2.0 / 3, "0.666666666666667", "0,666666666666667"},
        GeneralCase{999999999999999, "999999999999999", "999999999999999"},
        GeneralCase{1e14, "100000000000000", "100000000000000"},
        GeneralCase{999999999999999.9, "1E15", "1E15"}, // rounds up into a sixteenth digit
        GeneralCase{99999.99999999999, "100000", "100000"},
        GeneralCase{0.000999999999999999999, "0.001", "0,001"},
        // The largest doubles below 0.0001 and 0.00001 round up across the fixed-point limit.
        GeneralCase{std::nextafter(0.0001, 0.0), "0.0001", "0,0001"},
        GeneralCase{std::nextafter(0.00001, 0.0), "1E-5", "1E-5"},
        GeneralCase{123456789012345678.0, "1.23456789012346E17", "1,23456789012346E17"},
        GeneralCase{-1234.5, "-1234.5", "-1234,5"}, GeneralCase{1e100, "1E100", "1E100"},
        GeneralCase{1.234e-100, "1.234E-100", "1,234E-100"}, GeneralCase{7.0 / 3 * 1000, "2333.33333333333", "2333,33333333333"},
        GeneralCase{DBL_MAX, "1.79769313486232E308", "1,79769313486232E308"},
        GeneralCase{-DBL_MAX, "-1.79769313486232E308", "-1,79769313486232E308"},
        GeneralCase{std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324", "4,94065645841247E-324"},
        // Half away from zero on the 18-digit expansion: 0.1234567890123445 is stored as
        // 0.123456789012344498..., 1.0000000000000005 as 1.000000000000000444...
        GeneralCase{0.1234567890123445, "0.123456789012344", "0,123456789012344"},
        GeneralCase{1.0000000000000005, "1", "1"}, GeneralCase{1.000000000000005, "1.00000000000001", "1,00000000000001"}));

// Infinity of either sign counts as Overflow and NaN as Invalid, in place of a text such as "inf"
// in the output.
TEST(FormatGeneral, NonFiniteIsAFault)
{
    ExpectFault([] { zomir::FormatGeneral(std::numeric_limits<double>::infinity()); }, FloatFault::Overflow);
    ExpectFault([] { zomir::FormatGeneral(std::numeric_limits<double>::quiet_NaN()); }, FloatFault::Invalid);
    ExpectFault([] { zomir::FormatGrouped(-std::numeric_limits<double>::infinity(), 2); }, FloatFault::Overflow);
}

// ---------------------------------------------------------------------------------------
// FormatGrouped

struct GroupedCase {
    double value;
    // Values outside 0 to 15 are clamped: -3 writes no decimals and 40 writes fifteen.
    int decimals;
    std::string dotComma;  // "." decimal, "," thousands
    std::string commaNbsp; // "," decimal, U+00A0 thousands
    std::string noGroups;  // "." decimal, no thousands separator
};

class FormatGroupedTest : public ::testing::TestWithParam<GroupedCase> {};

TEST_P(FormatGroupedTest, Text)
{
    const GroupedCase& c = GetParam();
    EXPECT_EQ(zomir::FormatGrouped(c.value, c.decimals), c.dotComma);
    EXPECT_EQ(zomir::FormatGrouped(c.value, c.decimals, kDot), c.dotComma);
    EXPECT_EQ(zomir::FormatGrouped(c.value, c.decimals, kComma), c.commaNbsp);
    // An empty thousands separator turns grouping off and leaves the digits as they are.
    EXPECT_EQ(zomir::FormatGrouped(c.value, c.decimals, NumberFormat{".", ""}), c.noGroups);
}

// A macro, so that it joins the neighbouring literals at compile time. Keeping it a literal of its
// own also ends the hex escape: written in one piece, "\xA0" followed by "234" would be read as
// one longer escape.
#define NB "\xC2\xA0"

INSTANTIATE_TEST_SUITE_P(Values, FormatGroupedTest,
    ::testing::Values(
        GroupedCase{1234.567, 2, "1,234.57", "1" NB "234,57", "1234.57"},
        GroupedCase{123456.789, 2, "123,456.80", "123" NB "456,80", "123456.80"},
        GroupedCase{0.5, 2, "0.50", "0,50", "0.50"}, GroupedCase{0.005, 2, "0.01", "0,01", "0.01"},
        GroupedCase{-0.001, 2, "0.00", "0,00", "0.00"}, GroupedCase{-0.005, 2, "-0.01", "-0,01", "-0.01"},
        GroupedCase{0.0049, 2, "0.00", "0,00", "0.00"},
        GroupedCase{2.125, 2, "2.13", "2,13", "2.13"}, GroupedCase{0.125, 2, "0.13", "0,13", "0.13"},
        GroupedCase{1.005, 2, "1.00", "1,00", "1.00"}, GroupedCase{0.995, 2, "0.99", "0,99", "0.99"}, GroupedCase{-2.125, 2, "-2.13", "-2,13", "-2.13"},
        GroupedCase{12.5, 0, "13", "13", "13"}, GroupedCase{-1234.5, 0, "-1,235", "-1" NB "235", "-1235"},
        GroupedCase{0.4, 0, "0", "0", "0"}, GroupedCase{-0.4, 0, "0", "0", "0"},
        GroupedCase{0, 2, "0.00", "0,00", "0.00"}, GroupedCase{-0.0, 2, "0.00", "0,00", "0.00"},
        GroupedCase{0, 0, "0", "0", "0"}, GroupedCase{100, 2, "100.00", "100,00", "100.00"},
        GroupedCase{1000, 0, "1,000", "1" NB "000", "1000"}, GroupedCase{999.999, 2, "1,000.00", "1" NB "000,00", "1000.00"},
        GroupedCase{1234567.891, 2, "1,234,568.00", "1" NB "234" NB "568,00", "1234568.00"},
        GroupedCase{9999999.4, 0, "9,999,999", "9" NB "999" NB "999", "9999999"},
        GroupedCase{9999999.49, 2, "9,999,999.00", "9" NB "999" NB "999,00", "9999999.00"},
        // Rounding up into a new digit: seven digits before the point stay fixed-point...
        GroupedCase{999999.995, 2, "1,000,000.00", "1" NB "000" NB "000,00", "1000000.00"},
        // ...eight go scientific, even when they come from rounding.
        GroupedCase{9999999.5, 0, "1E7", "1E7", "1E7"}, GroupedCase{9999999.5, 2, "1E07", "1E07", "1E07"},
        GroupedCase{12345678, 2, "1.234568E07", "1,234568E07", "1.234568E07"},
        GroupedCase{12345678, 0, "1.234568E7", "1,234568E7", "1.234568E7"},
        GroupedCase{-12000000, 2, "-1.2E07", "-1,2E07", "-1.2E07"},
        GroupedCase{DBL_MAX, 2, "1.797693E308", "1,797693E308", "1.797693E308"},
        GroupedCase{-DBL_MAX, 0, "-1.797693E308", "-1,797693E308", "-1.797693E308"},
        // Decimals beyond two pad the exponent as well, up to the fifteen the writer allows;
        // more are written as fifteen.
        GroupedCase{12345678, 9, "1.234568E000000007", "1,234568E000000007", "1.234568E000000007"},
        GroupedCase{-DBL_MAX, 15, "-1.797693E000000000000308", "-1,797693E000000000000308", "-1.797693E000000000000308"},
        GroupedCase{12345678, 40, "1.234568E000000000000007", "1,234568E000000000000007", "1.234568E000000000000007"},
        GroupedCase{1234.5, 40, "1,234.500000000000000", "1" NB "234,500000000000000", "1234.500000000000000"},
        GroupedCase{1234.5, -3, "1,235", "1" NB "235", "1235"},
        GroupedCase{std::numeric_limits<double>::denorm_min(), 2, "0.00", "0,00", "0.00"},
        GroupedCase{-std::numeric_limits<double>::denorm_min(), 0, "0", "0", "0"}));

#undef NB

// The window library sets the C locale from the user's environment; reading and writing
// must not follow its decimal comma.
TEST(NumberText, IgnoresTheCLocale)
{
    const char* chosen = nullptr;
    for (const char* name : {"ru_RU.UTF-8", "ru_RU.utf8", "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        // setlocale returns null for a locale that is not installed. The decimal point is checked
        // too, because a name that was accepted does not prove that the comma is in force.
        if (std::setlocale(LC_NUMERIC, name) && std::localeconv()->decimal_point[0] == ',') {
            chosen = name;
            break;
        }
    }
    if (!chosen) {
        // The loop may have set a locale that has no decimal comma. The setting holds for the
        // whole process, so it is put back before the skip leaves the test.
        std::setlocale(LC_NUMERIC, "C");
        GTEST_SKIP() << "no locale with a decimal comma installed";
    }
    int pos = -1;
    EXPECT_EQ(zomir::ParseReal("1957.2", pos), 1957.2);
    EXPECT_EQ(pos, 0);
    // Only the position matters here: a reader that followed the locale would take the comma and
    // report 0 instead of 5.
    zomir::ParseReal("1957,2", pos);
    EXPECT_EQ(pos, 5);
    EXPECT_EQ(zomir::FormatGeneral(1957.2), "1957.2");
    EXPECT_EQ(zomir::FormatGrouped(1234.567, 2), "1,234.57");
    EXPECT_EQ(zomir::FormatGrouped(12345678, 2), "1.234568E07");
    // Restores the "C" numeric locale for the tests that run later in the same process.
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace
