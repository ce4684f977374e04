// SPDX-License-Identifier: MIT
#pragma once
#include <QMainWindow>

namespace zomir {

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    TMainForm();

    // The protective device's status line (StatusDDLabel).
    void SetStatusDD(const QString& text);
};

} // namespace zomir
