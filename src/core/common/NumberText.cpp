// SPDX-License-Identifier: MIT
#include "common/NumberText.h"

#include "common/PlatformError.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace zomir {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// 1-based position of the character at index `i`; `i` equal to the length is the position
// just past the end. Texts longer than an int can count report the last position there is.
int PositionOf(std::size_t i)
{
    constexpr auto kMax = static_cast<std::size_t>(std::numeric_limits<int>::max());
    return i >= kMax ? std::numeric_limits<int>::max() : static_cast<int>(i + 1);
}

// The value as its 18 significant decimal digits: value = 0.d0 d1 ... d17 * 10^exponent,
// so `exponent` is the number of digits before the point (for a value below 1, minus the
// number of zeros right after the point). `count` digits of `digits` are significant after
// rounding; zero has none.
struct Decimal {
    char digits[18];
    int count = 0;
    int exponent = 0;
    bool negative = false;
};

// Non-finite values never reach a text: they stand for a fault that should have been
// raised where the value was computed.
void RequireFinite(double value)
{
    if (std::isnan(value))
        throw FloatingPointError(FloatFault::Invalid);
    if (std::isinf(value))
        throw FloatingPointError(FloatFault::Overflow);
}

// Correctly rounded 18-digit expansion of a finite, non-zero value. to_chars gives the same
// digits as printf("%.17e") but never looks at the C locale's decimal point, which the
// window library sets from the user's environment.
Decimal Expand(double value)
{
    Decimal d;
    d.negative = std::signbit(value);
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 17);
    // buf: "d.ddddddddddddddddde+XX" (the exponent has two or three digits).
    d.digits[0] = buf[0];
    std::memcpy(d.digits + 1, buf + 2, 17);
    const char* p = buf + 19; // 'e'
    const bool negativeExponent = p[1] == '-';
    int exponent = 0;
    for (p += 2; p < res.ptr; ++p)
        exponent = exponent * 10 + (*p - '0');
    d.exponent = (negativeExponent ? -exponent : exponent) + 1;
    d.count = 18;
    return d;
}

