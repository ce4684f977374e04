// SPDX-License-Identifier: MIT
#include "report/ToExcelUnit.h"

namespace zomir {

// Tells the user through the message sink that MS Excel must be installed.
void ExportReportToExcel(const ReportTable&, MessageSink& messages)
{
    messages.Message("Требуется установить MS Excel на компьютер");
}

} // namespace zomir
