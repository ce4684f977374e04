// SPDX-License-Identifier: MIT
// The six number-text operations. Reading always takes "." as the decimal point; writing
// uses the separators of the user's regional settings, passed in explicitly.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zomir {

// Separators as UTF-8 texts of one character each; an empty thousands separator writes no
// grouping. Defaults are the ones used when the regional settings cannot be read.
struct NumberFormat {
    std::string DecimalSeparator = ".";
    std::string ThousandSeparator = ",";
};

// Text -> double. Accepted: spaces, an optional sign, digits with an optional "." and
// further digits (a lone "." reads as 0), an optional exponent "E"/"e" with an optional sign
// and at least one digit, nothing after. errorPos is 0 for a number, else the 1-based
// position of the first character that does not fit (one past the end when the text ends
// too early, 1 for an empty text); the value is then 0. The conversion is correctly rounded
// for any length of text and any exponent: a value beyond the double range raises
// FloatingPointError (overflow), a tiny one reads as a denormal or a (signed) zero.
double ParseReal(std::string_view text, int& errorPos);

// Text -> 32-bit integer: spaces, an optional sign, then decimal digits or hexadecimal ones
// after "$", "x", "X", "0x", "0X". Hexadecimal numbers have up to eight significant digits
// and 80000000..FFFFFFFF are the negative 32-bit patterns, negated again by a "-". errorPos
// as for ParseReal; a number out of range is reported at the digit that leaves the range.
int32_t ParseInteger(std::string_view text, int& errorPos);

// Truncation toward zero to 64 bits; outside that range: FloatingPointError (invalid).
int64_t TruncToInt(double value);

// Nearest integer, ties to even; outside the 64-bit range: FloatingPointError (invalid).
int64_t RoundToInt(double value);

// The two writers round the value's 18-significant-digit expansion half away from zero.
// An infinity or NaN raises FloatingPointError (overflow, invalid): it stands for a fault
// that was missed where the value was computed.

// 15 significant digits, trailing zeros dropped; fixed-point without grouping while the
// rounded value has between -3 (0.0001) and 15 digits before the point, else "1.5E-5" style.
std::string FormatGeneral(double value, const NumberFormat& format = NumberFormat{});

// Grouped fixed-point text with exactly `decimals` decimals (the program uses 2 or 0; taken
// as 0..15), rounded to at most 7 significant digits; no "-" when it rounds to zero. When the
// rounded value has more than seven digits before the point (9999999.5 with 0 decimals rounds
// to 10000000), the text is scientific with 7 significant digits and an exponent of at least
// `decimals` digits ("1.234568E07").
std::string FormatGrouped(double value, int decimals, const NumberFormat& format = NumberFormat{});

} // namespace zomir
