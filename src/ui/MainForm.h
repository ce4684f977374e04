// SPDX-License-Identifier: MIT
#pragma once
#include <QMainWindow>

namespace zomir {

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    TMainForm();
};

} // namespace zomir
