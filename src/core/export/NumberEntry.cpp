// SPDX-License-Identifier: MIT
#include "export/NumberEntry.h"

namespace zomir {

namespace {

// Reads a cell's text in one pass from left to right and yields a value with its format code, or
// nullopt as soon as a rule fails. ReadNumberEntry draws sign, integer digits, groups, fraction
// and exponent from a Scanner in that order, since each step goes on where the last one stopped.
// It then checks the limits on the collected digits, and builds both the text for ParseReal and
// the format code from the same pieces.
constexpr std::size_t kMaxSignificantDigits = 15;
constexpr std::size_t kMaxDecimals = 30;
constexpr std::size_t kMaxExponentDigits = 3;
constexpr int kMaxExponent = 307;

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// A separator can be told from the rest of a number.
bool Distinct(const std::string& separator)
{
    if (separator.empty())
        return false;
    for (char ch : separator)
        if (IsDigit(ch) || ch == '+' || ch == '-' || ch == 'E' || ch == 'e')
            return false;
    return true;
}

class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ == text_.size(); }

    // Moves on only when the text matches, so a caller can try one alternative after another. An
    // empty text never matches; otherwise "12" without a thousands separator would enter the
    // grouping loop and be refused for lack of three digits.
    bool Take(std::string_view what)
    {
        if (what.empty() || !text_.substr(pos_).starts_with(what))
            return false;
        pos_ += what.size();
        return true;
    }

    bool Take(char ch) { return Take(std::string_view(&ch, 1)); }

    std::string_view Digits()
    {
        const std::size_t begin = pos_;
        while (pos_ < text_.size() && IsDigit(text_[pos_]))
            ++pos_;
        return text_.substr(begin, pos_ - begin);
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

} // namespace

std::optional<NumberEntry> ReadNumberEntry(std::string_view text, const NumberFormat& separators)
{
    const std::string& decimal = separators.DecimalSeparator;
    if (!Distinct(decimal))
        return std::nullopt;
    const std::string& thousands = separators.ThousandSeparator;
    // An unusable thousands separator only turns grouping off, while an unusable decimal one
    // refuses every text.
    const std::string group = Distinct(thousands) && thousands != decimal ? thousands : std::string();

    Scanner scan(text);
    const bool negative = scan.Take('-');
    std::string integer(scan.Digits());
    if (integer.empty())
        return std::nullopt;
    bool grouped = false;
    if (integer.size() <= 3) {
        while (scan.Take(group)) {
            const std::string_view digits = scan.Digits();
            if (digits.size() != 3)
                return std::nullopt;
            integer += digits;
            grouped = true;
        }
    }
    // Tested after the groups are joined, so "0,123" grouped by "," is refused as "0123".
    if (integer.size() > 1 && integer.front() == '0')
        return std::nullopt;

    std::string fraction;
    if (scan.Take(decimal)) {
        fraction = scan.Digits();
        if (fraction.empty())
            return std::nullopt;
    }

    bool scientific = false;
    char exponentSign = 0;
    std::string exponent;
    if (scan.Take('E')) {
        // The format shows one digit before the point, never a zero there.
        if (grouped || integer.size() != 1 || integer == "0")
            return std::nullopt;
        scientific = true;
        if (scan.Take('+'))
            exponentSign = '+';
        else if (scan.Take('-'))
            exponentSign = '-';
        exponent = scan.Digits();
        if (exponent.empty() || exponent.size() > kMaxExponentDigits)
            return std::nullopt;
        if (exponentSign == '-' && exponent.find_first_not_of('0') == std::string::npos)
            return std::nullopt;  // "E-0" shows as "E0"
    }
    if (!scan.AtEnd())
        return std::nullopt;

    const std::string digits = integer + fraction;
    // Leading zeros do not count as significant, trailing ones do: "0.00120" gives the digits
    // "000120", of which three count.
    const std::size_t leading = digits.find_first_not_of('0');
    if (leading == std::string::npos && negative)
        return std::nullopt;  // a negative zero shows without its sign
    if (leading != std::string::npos && digits.size() - leading > kMaxSignificantDigits)
        return std::nullopt;
    if (fraction.size() > kMaxDecimals)
        return std::nullopt;
    // The exponent has one to three digits here, so stoi cannot overflow; testing scientific first
    // keeps it from throwing on an empty string.
    if (scientific && std::stoi(exponent) > kMaxExponent)
        return std::nullopt;

    std::string plain = (negative ? "-" : "") + integer;
    if (!fraction.empty())
        plain += "." + fraction;
    if (scientific)
        plain += std::string("E") + (exponentSign == '-' ? "-" : "") + exponent;
    int errorPos = 0;
    NumberEntry entry;
    entry.value = ParseReal(plain, errorPos);
    if (errorPos != 0)
        return std::nullopt;

    const std::string decimals = fraction.empty() ? std::string() : "." + std::string(fraction.size(), '0');
    if (scientific) {
        entry.formatCode = "0" + decimals + (exponentSign == '+' ? "E+" : "E-") + std::string(exponent.size(), '0');
    } else {
        // Four or more ungrouped digits must not get "#,##0", which would show a separator the
        // text lacks: "1234" gets "0".
        const bool groupable = grouped || (!group.empty() && integer.size() <= 3);
        entry.formatCode = (groupable ? "#,##0" : "0") + decimals;
    }
    return entry;
}

} // namespace zomir
