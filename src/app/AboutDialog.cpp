// SPDX-License-Identifier: MIT
#include "AboutDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Look.h"
#include "platform/Dialogs.h"

namespace zomir {

namespace {

const FontSpec kRowFont{"Comic Sans MS", 12};

struct AboutRow {
    const char* editName;
    const char* caption;
    const char* value;
};

// The developer's contacts are those of the team that keeps Zomir.
const AboutRow kRows[] = {
    {"VersionEdit", "Версия", "2.1"},
    {"DeveloperEdit", "Разработчик", "Команда Зомир"},
    {"SiteEdit", "http://", "zomir.example.org"},
    {"MailEdit", "e-mail", "zomir@example.org"},
    {"PhoneEdit", "тел.", "+7 000 000-00-00"},
};

// A value the user can select and copy but not change: a read-only edit without a border,
// on the window's colour.
QLineEdit* MakeValueField(QWidget* parent, const AboutRow& row)
{
    auto* edit = new QLineEdit(QString::fromUtf8(row.value), parent);
    edit->setObjectName(QString::fromLatin1(row.editName));
    edit->setReadOnly(true);
    edit->setFrame(false);
    edit->setFont(MakeFont(kRowFont));
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    palette.setColor(QPalette::Text, kNavy);
    edit->setPalette(palette);
    edit->setCursorPosition(0);
    return edit;
}

} // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutProgramForm"));
    setWindowTitle(QStringLiteral("О программе..."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(MakeFont(kWindowFont));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 6, 12, 10);
    layout->setSpacing(4);

    auto* name = new QLabel(QStringLiteral("Зомир"), this);
    name->setObjectName(QStringLiteral("NameLabel"));
    name->setFont(MakeFont({"Courier New", 28, true}));
    SetTextColor(name, kMaroon);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    layout->addWidget(MakeSeparator(this, 0, 0, 0));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(0);
    QList<QWidget*> fields;
    for (int i = 0; i < int(std::size(kRows)); ++i) {
        auto* caption = new QLabel(QString::fromUtf8(kRows[i].caption), this);
        caption->setFont(MakeFont(kRowFont));
        SetTextColor(caption, Qt::black);
        grid->addWidget(caption, i, 0);
        QLineEdit* value = MakeValueField(this, kRows[i]);
        grid->addWidget(value, i, 1);
        fields << value;
    }
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(MakeSeparator(this, 0, 0, 0));

    CloseButton = new QPushButton(QStringLiteral("Закрыть"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setDefault(true);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(CloseButton, 0, Qt::AlignHCenter);

    // Focus starts on the button; Tab then runs through the five values in order.
    setTabOrder(CloseButton, fields.first());
    for (qsizetype i = 1; i < fields.size(); ++i)
        setTabOrder(fields[i - 1], fields[i]);

    // A sizeable border: the client area starts at 370 x 239 and may grow, but never so small
    // that a row is cut.
    resize(370, 239);
    setMinimumSize(layout->minimumSize());
}

void AboutDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CenterOnScreen(this);
    CloseButton->setFocus();
}

} // namespace zomir
