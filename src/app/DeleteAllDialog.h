// SPDX-License-Identifier: MIT
// The question before the whole report is deleted; "Да" tells the report window by a signal.
#pragma once
#include <QDialog>

class QPushButton;

namespace zomir {

class DeleteAllDialog : public QDialog {
    Q_OBJECT
public:
    explicit DeleteAllDialog(QWidget* parent = nullptr);

    QPushButton* OKBitBtn = nullptr;
    QPushButton* CancelBitBtn = nullptr;

    void confirmDeleteAll();

signals:
    // "Да": the user wants the report emptied.
    void deleteAllConfirmed();

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace zomir
