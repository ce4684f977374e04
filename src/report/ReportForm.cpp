// SPDX-License-Identifier: MIT
#include "report/ReportForm.h"

namespace zomir {

// Gives an otherwise empty report dialog its object name and title.
TReportForm::TReportForm()
{
    setObjectName(QStringLiteral("ReportForm"));
    setWindowTitle(QStringLiteral("Отчет"));
}

} // namespace zomir
