// SPDX-License-Identifier: MIT
#include "device/DeviceDefenceForm.h"

namespace zomir {

// Builds an empty dialog that carries only its object name and window title.
TDeviceDefenceForm::TDeviceDefenceForm()
{
    setObjectName(QStringLiteral("DeviceDefenceForm"));
    setWindowTitle(QStringLiteral("Аппарат защиты"));
}

} // namespace zomir
