// SPDX-License-Identifier: MIT
// Qt's own Russian texts for the dialogs that Qt draws itself: the print preview on every
// system, and where the system has none of its own, the print dialog and the file dialog. The
// translation is Qt's (qtbase_ru.qm: Debian's qt6-translations-l10n, or the translations/
// folder beside the program on Windows), applied to those dialogs alone: the message boxes'
// standard buttons keep their English captions. Without the file every dialog stays English.
#pragma once
#include <QString>

namespace zomir {

// At start, once the application object exists; again does nothing.
void InstallQtDialogTexts();

// Qt's Russian caption of a standard button ("Cancel"), which a dialog's button box takes
// from no dialog's context; `english` itself without the translation.
QString QtStandardButtonText(const char* english);

// Whether the file dialog's contexts are translated: this system's file dialogs are Qt's own.
// One answer for each system (SystemFileDialogsPosix.cpp, SystemFileDialogsWindows.cpp).
bool QtDrawsFileDialogs();

} // namespace zomir
