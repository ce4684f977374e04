// SPDX-License-Identifier: MIT
// Regional settings: the separators used when numbers are written.
#pragma once
#include "common/NumberText.h"

namespace zomir {

// Separators read from the user's locale ("." and "," when they cannot be read). A
// thousands separator that Windows-1251 cannot store is written as the no-break space.
NumberFormat ReadRegionalSettings();

// The separators in force; read at start and again on every locale change. The program's
// workbook server is told of them each time (SetWorkbookSeparators).
const NumberFormat& CurrentNumberFormat();
void RefreshRegionalSettings();
void SetCurrentNumberFormat(const NumberFormat& format);  // tests

// Puts the C library's numeric locale back to "C" once the application object exists: on
// Unix that object sets the C library's locale from the environment, and a library that writes
// numbers into a file with printf would then write the user's decimal comma ("3,43", which a
// spreadsheet reads as 3). The numbers the program shows keep the user's separators: QLocale's
// system locale reads the environment itself. On Windows Qt leaves the C library's locale
// alone, and it is "C" already.
void UseClassicNumbersInLibraries();

// Reads the settings now and again whenever the application is told that the system's
// regional settings changed (QEvent::LocaleChange). Needs the application object.
void InstallRegionalSettingsHook();

} // namespace zomir