// Keeps `keep` significant digits, rounding half away from zero on the 18-digit expansion.
// `keep` may be 0 or below when the rounding place lies left of the first digit: the value
// then rounds to zero or, at place 0 with a first digit of 5 or more, to one unit there.
void RoundTo(Decimal& d, int keep)
{
    if (keep >= d.count)
        return;
    if (keep < 0) {
        d.count = 0;
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.count = keep;
    if (!up)
        return;
    int j = keep - 1;
    while (j >= 0 && d.digits[j] == '9') {
        d.digits[j] = '0';
        --j;
    }
    if (j >= 0) {
        ++d.digits[j];
    } else {
        // All nines (or nothing kept): the value becomes one unit of the next place up.
        d.digits[0] = '1';
        d.count = std::max(keep, 1);
        if (keep > 0)
            std::fill(d.digits + 1, d.digits + keep, '0');
        ++d.exponent;
    }
}

void DropTrailingZeros(Decimal& d)
{
    while (d.count > 0 && d.digits[d.count - 1] == '0')
        --d.count;
}

char DigitAt(const Decimal& d, int index)
{
    return index >= 0 && index < d.count ? d.digits[index] : '0';
}

// Writes pieces into a string sized exactly once.
class Writer {
public:
    explicit Writer(std::string& out) : p_(out.data()) {}
    void Put(char c) { *p_++ = c; }
    void Put(const std::string& s)
    {
        std::memcpy(p_, s.data(), s.size());
        p_ += s.size();
    }
    void Put(const char* s, std::size_t n)
    {
        std::memcpy(p_, s, n);
        p_ += n;
    }
private:
    char* p_;
};

// The sign and the integer digits of a fixed-point text ("0" when there are none), with
// `group` between groups of three (nothing when it is empty).
void PutSignAndInteger(Writer& w, const Decimal& d, const std::string& group)
{
    if (d.negative)
        w.Put('-');
    const int e = d.exponent;
    if (e <= 0) {
        w.Put('0');
        return;
    }
    for (int j = 0; j < e; ++j) {
        if (j > 0 && (e - j) % 3 == 0)
            w.Put(group);
        w.Put(DigitAt(d, j)); // digits past the expansion's last one are zeros
    }
}

// FormatGrouped writes at most this many decimals; it also pads the exponent of its
// scientific texts to that many digits, so the exponent buffer below holds this many.
constexpr int kMaxDecimals = 15;

int ExponentDigits(int e)
{
    int n = 1;
    for (e = std::abs(e); e >= 10; e /= 10)
        ++n;
    return n;
}

// "d.dddE-x" from the significant digits of `d` (trailing zeros already dropped); the
// exponent is written with at least `minExponentDigits` digits.
std::string Scientific(const Decimal& d, const NumberFormat& format, int minExponentDigits)
{
    const int e = d.exponent - 1;
    const int expDigits = std::max(ExponentDigits(e), std::min(minExponentDigits, kMaxDecimals));
    std::size_t len = (d.negative ? 1 : 0) + 1 + 1 + (e < 0 ? 1 : 0) + static_cast<std::size_t>(expDigits);
    if (d.count > 1)
        len += format.DecimalSeparator.size() + static_cast<std::size_t>(d.count - 1);
    std::string out(len, '\0');
    Writer w(out);
    if (d.negative)
        w.Put('-');
    w.Put(d.digits[0]);
    if (d.count > 1) {
        w.Put(format.DecimalSeparator);
        w.Put(d.digits + 1, static_cast<std::size_t>(d.count - 1));
    }
    w.Put('E');
    if (e < 0)
        w.Put('-');
    // A double's decimal exponent has at most three digits; the rest is the padding.
    static_assert(kMaxDecimals >= 3);
    char exp[kMaxDecimals];
    int magnitude = std::abs(e);
    for (int i = expDigits - 1; i >= 0; --i) {
        exp[i] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    w.Put(exp, static_cast<std::size_t>(expDigits));
    return out;
}

std::string GroupedZero(int decimals, const NumberFormat& format)
{
    std::string out(1 + (decimals > 0 ? format.DecimalSeparator.size() + static_cast<std::size_t>(decimals) : 0), '0');
    if (decimals > 0)
        out.replace(1, format.DecimalSeparator.size(), format.DecimalSeparator);
    return out;
}

// Both readers start alike: any number of leading blanks (the space character only), then
// an optional sign. Returns whether the sign was "-"; `i` ends on the first character after.
bool SkipBlanksAndSign(std::string_view text, std::size_t& i)
{
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        return text[i++] == '-';
    return false;
}

} // namespace

double ParseReal(std::string_view text, int& errorPos)
{
    const std::size_t n = text.size();
    std::size_t i = 0;
    const bool negative = SkipBlanksAndSign(text, i);
    const std::size_t numberBegin = i;
    const std::size_t intBegin = i;
    while (i < n && IsDigit(text[i]))
        ++i;
    const std::size_t intEnd = i;
    bool point = false;
    std::size_t fracBegin = i;
    if (i < n && text[i] == '.') {
        point = true;
        fracBegin = ++i;
        while (i < n && IsDigit(text[i]))
            ++i;
    }
    const std::size_t fracEnd = point ? i : fracBegin;
    if (intEnd == intBegin && !point) {
        errorPos = PositionOf(i);
        return 0.0;
    }
    long long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        if (i >= n || !IsDigit(text[i])) {
            errorPos = PositionOf(i);
            return 0.0;
        }
        for (; i < n && IsDigit(text[i]); ++i) {
            // Saturates far beyond any exponent that still matters.
            if (exponent < 100'000'000)
                exponent = exponent * 10 + (text[i] - '0');
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i < n) {
        errorPos = PositionOf(i);
        return 0.0;
    }
    errorPos = 0;

    const double zero = negative ? -0.0 : 0.0;
    if (intEnd == intBegin && fracEnd == fracBegin)
        return zero; // a mantissa without digits (".") reads as 0

    // The text is a number: convert it, correctly rounded, in one go. Every power of ten is
    // converted exactly, so texts whose power of ten lies beyond +-5120 simply overflow when
    // huge and read as 0 when tiny, like any other value outside the double range.
    double value = 0.0;
    const auto res = std::from_chars(text.data() + numberBegin, text.data() + n, value, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Overflow or underflow: the place of the first significant digit tells which.
        long long magnitude = 0;
        std::size_t k = intBegin;
        while (k < intEnd && text[k] == '0')
            ++k;
        if (k < intEnd) {
            magnitude = static_cast<long long>(intEnd - k);
        } else {
            k = fracBegin;
            while (k < fracEnd && text[k] == '0')
                ++k;
            if (k == fracEnd)
                return zero;
            magnitude = -static_cast<long long>(k - fracBegin);
        }
        if (magnitude + exponent > 0)
            throw FloatingPointError(FloatFault::Overflow);
        return zero;
    }
    if (res.ec != std::errc{} || res.ptr != text.data() + n) {
        // Cannot happen for a validated text; read it as an error rather than a wrong value.
        errorPos = PositionOf(static_cast<std::size_t>(res.ptr - text.data()));
        return 0.0;
    }
    return negative ? -value : value;
}

int32_t ParseInteger(std::string_view text, int& errorPos)
{
    const std::size_t n = text.size();
    std::size_t i = 0;
    const bool negative = SkipBlanksAndSign(text, i);
    bool hex = false;
    if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }

    uint32_t magnitude = 0;
    if (hex) {
        if (i >= n || HexValue(text[i]) < 0) {
            errorPos = PositionOf(i);
            return 0;
        }
        int significant = 0;
        for (; i < n; ++i) {
            const int digit = HexValue(text[i]);
            if (digit < 0)
                break;
            if (magnitude == 0 && digit == 0)
                continue; // leading zeros do not count
            if (++significant > 8) {
                errorPos = PositionOf(i);
                return 0;
            }
            magnitude = (magnitude << 4) | static_cast<uint32_t>(digit);
        }
        // 80000000..FFFFFFFF are the negative numbers of the 32-bit pattern; the sign then
        // negates that pattern.
    } else {
        if (i >= n || !IsDigit(text[i])) {
            errorPos = PositionOf(i);
            return 0;
        }
        const uint64_t limit = negative ? 2147483648u : 2147483647u;
        uint64_t value = 0;
        for (; i < n && IsDigit(text[i]); ++i) {
            value = value * 10 + static_cast<uint64_t>(text[i] - '0');
            if (value > limit) {
                errorPos = PositionOf(i);
                return 0;
            }
        }
        magnitude = static_cast<uint32_t>(value);
    }
    if (i < n) {
        errorPos = PositionOf(i);
        return 0;
    }
    errorPos = 0;
    const uint32_t bits = negative ? 0u - magnitude : magnitude;
    return static_cast<int32_t>(bits);
}

