// SPDX-License-Identifier: MIT
#include "ui/AboutProgramForm.h"

namespace zomir {

// Builds an empty dialog that carries only its object name and window title.
TAboutProgramForm::TAboutProgramForm()
{
    setObjectName(QStringLiteral("AboutProgramForm"));
    setWindowTitle(QStringLiteral("О программе..."));
}

} // namespace zomir
