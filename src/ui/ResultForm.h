// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>

namespace zomir {

class TResultForm : public QDialog {
    Q_OBJECT
public:
    TResultForm();
};

} // namespace zomir
