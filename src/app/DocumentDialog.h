// SPDX-License-Identifier: MIT
// The document's particulars dialog ("Реквизиты документа"): what the calculation note's title
// block says and whether its sheets carry the frame. "Да" hands the particulars to the
// dialog's owner when they differ from those it was shown with, and closes.
#pragma once
#include <QDialog>
#include <array>

#include "report/DocumentParticulars.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace zomir {

class DocumentDialog : public QDialog {
    Q_OBJECT
public:
    explicit DocumentDialog(QWidget* parent = nullptr);

    // Fills the fields; "Да" compares with these.
    void showParticulars(const DocumentParticulars& particulars);
    // The particulars as the fields hold them.
    DocumentParticulars particulars() const;

    QLineEdit* DesignationEdit = nullptr;
    QLineEdit* ObjectEdit = nullptr;
    QLineEdit* NameEdit = nullptr;
    QLineEdit* OrganisationEdit = nullptr;
    QLineEdit* StageEdit = nullptr;
    std::array<QLineEdit*, kSignatureRows> RoleEdits{};
    std::array<QLineEdit*, kSignatureRows> SurnameEdits{};
    std::array<QLineEdit*, kSignatureRows> DateEdits{};
    QCheckBox* NoFrameCheckBox = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelBitBtn = nullptr;

    void confirm();

signals:
    // "Да" after a change: the particulars as given. The one place where they change.
    void particularsChanged(const zomir::DocumentParticulars& particulars);

protected:
    void showEvent(QShowEvent* event) override;

private:
    DocumentParticulars shown_;
};

} // namespace zomir
