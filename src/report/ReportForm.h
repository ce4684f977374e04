// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>

namespace zomir {

class TReportForm : public QDialog {
    Q_OBJECT
public:
    TReportForm();
};

} // namespace zomir
