// SPDX-License-Identifier: MIT
// On Linux the regional settings are the process's environment (LC_ALL, LC_NUMERIC, LANG),
// fixed when it starts: there is nothing to watch, and a LocaleChange that Qt delivers is read
// by the regional settings hook as it comes.
#include "platform/LocaleWatch.h"

namespace zomir {

void WatchRegionalSettings() {}

} // namespace zomir
