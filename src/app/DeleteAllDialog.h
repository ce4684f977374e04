// SPDX-License-Identifier: MIT
// The question before the whole report is deleted.
#pragma once
#include <QDialog>

class QPushButton;

namespace zomir {

class DeleteAllDialog : public QDialog {
    Q_OBJECT
public:
    DeleteAllDialog();

    QPushButton* OKBitBtn = nullptr;
    QPushButton* CancelBitBtn = nullptr;

    void confirmDeleteAll();

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace zomir
