// SPDX-License-Identifier: MIT
#include "common/CodePage.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace zomir {

namespace {

// Code points of the bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F and 0x00..0x7F ASCII.
// 0x98 is unassigned in the code page and maps to the C1 control U+0098 to keep the table total.
constexpr std::array<char16_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// Letters from 0xC0 up sit in one unbroken run, so an offset is enough: 0xE0 gives 0x0410 + 0x20 =
// U+0430. The block between needs the table.
char32_t ByteToCodePoint(unsigned char b)
{
    if (b < 0x80)
        return b;
    if (b >= 0xC0)
        return 0x0410 + (b - 0xC0);
    return kHigh[b - 0x80];
}

const std::unordered_map<char32_t, unsigned char>& ReverseHigh()
{
    // Built on the first call and shared by later ones; the initialization of a local static is
    // thread-safe.
    static const auto table = [] {
        std::unordered_map<char32_t, unsigned char> m;
        // The counter is an int because an unsigned char would wrap to 0 before reaching 0x100 and
        // the loop would not end.
        for (int b = 0x80; b < 0x100; ++b)
            m.emplace(ByteToCodePoint(static_cast<unsigned char>(b)), static_cast<unsigned char>(b));
        return m;
    }();
    return table;
}

// Writes at most three bytes, so `cp` must lie below U+10000, as every result of ByteToCodePoint
// does. U+0410 takes the two-byte branch: 0xC0 | 0x10, then 0x80 | 0x10, that is D0 90.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at `i`; returns false (and skips one byte) when it is invalid.
bool NextCodePoint(std::string_view s, std::size_t& i, char32_t& cp)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    int len = 0;
    if (b0 < 0x80) {
        cp = b0;
        ++i;
        return true;
    }
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        ++i;
        return false;
    }
    // A sequence cut off by the end of the text is invalid; this test also keeps the loop below
    // within bounds.
    if (i + len > s.size()) {
        ++i;
        return false;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        // Only the lead byte is skipped, so the byte that broke the sequence is read again as a
        // possible start.
        if ((b & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms, such as C0 80 for U+0000, as well as surrogates and values beyond
    // Unicode.
    const char32_t minimum = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return false;
    }
    i += len;
    return true;
}

} // namespace

std::string Cp1251ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes)
        AppendUtf8(out, ByteToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8ToCp1251(std::string_view utf8, bool* ok)
{
    std::string out;
    out.reserve(utf8.size());
    bool allStored = true;
    const auto& reverse = ReverseHigh();
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        if (!NextCodePoint(utf8, i, cp)) {
            // One "?" per skipped byte, so a broken sequence can yield several.
            out += '?';
            allStored = false;
            continue;
        }
        // ASCII must be handled here, since the reverse table starts at 0x80.
        if (cp < 0x80) {
            out += static_cast<char>(cp);
            continue;
        }
        const auto it = reverse.find(cp);
        if (it == reverse.end()) {
            out += '?';
            allStored = false;
        } else {
            out += static_cast<char>(it->second);
        }
    }
    if (ok)
        *ok = allStored;
    return out;
}

bool IsCp1251Text(std::string_view utf8)
{
    bool ok = true;
    Utf8ToCp1251(utf8, &ok);
    return ok;
}

// An invalid byte counts as one character, just as Utf8ToCp1251 writes one "?" for it, so the
// count equals that function's output length even for malformed text.
std::size_t CharCount(std::string_view utf8)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        NextCodePoint(utf8, i, cp);
        ++n;
    }
    return n;
}

} // namespace zomir
