// SPDX-License-Identifier: MIT
#include "platform/SystemFileDialogs.h"

#include <QFileDialog>
#include <QStandardPaths>

#include "platform/QtDialogTexts.h"

namespace zomir {

bool QtDrawsFileDialogs()
{
    // The system's dialogs speak the system's language.
    return false;
}

void PrepareFileDialog(QFileDialog* dialog)
{
    dialog->setOption(QFileDialog::DontUseNativeDialog, false);
    // The program's folder is where it was started from, often Program Files: never offered.
    dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

} // namespace zomir
