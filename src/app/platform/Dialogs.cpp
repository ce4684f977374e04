// SPDX-License-Identifier: MIT
#include "platform/Dialogs.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

namespace zomir {

namespace {
// Shows the program's modal message boxes and lets the sink behind them be swapped. Callers reach
// the current sink through Messages(), which is the built-in one until SetMessages() installs
// another. Each built-in box blocks in exec() until it is answered, and takes its parent from
// ActiveParent() at that moment.
PlatformMessages platformMessages;
MessageSink* currentSink = &platformMessages;

QWidget* ActiveParent()
{
    // An open modal dialog comes first, so a box raised from it appears in front of it; with no
    // active window the result is null and the box has no parent.
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
}
} // namespace

QString ProgramTitle()
{
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (name.isEmpty())
        name = QStringLiteral("zomir");
    // Cuts at the first dot, not the last: "ZOMIR.1.exe" becomes "ZOMIR" and is returned as
    // "Zomir". The first letter keeps its case.
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.isEmpty())
        return name;
    return name.left(1) + name.mid(1).toLower();
}

std::string ErrorBoxText(const std::string& text)
{
    if (!text.empty() && text.back() == '.')
        return text;
    // Only a full stop counts as an ending: "Failed!" becomes "Failed!." and an empty text becomes
    // ".".
    return text + ".";
}

void PlatformMessages::Message(const std::string& text)
{
    QMessageBox box(QMessageBox::NoIcon, ProgramTitle(), QString::fromStdString(text), QMessageBox::Ok, ActiveParent());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

bool PlatformMessages::WarningQuestion(const std::string& text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), QString::fromStdString(text),
                    QMessageBox::Ok | QMessageBox::Cancel, ActiveParent());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancel"));
    return box.exec() == QMessageBox::Ok;
}

void PlatformMessages::ErrorBox(const std::string& text)
{
    QMessageBox box(QMessageBox::Critical, ProgramTitle(), QString::fromStdString(ErrorBoxText(text)), QMessageBox::Ok,
                    ActiveParent());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

MessageSink::Answer PlatformMessages::YesNoCancelQuestion(const std::string& text)
{
    QMessageBox box(QMessageBox::Question, ProgramTitle(), QString::fromStdString(text),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, ActiveParent());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
    // Enter keeps the question's safe answer: nothing changes.
    box.setDefaultButton(QMessageBox::Cancel);
    // Escape or closing the box therefore counts as Cancel too.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

void CenterOnScreen(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Takes the larger width and height of the framed and the plain size. On an area of 1920 by
    // 1040 at the origin, an 800 by 600 window moves to (560, 220).
    const QSize size = window->frameGeometry().size().expandedTo(window->size());
    window->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

MessageSink& Messages()
{
    return *currentSink;
}

void SetMessages(MessageSink* sink)
{
    // Null brings the built-in sink back. The pointer is not owned, so a sink must stay alive
    // until it is replaced.
    currentSink = sink ? sink : &platformMessages;
}

} // namespace zomir
