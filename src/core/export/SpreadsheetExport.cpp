// SPDX-License-Identifier: MIT
#include "export/SpreadsheetExport.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace zomir {

Variant ExcelApp;

namespace {

constexpr const char* kProgId = "Excel.Application";
constexpr const char* kSheetName = "Расчет ОКЗ";

// R, X, Z, I and T are Latin, the subscripts Cyrillic; no blanks inside the bars of |Zф-н|.
constexpr std::array<const char*, kReportCols> kNames = {
    "№ точки", "Rт/3", "Xт/3", "Rл", "Xл", "Rпр", "Rф-н", "Xф-н", "|Zф-н|", "Iокз", "Iср", "Tср",
};
// Currents in Cyrillic "А"; the time unit is the Latin "c".
constexpr std::array<const char*, kReportCols> kUnits = {
    "", "мОм", "мОм", "мОм", "мОм", "мОм", "мОм", "мОм", "мОм", "А", "А", "c",
};

// What the spreadsheet takes for "this entry is a text"; the cell does not show it.
constexpr const char* kTextPrefix = "'";

// The no-break space U+00A0 in UTF-8, a thousands separator.
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

bool IsDigit(char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; }

// Digits, decimal and thousands separators and blanks only, after a sign: "1 234,57",
// "-0,50", "1.5E-05" with an exponent of one or more digits after a digit.
bool IsPlainNumberShape(std::string_view text)
{
    bool digits = false;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.substr(i).starts_with(kNoBreakSpace)) {
            i += kNoBreakSpace.size();
            continue;
        }
        const char ch = text[i];
        if (IsDigit(ch)) {
            digits = true;
        } else if (ch != '.' && ch != ',' && ch != ' ') {
            break;
        }
        ++i;
    }
    if (i == text.size())
        return true;
    if ((text[i] != 'E' && text[i] != 'e') || !digits)
        return false;
    std::string_view exponent = text.substr(i + 1);
    if (exponent.starts_with('+') || exponent.starts_with('-'))
        exponent.remove_prefix(1);
    return !exponent.empty() && std::all_of(exponent.begin(), exponent.end(), IsDigit);
}

constexpr int kNarrowWidth = 8;
constexpr int kTimeWidth = 11;
constexpr int kAlignCenter = 3;
constexpr int kAlignRight = 4;
constexpr int kLineContinuous = 1;

} // namespace

bool IsProgIdRegistered(const std::string& progId)
{
    return SystemAutomationRegistry().IsProgIdRegistered(progId);
}

bool IsFormulaLike(std::string_view text)
{
    if (text.empty())
        return false;
    switch (text.front()) {
    case '=':
    case '@':
    case '\t':
    case '\r':
        return true;
    case '-':
        // Dashes alone, the "---" of a point with no device, are a value, whatever their count.
        if (text.find_first_not_of('-') == std::string_view::npos)
            return false;
        [[fallthrough]];
    case '+':
        return !IsPlainNumberShape(text.substr(1));
    default:
        return false;
    }
}

VariantArray BuildExportBlock(const ReportTable& table)
{
    const int n = table.FilledRowCount();
    const int c = ReportTable::ColCount();
    VariantArray block(n + 2, c);
    for (int k = 0; k < c; ++k) {
        block.At(1, k + 1) = kNames[static_cast<std::size_t>(k)];
        block.At(2, k + 1) = kUnits[static_cast<std::size_t>(k)];
    }
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < c; ++k) {
            const std::string& text = table.Cell(k, i);
            block.At(3 + i, k + 1) = IsFormulaLike(text) ? kTextPrefix + text : text;
        }
    }
    return block;
}

void ExportReportToExcel(const ReportTable& table, MessageSink& messages)
{
    if (!IsProgIdRegistered(kProgId)) {
        messages.Message("Требуется установить MS Excel на компьютер");
        return;
    }

    // Attach to a running application; when there is none (or attaching fails in any way)
    // start a new one. A failure to start leaves ExcelApp as it was.
    const AutomationRegistry& registry = SystemAutomationRegistry();
    DispatchPtr app;
    try {
        app = registry.GetActiveObject(kProgId);
    } catch (const AutomationError&) {
        app = registry.CreateObject(kProgId);
    }
    ExcelApp = Variant(std::move(app));

    ExcelApp.Get("Application").Put("EnableEvents", false);
    const Variant workbook = ExcelApp.Get("WorkBooks").Call("Add");
    workbook.Get("WorkSheets", {1}).Put("Name", kSheetName);

    const int n = table.FilledRowCount();
    const int c = ReportTable::ColCount();
    const Variant block(BuildExportBlock(table));

    const Variant cell1 = workbook.Get("WorkSheets", {1}).Get("Cells", {1, 1});
    const Variant cell2 = workbook.Get("WorkSheets", {1}).Get("Cells", {n + 2, c});
    const Variant range = workbook.Get("WorkSheets", {1}).Get("Range", {cell1, cell2});
    range.Put("Value", block);

    for (int column = 1; column <= 11; ++column)
        workbook.Get("WorkSheets", {1}).Get("Columns", {column}).Put("ColumnWidth", kNarrowWidth);
    workbook.Get("WorkSheets", {1}).Get("Columns", {12}).Put("ColumnWidth", kTimeWidth);

    workbook.Get("WorkSheets", {1}).Get("Rows", {1}).Get("Font").Put("Bold", true);
    workbook.Get("WorkSheets", {1}).Get("Rows", {2}).Get("Font").Put("Bold", true);
    workbook.Get("WorkSheets", {1}).Get("Rows", {1}).Put("HorizontalAlignment", kAlignCenter);
    workbook.Get("WorkSheets", {1}).Get("Rows", {2}).Put("HorizontalAlignment", kAlignCenter);
    for (int row = 3; row <= n + 2; ++row)
        workbook.Get("WorkSheets", {1}).Get("Rows", {row}).Put("HorizontalAlignment", kAlignRight);

    range.Get("Borders").Put("LineStyle", kLineContinuous);

    ExcelApp.Get("Application").Put("EnableEvents", true);
    ExcelApp.Get("Parent").Put("Visible", true);
    // Releasing the reference leaves the application open for the user.
    ExcelApp = Variant();
}

} // namespace zomir
