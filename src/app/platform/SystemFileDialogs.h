// SPDX-License-Identifier: MIT
// The file dialogs as the system has them. On Windows, the system's own dialogs (Russian on a
// Russian Windows), opening first in the user's Documents and then in the folder last used,
// never in the program's folder. Elsewhere, Qt's own dialog, speaking Russian through Qt's own
// translation (platform/QtDialogTexts.h). One implementation file per system.
#pragma once

class QFileDialog;

namespace zomir {

// Once, when a dialog is made, after its accept mode: which dialog, in which folder it opens
// first.
void PrepareFileDialog(QFileDialog* dialog);

} // namespace zomir
