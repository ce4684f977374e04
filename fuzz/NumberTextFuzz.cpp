// SPDX-License-Identifier: MIT
// Arbitrary texts through the number readers; every accepted number must write and read
// back, and decimal integers must agree with the C library's reading.
#include "common/NumberText.h"
#include "common/PlatformError.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

const zomir::NumberFormat kDot{".", ","};
const zomir::NumberFormat kCommaNbsp{",", "\xC2\xA0"};
const zomir::NumberFormat kNoGroups{".", ""};

// Reads `text` back and checks it lies within `tolerance` of `value`. A text whose rounding
// went beyond the largest double may overflow on the way back, but only then.
void RequireReadsBack(const std::string& text, double value, long double tolerance)
{
    int pos = -1;
    try {
        const double back = zomir::ParseReal(text, pos);
        Require(pos == 0);
        Require(std::fabs(static_cast<long double>(back) - value) <= tolerance);
    } catch (const zomir::FloatingPointError& e) {
        Require(e.Fault() == zomir::FloatFault::Overflow);
        Require(std::fabs(value) > 1.797693e308);
    }
}

void CheckReal(std::string_view text)
{
    int pos = -1;
    double value = 0;
    try {
        value = zomir::ParseReal(text, pos);
    } catch (const zomir::FloatingPointError& e) {
        Require(e.Fault() == zomir::FloatFault::Overflow);
        return;
    }
    Require(pos >= 0 && static_cast<std::size_t>(pos) <= text.size() + 1);
    if (pos != 0)
        return;
    Require(std::isfinite(value));

    const long double magnitude = std::fabs(static_cast<long double>(value));
    const long double tiny = std::numeric_limits<double>::denorm_min();

    // 15 significant digits: off by at most half a unit in the 15th digit, plus the rounding
    // of the text read back to a double.
    const std::string general = zomir::FormatGeneral(value, kDot);
    RequireReadsBack(general, value, magnitude * (5e-15L + DBL_EPSILON) + tiny);
    std::string withComma = general;
    std::replace(withComma.begin(), withComma.end(), '.', ',');
    Require(zomir::FormatGeneral(value, kCommaNbsp) == withComma);

    // Grouped: two decimals, no more than seven significant digits.
    const std::string grouped = zomir::FormatGrouped(value, 2, kNoGroups);
    const long double groupedTolerance = std::max(0.005L, magnitude * 5.0000001e-7L) * 1.000001L + tiny;
    RequireReadsBack(grouped, value, groupedTolerance);
    const std::string whole = zomir::FormatGrouped(value, 0, kNoGroups);
    RequireReadsBack(whole, value, std::max(0.5L, magnitude * 5.0000001e-7L) * 1.000001L + tiny);
    zomir::FormatGrouped(value, 2, kDot);
    zomir::FormatGrouped(value, 0, kCommaNbsp);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void CheckInteger(std::string_view text)
{
    int pos = -1;
    const int32_t value = zomir::ParseInteger(text, pos);
    Require(pos >= 0 && static_cast<std::size_t>(pos) <= text.size() + 1);
    if (pos != 0)
        Require(value == 0);

    // Reference: blanks, an optional sign, then the digits of the rest.
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    std::size_t signEnd = i;
    if (signEnd < text.size() && (text[signEnd] == '+' || text[signEnd] == '-'))
        ++signEnd;
    const std::string_view digits = text.substr(signEnd);
    const bool negative = signEnd > i && text[i] == '-';

    bool decimal = !digits.empty();
    for (const char c : digits)
        decimal = decimal && IsDigit(c);
    if (decimal) {
        const std::string copy(text);
        errno = 0;
        char* end = nullptr;
        const long long reference = std::strtoll(copy.c_str(), &end, 10);
        Require(end == copy.c_str() + copy.size());
        const bool inRange = errno != ERANGE && reference >= INT32_MIN && reference <= INT32_MAX;
        Require(inRange == (pos == 0));
        if (inRange)
            Require(value == reference);
        return;
    }

    // Hexadecimal: up to eight significant digits as a 32-bit pattern, then the sign.
    std::size_t prefix = 0;
    if (!digits.empty() && (digits[0] == '$' || digits[0] == 'x' || digits[0] == 'X'))
        prefix = 1;
    else if (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        prefix = 2;
    const std::string_view hex = digits.substr(prefix);
    bool isHex = prefix > 0 && !hex.empty();
    for (const char c : hex)
        isHex = isHex && std::isxdigit(static_cast<unsigned char>(c));
    if (!isHex) {
        Require(pos != 0);
        return;
    }
    const std::size_t firstSignificant = hex.find_first_not_of('0');
    const std::size_t significant = firstSignificant == std::string_view::npos ? 0 : hex.size() - firstSignificant;
    Require((significant <= 8) == (pos == 0));
    if (pos == 0) {
        const std::string copy(hex);
        const auto bits = static_cast<uint32_t>(std::strtoull(copy.c_str(), nullptr, 16));
        Require(value == static_cast<int32_t>(negative ? 0u - bits : bits));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckReal(text);
    CheckInteger(text);
    return 0;
}
