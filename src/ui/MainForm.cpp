// SPDX-License-Identifier: MIT
#include "ui/MainForm.h"

namespace zomir {

// Names the main window and sets its title, without adding any widgets.
TMainForm::TMainForm()
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Зомир 2.1"));
}

void TMainForm::SetStatusDD(const QString&) {}

} // namespace zomir
