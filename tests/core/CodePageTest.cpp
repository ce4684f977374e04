// SPDX-License-Identifier: MIT
// Windows-1251 <-> UTF-8: the okz file must load and save back byte for byte, and texts the
// code page cannot hold must be noticed.
#include "common/CodePage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/TestPlatform.h"

namespace {

// An encoder of the tests' own, so that expected texts don't come from the code under test. Each
// step fits the code point's bits: 7, 11, 16 or 21. U+0410 gives 0xC0 | 0x10 and 0x80 | 0x10, that
// is D0 90.
std::string Utf8(char32_t cp)
{
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

std::string AllBytes()
{
    std::string bytes;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop. The string starts with a zero byte, so its length can't be found by looking for a
    // terminator.
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}

TEST(CodePage, EveryByteRoundTrips)
{
    const std::string bytes = AllBytes();
    const std::string utf8 = zomir::Cp1251ToUtf8(bytes);
    EXPECT_EQ(zomir::CharCount(utf8), 256u);
    EXPECT_TRUE(zomir::IsCp1251Text(utf8));
    // Starts as false, so the check below fails if the converter doesn't set it.
    bool ok = false;
    EXPECT_EQ(zomir::Utf8ToCp1251(utf8, &ok), bytes);
    EXPECT_TRUE(ok);
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        // Each byte is converted alone as well, so that a failure names the byte.
        EXPECT_EQ(zomir::Utf8ToCp1251(zomir::Cp1251ToUtf8(one)), one) << "byte " << b;
    }
}

// The system's converter is an independent reading of the code page; 0x98 is unassigned
// there, so it is left out.
TEST(CodePage, AgreesWithSystemConverter)
{
    // One letter serves as a probe: a system without the converter skips the test instead of
    // failing it.
    if (!zomir::test::SystemCp1251ToUtf8('A'))
        GTEST_SKIP() << "no CP1251 converter on this system";
    for (int b = 0; b < 256; ++b) {
        if (b == 0x98)
            continue;
        const char in = static_cast<char>(b);
        const std::optional<std::string> system = zomir::test::SystemCp1251ToUtf8(in);
        // ASSERT, because the next check reads the optional's value.
        ASSERT_TRUE(system) << "byte " << b;
        EXPECT_EQ(zomir::Cp1251ToUtf8(std::string(1, in)), *system) << "byte " << b;
    }
}

struct Mapping {
    unsigned char byte;
    char32_t codePoint;
};

class CodePageMappingTest : public ::testing::TestWithParam<Mapping> {};

TEST_P(CodePageMappingTest, BothWays)
{
    const Mapping& m = GetParam();
    const std::string byte(1, static_cast<char>(m.byte));
    EXPECT_EQ(zomir::Cp1251ToUtf8(byte), Utf8(m.codePoint));
    bool ok = false;
    EXPECT_EQ(zomir::Utf8ToCp1251(Utf8(m.codePoint), &ok), byte);
    EXPECT_TRUE(ok);
}

// The letters from А to я run without a gap, so each is its byte plus 0x350: 0xC0 gives 0x0410 and
// 0xFF gives 0x044F. Ё, ё and № lie outside that run and need entries of their own.
INSTANTIATE_TEST_SUITE_P(Known, CodePageMappingTest,
    ::testing::Values(Mapping{0x00, 0x0000}, Mapping{0x41, 0x0041}, Mapping{0x7F, 0x007F},
        Mapping{0xC0, 0x0410},                         // А
        Mapping{0xDF, 0x042F},                         // Я
        Mapping{0xE0, 0x0430},                         // а
        Mapping{0xFF, 0x044F},                         // я
        Mapping{0xA8, 0x0401}, Mapping{0xB8, 0x0451}, // Ё ё
        Mapping{0xB9, 0x2116},                         // №
        Mapping{0xA0, 0x00A0},                         // no-break space
        Mapping{0x88, 0x20AC},                         // €
        Mapping{0x96, 0x2013}, Mapping{0xB0, 0x00B0}, Mapping{0xA5, 0x0490},
        Mapping{0x98, 0x0098}));                       // unassigned, kept as its C1 control

struct Unstorable {
    const char* name;
    std::string utf8;
};

class CodePageUnstorableTest : public ::testing::TestWithParam<Unstorable> {};

TEST_P(CodePageUnstorableTest, BecomesQuestionMarks)
{
    const std::string& bad = GetParam().utf8;
    // The bad text stands between two good characters, so the converter has to pick up again right
    // after it. In "Truncated" a lone 0xD0 is followed by the 0xD0 that begins "Я", which must not
    // be swallowed.
    const std::string text = "a" + bad + "\xD0\xAF"; // "a", the character, "Я"
    // Starts as true, so the converter has to clear it.
    bool ok = true;
    const std::string bytes = zomir::Utf8ToCp1251(text, &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(zomir::IsCp1251Text(text));
    // One "?" per character the code page cannot hold; the byte length matches CharCount.
    EXPECT_EQ(bytes, "a" + std::string(zomir::CharCount(bad), '?') + "\xDF");
    EXPECT_EQ(bytes.size(), zomir::CharCount(text));
}

// An emoji of four bytes becomes one "?". For the malformed texts the number is whatever CharCount
// says, so the two functions have to agree. "OverlongSlash" is "/" in two bytes, "Surrogate"
// encodes U+D800 and "BeyondUnicode" U+110000, one past the last code point.
INSTANTIATE_TEST_SUITE_P(Texts, CodePageUnstorableTest,
    ::testing::Values(Unstorable{"NarrowNoBreakSpace", Utf8(0x202F)}, Unstorable{"Cjk", Utf8(0x4E2D)},
        Unstorable{"Emoji", Utf8(0x1F600)}, Unstorable{"LatinEAcute", Utf8(0x00E9)},
        Unstorable{"OtherC1Control", Utf8(0x0081)}, Unstorable{"LoneContinuation", "\x80"},
        Unstorable{"OverlongSlash", "\xC0\xAF"}, Unstorable{"Truncated", "\xD0"},
        Unstorable{"Surrogate", "\xED\xA0\x80"}, Unstorable{"BeyondUnicode", "\xF4\x90\x80\x80"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CodePage, CharCount)
{
    EXPECT_EQ(zomir::CharCount(""), 0u);
    EXPECT_EQ(zomir::CharCount("abc"), 3u);
    EXPECT_EQ(zomir::CharCount("Ток 12 А"), 8u);
    // Three characters in eight bytes: 3 for №, 3 for € and 2 for the no-break space.
    EXPECT_EQ(zomir::CharCount("№€\xC2\xA0"), 3u);
    EXPECT_EQ(zomir::CharCount(Utf8(0x1F600)), 1u);
    // Called without the flag, which is optional; the result is the same text at one byte a
    // character.
    EXPECT_EQ(zomir::Utf8ToCp1251("Расчет ОКЗ"), "\xD0\xE0\xF1\xF7\xE5\xF2 \xCE\xCA\xC7");
    EXPECT_EQ(zomir::Utf8ToCp1251(""), "");
}

} // namespace
