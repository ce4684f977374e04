// SPDX-License-Identifier: MIT
#include "report/DeleteAllReportForm.h"

namespace zomir {

// Builds an empty dialog that carries only its object name and window title.
TDeleteAllReportForm::TDeleteAllReportForm()
{
    setObjectName(QStringLiteral("DeleteAllReportForm"));
    setWindowTitle(QStringLiteral("Удаление отчета"));
}

} // namespace zomir
