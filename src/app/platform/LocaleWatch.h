// SPDX-License-Identifier: MIT
// Changes of the system's regional settings while the program runs. Each one reaches the
// program as QEvent::LocaleChange, sent to the application object (which the regional
// settings hook reads the separators on) and to every window, with QLocale::system() read
// afresh. Qt does this by itself where it watches the settings; on Windows the system's
// WM_SETTINGCHANGE "intl" broadcast is turned into it here.
#pragma once

namespace zomir {

// Starts watching; needs the application object. Calling it again does nothing.
void WatchRegionalSettings();

} // namespace zomir
