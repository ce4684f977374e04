// SPDX-License-Identifier: MIT
#include "DeleteAllDialog.h"

#include <QLabel>
#include <QPushButton>

#include "Glyphs.h"
#include "Look.h"

namespace zomir {

namespace {
// Not centred: the dialog opens at this place of the screen.
const QPoint kScreenPosition(308, 270);
} // namespace

DeleteAllDialog::DeleteAllDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DeleteAllReportForm"));
    setWindowTitle(QStringLiteral("Удаление отчета"));
    setFont(WindowFont());
    // The children below are placed by fixed coordinates, without a layout, so the size must not
    // change.
    setFixedSize(294, 114);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    auto* label = new QLabel(QStringLiteral("Вы действительно хотите удалить весь отчет?"), this);
    label->move(32, 24);
    label->adjustSize();

    OKBitBtn = new QPushButton(GlyphIcon(Glyph::CheckMark), QStringLiteral("Да"), this);
    OKBitBtn->setObjectName(QStringLiteral("OKBitBtn"));
    OKBitBtn->setGeometry(40, 56, 75, 25);
    OKBitBtn->setDefault(true);
    // The platform's standard cancel button keeps its English caption.
    CancelBitBtn = new QPushButton(GlyphIcon(Glyph::Cross), QStringLiteral("Cancel"), this);
    CancelBitBtn->setObjectName(QStringLiteral("CancelBitBtn"));
    CancelBitBtn->setGeometry(184, 56, 75, 25);
    setTabOrder(OKBitBtn, CancelBitBtn);

    // The two buttons differ in the signal: confirmDeleteAll emits deleteAllConfirmed, while
    // reject closes the dialog without it.
    connect(OKBitBtn, &QPushButton::clicked, this, &DeleteAllDialog::confirmDeleteAll);
    connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);
    move(kScreenPosition);
}

// The dialog deletes nothing itself. The signal goes out before accept(), so directly connected
// receivers finish while the dialog is still open.
void DeleteAllDialog::confirmDeleteAll()
{
    emit deleteAllConfirmed();
    accept();
}

void DeleteAllDialog::showEvent(QShowEvent* event)
{
    // Repeated at each showing, so a dialog the user dragged away opens at the fixed place again.
    move(kScreenPosition);
    QDialog::showEvent(event);
}

} // namespace zomir
