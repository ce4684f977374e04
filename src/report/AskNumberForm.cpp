// SPDX-License-Identifier: MIT
#include "report/AskNumberForm.h"

namespace zomir {

// Builds an empty dialog that carries only its object name and window title.
TAskNumberForm::TAskNumberForm()
{
    setObjectName(QStringLiteral("AskNumberForm"));
    setWindowTitle(QStringLiteral("Запрос номера точки ОКЗ"));
}

} // namespace zomir
