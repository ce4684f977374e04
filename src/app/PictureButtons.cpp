// SPDX-License-Identifier: MIT
#include "PictureButtons.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace zomir {

namespace {

// Builds the buttons and their layout row for a picture window: one helper makes each button as a
// child of that window, and the caller gets raw pointers to connect and place.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // In a QDialog, push buttons start out auto-default.
    button->setAutoDefault(false);
    return button;
}

} // namespace

PictureButtons MakePictureButtons(QWidget* window)
{
    PictureButtons buttons;
    buttons.Copy = MakeButton(window, "CopyButton", QStringLiteral("Копировать"));
    buttons.SavePng = MakeButton(window, "SavePngButton", QStringLiteral("Сохранить PNG..."));
    buttons.SaveSvg = MakeButton(window, "SaveSvgButton", QStringLiteral("Сохранить SVG..."));
    buttons.Close = MakeButton(window, "CloseButton", QStringLiteral("Закрыть"));
    // Made without a parent: the caller has to put the row into a layout of the window.
    buttons.Row = new QHBoxLayout;
    buttons.Row->addWidget(buttons.Copy);
    buttons.Row->addWidget(buttons.SavePng);
    buttons.Row->addWidget(buttons.SaveSvg);
    buttons.Row->addStretch(1);
    buttons.Row->addWidget(buttons.Close);
    return buttons;
}

} // namespace zomir
