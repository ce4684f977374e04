// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>

namespace zomir {

class TDeleteAllReportForm : public QDialog {
    Q_OBJECT
public:
    TDeleteAllReportForm();
};

} // namespace zomir
