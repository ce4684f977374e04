// SPDX-License-Identifier: MIT
// What a spreadsheet makes of a text entered into a cell: a number written in the user's
// separators becomes a number, shown through a number format that gives back the same text.
// Qt-free.
//
// A number format code always groups with "," and marks decimals with "."; the spreadsheet
// shows them with the separators of whoever reads the workbook. In the regional settings the
// export ran in, a number cell therefore shows exactly the text it was entered as (the same
// digits, decimals, grouping and exponent). A reader with other separators sees the same
// digits, decimals, grouping and exponent in his own separators: "1 234,57" entered under
// "," and U+00A0 reads "1,234.57" under "." and ",".
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "common/NumberText.h"

namespace zomir {

struct NumberEntry {
    double value = 0;
    std::string formatCode;  // "0", "#,##0.00", "0.000000E-00", ...

    bool operator==(const NumberEntry&) const = default;
};

// The number a cell's text stands for, when the cell can show it as exactly the same text;
// nullopt leaves the text a text. Accepted, with nothing before or after:
//   - an optional "-" (not on a zero), integer digits without a superfluous leading zero, either
//     ungrouped or in groups of three after a first group of one to three digits, joined by
//     the thousands separator; then optionally the decimal separator and at least one digit;
//     the number has grouping in its format when the text has it, or could have it (three
//     integer digits or fewer under a thousands separator);
//   - or the scientific form: one digit 1 to 9, optionally the decimal separator and further
//     digits, "E", an optional "+" or "-" and one to three digits, as "1.234568E07" or
//     "1.5E-5"; the format writes the exponent's sign as the text does ("E+" always, else
//     only for a negative exponent) and at least as many exponent digits.
// At most 15 significant digits and 30 decimals (what the spreadsheet can show exactly), a
// decimal exponent within ±307 (what it can hold). A thousands separator equal to the decimal
// one, or a digit, a sign or "E", groups nothing.
std::optional<NumberEntry> ReadNumberEntry(std::string_view text, const NumberFormat& separators);

} // namespace zomir
