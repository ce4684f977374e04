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

// Text -> double. errorPos is 0 for a number, else the 1-based position of the first
// character that does not fit (one past the end when the text ends too early).
// A value beyond the double range raises FloatingPointError (overflow).
double ParseReal(std::string_view text, int& errorPos);

// Text -> 32-bit integer: decimal, or hexadecimal with "$", "x", "X", "0x", "0X".
int32_t ParseInteger(std::string_view text, int& errorPos);

// Truncation toward zero to 64 bits; outside that range: FloatingPointError (invalid).
int64_t TruncToInt(double value);

// Nearest integer, ties to even; outside the 64-bit range: FloatingPointError (invalid).
int64_t RoundToInt(double value);

// 15 significant digits, fixed-point for exponents -3..15, else "1.5E-5" style.
std::string FormatGeneral(double value, const NumberFormat& format = NumberFormat{});

// Grouped fixed-point text with `decimals` (2 or 0) digits, at most 7 significant digits.
std::string FormatGrouped(double value, int decimals, const NumberFormat& format = NumberFormat{});

} // namespace zomir
