// SPDX-License-Identifier: MIT
// The program's icon, shared by the application object and the main window.
#pragma once
#include <QIcon>

namespace zomir {

// The program's icon, every size of its drawing (16 to 256 pixels).
QIcon ProgramIcon();

} // namespace zomir
