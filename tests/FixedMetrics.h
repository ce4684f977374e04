// SPDX-License-Identifier: MIT
// Text metrics for layouts tested and timed without a font: every character as wide as every
// other, so that a layout's sizes follow from its texts' lengths alone.
#pragma once
#include <algorithm>
#include <string>

#include "plot/ReachPicture.h"

namespace zomir::test {

// `plain` and `bold` logical units a character (UTF-8 characters, not bytes).
inline TextMetrics FixedMetrics(double plain, double bold, double ascent, double descent)
{
    TextMetrics metrics;
    metrics.Width = [plain, bold](const std::string& text, bool isBold) {
        const auto characters = std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
        return static_cast<double>(characters) * (isBold ? bold : plain);
    };
    metrics.Ascent = ascent;
    metrics.Descent = descent;
    return metrics;
}

// 7 pixels a character (8 in bold), like a 12 px sans serif: the windows' pictures.
inline TextMetrics SansMetrics() { return FixedMetrics(7, 8, 11, 3); }

// 5 points a character at 10 points (6 in bold), as wide as a serif face is on average: the note.
inline TextMetrics SerifMetrics() { return FixedMetrics(5, 6, 9, 3); }

} // namespace zomir::test
