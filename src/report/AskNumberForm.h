// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>

namespace zomir {

class TAskNumberForm : public QDialog {
    Q_OBJECT
public:
    TAskNumberForm();
};

} // namespace zomir
