// SPDX-License-Identifier: MIT
#include "ui/ResultForm.h"

namespace zomir {

// Builds the calculation results dialog with just an object name and a window title.
TResultForm::TResultForm()
{
    setObjectName(QStringLiteral("ResultForm"));
    setWindowTitle(QStringLiteral("Результаты расчета"));
}

void TResultForm::SetTypeDD(const QString&) {}
void TResultForm::SetToknom(const QString&) {}
void TResultForm::SetKZ(const QString&) {}
void TResultForm::SetTokSR(const QString&) {}
void TResultForm::SetTimeSR(const QString&) {}
void TResultForm::SetStatusDD(const QString&) {}

} // namespace zomir
