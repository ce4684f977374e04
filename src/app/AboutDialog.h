// SPDX-License-Identifier: MIT
// The About window: the program's name, its version and the developer's contacts.
#pragma once
#include <QDialog>

class QPushButton;

namespace zomir {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* CloseButton = nullptr;
};

} // namespace zomir
