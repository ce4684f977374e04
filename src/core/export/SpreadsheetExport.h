// SPDX-License-Identifier: MIT
// Export of the report to a new spreadsheet workbook through the automation layer.
#pragma once
#include <string>

#include "common/MessageSink.h"
#include "export/Automation.h"
#include "report/ReportTable.h"

namespace zomir {

// The program's reference to the spreadsheet application: set while an export runs, empty
// after a successful one; a failed export leaves it set until the next export replaces it.
extern Variant ExcelApp;

// Whether the programmatic identifier names a server installed on this desktop.
bool IsProgIdRegistered(const std::string& progId);

// The block the export writes: the names row, the units row and one row per leading
// filled report row (FilledRowCount), twelve texts each. A point's name goes with the
// spreadsheet's text prefix, an apostrophe, so that it stays the text it is ("12", "1-2",
// "=1" are names, not a number, a date or a formula); the other cells go as the table holds
// them, and the spreadsheet turns its number texts into numbers.
VariantArray BuildExportBlock(const ReportTable& table);

// Copies the report into a new workbook of "Excel.Application" and shows it. Automation
// failures propagate as AutomationError; the table is never changed.
void ExportReportToExcel(const ReportTable& table, MessageSink& messages);

} // namespace zomir
