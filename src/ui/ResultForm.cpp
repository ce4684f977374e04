// SPDX-License-Identifier: MIT
#include "ui/ResultForm.h"

namespace zomir {

TResultForm::TResultForm()
{
    setObjectName(QStringLiteral("ResultForm"));
    setWindowTitle(QStringLiteral("Результаты расчета"));
}

} // namespace zomir
