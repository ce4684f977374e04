// SPDX-License-Identifier: MIT
#include "note/Notation.h"

namespace zomir {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::string ShownTyped(const std::string& text, const NumberFormat& format)
{
    std::string out;
    bool open = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Both neighbours must be digits, so "1.2.3" has both points replaced, while the index
        // checks leave a point at either end, as in ".5" or "5.", unchanged.
        if (c == '.' && i > 0 && i + 1 < text.size() && IsDigit(text[i - 1]) && IsDigit(text[i + 1]))
            out += format.DecimalSeparator;
        else if (c == '"') {
            // Quotes alternate by order alone, so an unpaired last one becomes «.
            out += open ? "«" : "»";
            open = !open;
        } else
            out += c;
    }
    return out;
}

std::string SchemeDesignation(const std::string& scheme)
{
    if (scheme == "T/Y-0")
        return "Д/Ун-11";
    if (scheme == "Y/Y-0")
        return "У/Ун-0";
    if (scheme == "Y/Z-0")
        return "У/Zн-11";
    // Matching is exact and case-sensitive; any other text, empty included, comes back unchanged.
    return scheme;
}

} // namespace zomir
