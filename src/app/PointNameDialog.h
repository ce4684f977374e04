// SPDX-License-Identifier: MIT
// The point-name dialog: asks for the name under which the last calculation goes into the
// report.
#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace zomir {

class PointNameDialog : public QDialog {
    Q_OBJECT
public:
    PointNameDialog();

    QLineEdit* NumberEdit = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelBitBtn = nullptr;

    void addPoint();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace zomir
