// SPDX-License-Identifier: MIT
// Export of the report to a new spreadsheet workbook through the automation layer.
#pragma once
#include <string>

#include "common/Messages.h"
#include "report/ReportTable.h"

namespace zomir {

// Copies the report into a new workbook of "Excel.Application" and shows it. Automation
// failures propagate as AutomationError; the table is never changed.
void ExportReportToExcel(const ReportTable& table, MessageSink& messages);

} // namespace zomir
