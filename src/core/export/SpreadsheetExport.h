// SPDX-License-Identifier: MIT
// Export of the report to a new spreadsheet workbook through the automation layer.
#pragma once
#include <string>
#include <string_view>

#include "common/MessageSink.h"
#include "export/Automation.h"
#include "report/ReportTable.h"

namespace zomir {

// The program's reference to the spreadsheet application: set while an export runs, empty
// after a successful one; a failed export leaves it set until the next export replaces it.
extern Variant ExcelApp;

// Whether the programmatic identifier names a server installed on this desktop.
bool IsProgIdRegistered(const std::string& progId);

// Whether a spreadsheet would take a cell's text for a formula rather than a value: it begins
// with "=", "@", a tab or a carriage return, or with "+" or "-" followed by anything but a plain
// number shape (digits, ".", ",", blanks " " and U+00A0, optionally "E" or "e" after a digit,
// then an optional sign and one or more digits), unless it is made of "-" alone. "-0,50",
// "-1.5E-05", "-" and "---" are values; "-2+3", "-A1", "---1" and "+cmd|' /C calc'!A0" are
// formulas (or malformed ones).
bool IsFormulaLike(std::string_view text);

// The block the export writes: the names row, the units row and one row per leading
// filled report row (FilledRowCount), twelve texts each, every cell the table's text as it
// is: what the spreadsheet makes of it, a number or a text, is the spreadsheet's. A report
// file may come from anyone, so a text the spreadsheet would take for a formula (IsFormulaLike)
// goes with the spreadsheet's text prefix, an apostrophe, and stays the text it is.
VariantArray BuildExportBlock(const ReportTable& table);

// Copies the report into a new workbook of "Excel.Application" and shows it. Automation
// failures propagate as AutomationError; the table is never changed.
void ExportReportToExcel(const ReportTable& table, MessageSink& messages);

} // namespace zomir
