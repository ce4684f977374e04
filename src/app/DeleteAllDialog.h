// SPDX-License-Identifier: MIT
// The question before the whole report is deleted.
#pragma once
#include <QDialog>

class QPushButton;

namespace zomir {

class TDeleteAllReportForm : public QDialog {
    Q_OBJECT
public:
    TDeleteAllReportForm();

    QPushButton* OKBitBtn = nullptr;
    QPushButton* CancelBitBtn = nullptr;

    void OKBitBtnClick();

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace zomir
