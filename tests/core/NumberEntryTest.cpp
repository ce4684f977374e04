// SPDX-License-Identifier: MIT
// Which cell texts the workbook server takes for numbers, their values and the number formats
// that show them as the same texts; everything else stays a text.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "export/NumberEntry.h"

namespace {

using namespace zomir;

const NumberFormat kPoint{".", ","};
const NumberFormat kComma{",", "\u00A0"};
const NumberFormat kCommaUngrouped{",", ""};
const NumberFormat kCommaSpace{",", " "};

struct EntryCase {
    std::string text;
    NumberFormat separators;
    std::optional<NumberEntry> expected;  // nullopt: stays a text
};

void PrintTo(const EntryCase& c, std::ostream* os)
{
    *os << "\"" << c.text << "\" with \"" << c.separators.DecimalSeparator << "\" \""
        << c.separators.ThousandSeparator << "\"";
}

class NumberEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(NumberEntryTest, ReadsAsTheSpreadsheetShowsIt)
{
    const EntryCase& c = GetParam();
    const std::optional<NumberEntry> entry = ReadNumberEntry(c.text, c.separators);
    ASSERT_EQ(entry.has_value(), c.expected.has_value()) << (entry ? entry->formatCode : "text");
    if (entry) {
        EXPECT_EQ(entry->value, c.expected->value);
        EXPECT_EQ(entry->formatCode, c.expected->formatCode);
    }
}

EntryCase Number(std::string text, const NumberFormat& separators, double value, std::string code)
{
    return {std::move(text), separators, NumberEntry{value, std::move(code)}};
}

EntryCase Text(std::string text, const NumberFormat& separators) { return {std::move(text), separators, std::nullopt}; }

// What FormatGrouped and FormatGeneral write, in the separators they were written with.
INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberEntryTest,
    ::testing::Values(
        Number("12.11", kPoint, 12.11, "#,##0.00"), Number("0.00", kPoint, 0, "#,##0.00"),
        Number("0.50", kPoint, 0.5, "#,##0.00"), Number("1,234.57", kPoint, 1234.57, "#,##0.00"),
        Number("123,456.80", kPoint, 123456.8, "#,##0.00"), Number("1,234,567", kPoint, 1234567, "#,##0"),
        Number("-5.61", kPoint, -5.61, "#,##0.00"), Number("-1,234.57", kPoint, -1234.57, "#,##0.00"),
        Number("183", kPoint, 183, "#,##0"), Number("0", kPoint, 0, "#,##0"),
        // FormatGeneral writes no grouping: four digits and more keep a plain format.
        Number("2093", kPoint, 2093, "0"), Number("1957.2", kPoint, 1957.2, "0.0"),
        Number("0.0001", kPoint, 0.0001, "#,##0.0000"),
        Number("123456789012345", kPoint, 123456789012345.0, "0"),
        Number("1.234568E07", kPoint, 12345680, "0.000000E-00"), Number("1.234568E7", kPoint, 12345680, "0.000000E-0"),
        Number("1.5E-5", kPoint, 1.5e-5, "0.0E-0"), Number("1E15", kPoint, 1e15, "0E-00"),
        Number("-1E-300", kPoint, -1e-300, "0E-000"), Number("2E+5", kPoint, 2e5, "0E+0"),
        Number("9.99E307", kPoint, 9.99e307, "0.00E-000"),
        Number("0." + std::string(29, '0') + "1", kPoint, 1e-30, "#,##0." + std::string(30, '0')),
        Number("12,11", kComma, 12.11, "#,##0.00"), Number("1\u00A0234,57", kComma, 1234.57, "#,##0.00"),
        Number("1\u00A0234\u00A0567", kComma, 1234567, "#,##0"), Number("-0,01", kComma, -0.01, "#,##0.00"),
        Number("1957,2", kComma, 1957.2, "0.0"), Number("2093", kComma, 2093, "0"), Number("183", kComma, 183, "#,##0"),
        Number("1,234568E07", kComma, 12345680, "0.000000E-00"),
        Number("1234,57", kCommaUngrouped, 1234.57, "0.00"), Number("12,11", kCommaUngrouped, 12.11, "0.00"),
        Number("183", kCommaUngrouped, 183, "0"), Number("1 234,57", kCommaSpace, 1234.57, "#,##0.00"),
        // A thousands separator that is the decimal one groups nothing.
        Number("1.234", NumberFormat{".", "."}, 1.234, "0.000")));

INSTANTIATE_TEST_SUITE_P(
    Texts, NumberEntryTest,
    ::testing::Values(
        Text("", kPoint), Text("---", kPoint), Text("К-1", kPoint), Text("12 А", kPoint), Text("Тср < 0,4 с", kPoint),
        // Grouping must be whole groups of three after a first group of one to three.
        Text("1,2,3", kPoint), Text("12,3456", kPoint), Text("1,23", kPoint), Text("1234,567", kPoint),
        Text("1,234.5.6", kPoint), Text("1.234.567", kPoint),
        // The other locale's separators, or a blank that is not the thousands separator.
        Text("12,11", kPoint), Text("1\u00A0234.57", kPoint), Text("1,234.57", kComma), Text("12.11", kComma),
        Text("1 234,57", kComma), Text("1\u00A0\u00A0234", kComma), Text("1\u00A0234,57", kCommaUngrouped),
        // Texts the cell would not show as they are.
        Text("12.", kPoint), Text(".5", kPoint), Text("+5", kPoint), Text("-0", kPoint), Text("-0.00", kPoint),
        Text("007", kPoint), Text("01.5", kPoint), Text(" 12", kPoint), Text("12 ", kPoint), Text("1e5", kPoint),
        Text("12.5E3", kPoint), Text("0E5", kPoint), Text("1,234E5", kPoint), Text("1E", kPoint), Text("1E-0", kPoint),
        Text("1E0007", kPoint),
        // Beyond what the spreadsheet holds or shows exactly.
        Text("1E308", kPoint), Text("1E-308", kPoint), Text("1E999", kPoint), Text("1234567890123456", kPoint),
        Text("1.2345678901234567", kPoint), Text("0." + std::string(30, '0') + "1", kPoint)));

} // namespace