int64_t TruncToInt(double value)
{
    // -2^63 is the lowest 64-bit integer; 2^63 is already out of range. NaN fails both tests.
    constexpr double kLimit = 9223372036854775808.0;
    if (!(value >= -kLimit && value < kLimit))
        throw FloatingPointError(FloatFault::Invalid);
    return static_cast<int64_t>(value);
}

int64_t RoundToInt(double value)
{
    if (std::isnan(value))
        throw FloatingPointError(FloatFault::Invalid);
    // Independent of the rounding mode: value - floor(value) is exact for every double.
    double rounded = std::floor(value);
    const double fraction = value - rounded;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0.0))
        rounded += 1.0;
    return TruncToInt(rounded);
}

std::string FormatGeneral(double value, const NumberFormat& format)
{
    RequireFinite(value);
    if (value == 0.0)
        return "0";
    Decimal d = Expand(value);
    RoundTo(d, 15);
    DropTrailingZeros(d);
    if (d.exponent < -3 || d.exponent > 15)
        return Scientific(d, format, 1);

    const int e = d.exponent;
    const int intDigits = e > 0 ? e : 1;
    const int fracDigits = std::max(0, d.count - e); // with the zeros right after the point
    std::size_t len = (d.negative ? 1 : 0) + static_cast<std::size_t>(intDigits);
    if (fracDigits > 0)
        len += format.DecimalSeparator.size() + static_cast<std::size_t>(fracDigits);
    std::string out(len, '\0');
    Writer w(out);
    PutSignAndInteger(w, d, std::string());
    if (fracDigits > 0) {
        w.Put(format.DecimalSeparator);
        for (int j = 0; j < fracDigits; ++j)
            w.Put(DigitAt(d, e + j));
    }
    return out;
}

std::string FormatGrouped(double value, int decimals, const NumberFormat& format)
{
    RequireFinite(value);
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    if (value == 0.0)
        return GroupedZero(decimals, format);
    Decimal d = Expand(value);
    // Round at the D-th decimal, but keep no more than seven significant digits.
    const int keep = std::min(7, d.exponent + decimals);
    RoundTo(d, keep);
    if (d.count == 0)
        return GroupedZero(decimals, format); // rounded to zero: no "-"
    if (d.exponent > 7) {
        DropTrailingZeros(d);
        return Scientific(d, format, decimals);
    }

    const int e = d.exponent;
    const int intDigits = e > 0 ? e : 1;
    const int separators = e > 3 ? (e - 1) / 3 : 0;
    std::size_t len = (d.negative ? 1 : 0) + static_cast<std::size_t>(intDigits)
        + static_cast<std::size_t>(separators) * format.ThousandSeparator.size();
    if (decimals > 0)
        len += format.DecimalSeparator.size() + static_cast<std::size_t>(decimals);
    std::string out(len, '\0');
    Writer w(out);
    PutSignAndInteger(w, d, format.ThousandSeparator); // past the seventh digit: zeros
    if (decimals > 0) {
        w.Put(format.DecimalSeparator);
        for (int j = 0; j < decimals; ++j)
            w.Put(DigitAt(d, e + j));
    }
    return out;
}

} // namespace zomir
