// SPDX-License-Identifier: MIT
#include "platform/SystemFileDialogs.h"

#include <QFileDialog>

#include "platform/QtDialogTexts.h"

namespace zomir {

bool QtDrawsFileDialogs()
{
    return true;
}

void PrepareFileDialog(QFileDialog* dialog)
{
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    // "Cancel" is a standard button, whose text the file dialog does not translate itself.
    dialog->setLabelText(QFileDialog::Reject, QtStandardButtonText("Cancel"));
}

} // namespace zomir
