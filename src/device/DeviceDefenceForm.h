// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>

namespace zomir {

class TDeviceDefenceForm : public QDialog {
    Q_OBJECT
public:
    TDeviceDefenceForm();
};

} // namespace zomir
