// SPDX-License-Identifier: MIT
// The point-name dialog: asks for the name under which the last calculation goes into the
// report. "Да" hands the name to the dialog's owner, which adds the point and closes the
// dialog when the report took it.
#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace zomir {

class PointNameDialog : public QDialog {
    Q_OBJECT
public:
    explicit PointNameDialog(QWidget* parent = nullptr);

    QLineEdit* NumberEdit = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelBitBtn = nullptr;

    void addPoint();

signals:
    // "Да" with the name as typed.
    void pointNamed(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace zomir
