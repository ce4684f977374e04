// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>

namespace zomir {

class TAboutProgramForm : public QDialog {
    Q_OBJECT
public:
    TAboutProgramForm();
};

} // namespace zomir
