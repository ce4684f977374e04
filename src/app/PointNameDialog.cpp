// SPDX-License-Identifier: MIT
#include "PointNameDialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Glyphs.h"
#include "Look.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"

namespace zomir {

namespace {
QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}
} // namespace

PointNameDialog::PointNameDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AskNumberForm"));
    setWindowTitle(QStringLiteral("Запрос номера точки ОКЗ"));
    setFont(WindowFont());
    setFixedSize(334, 136);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    MakeLabel(this, QStringLiteral("Введите номер точки однофазного короткого замыкания"), 16, 8);
    MakeLabel(this, QStringLiteral("Например, \"К-1\""), 16, 24);
    NumberEdit = new QLineEdit(this);
    NumberEdit->setObjectName(QStringLiteral("NumberEdit"));
    NumberEdit->setGeometry(24, 56, 121, 21);
    MakeLabel(this, QStringLiteral("(не более 8 символов)"), 168, 58);

    // "Да" is a plain button: Enter in the name field does not press it.
    OKButton = new QPushButton(QStringLiteral("Да"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(48, 96, 99, 25);
    OKButton->setAutoDefault(false);
    CancelBitBtn = new QPushButton(GlyphIcon(Glyph::Cross), QStringLiteral("Отмена"), this);
    CancelBitBtn->setObjectName(QStringLiteral("CancelBitBtn"));
    CancelBitBtn->setGeometry(176, 96, 97, 25);
    CancelBitBtn->setAutoDefault(false);

    setTabOrder(NumberEdit, OKButton);
    setTabOrder(OKButton, CancelBitBtn);

    connect(OKButton, &QPushButton::clicked, this, &PointNameDialog::addPoint);
    // The cancel button: Esc presses it too (QDialog rejects on Esc).
    connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);

    SetHelpFile(this, QStringLiteral("help 2.0.hlp"));
    SetHelpContext(this, 35);
    SetHelpContext(NumberEdit, 35);
    InstallHelpKey(this);
}

void PointNameDialog::addPoint()
{
    emit pointNamed(NumberEdit->text());
}

void PointNameDialog::keyPressEvent(QKeyEvent* event)
{
    // Neither button is the default one, so Enter in the name field presses nothing; Enter on
    // a focused button presses that button, as Space does.
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
        (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier)) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void PointNameDialog::showEvent(QShowEvent* event)
{
    CenterOnScreen(this);
    NumberEdit->setFocus();
    NumberEdit->selectAll();
    QDialog::showEvent(event);
}

} // namespace zomir
