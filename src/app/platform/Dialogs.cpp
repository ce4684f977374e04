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
PlatformMessages platformMessages;
MessageSink* currentSink = &platformMessages;

QWidget* ActiveParent()
{
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
}
} // namespace

QString ProgramTitle()
{
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (name.isEmpty())
        name = QStringLiteral("zomir");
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

void MakeYesNoCancelBox(QMessageBox& box, const QString& text)
{
    box.setIcon(QMessageBox::NoIcon);
    box.setWindowTitle(ProgramTitle());
    box.setText(text);
    // The program's own words, unlike the platform's "OK" and "Cancel".
    QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    // Esc and the close box press it.
    box.setEscapeButton(cancel);
}

MessageSink::Answer PlatformMessages::YesNoCancelQuestion(const std::string& text)
{
    QMessageBox box(ActiveParent());
    MakeYesNoCancelBox(box, QString::fromStdString(text));
    box.exec();
    switch (box.buttonRole(box.clickedButton())) {
    case QMessageBox::YesRole:
        return Answer::Yes;
    case QMessageBox::NoRole:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

void PlatformMessages::ErrorBox(const std::string& text)
{
    QMessageBox box(QMessageBox::Critical, ProgramTitle(), QString::fromStdString(ErrorBoxText(text)), QMessageBox::Ok,
                    ActiveParent());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

void CenterOnScreen(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = window->frameGeometry().size().expandedTo(window->size());
    window->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

MessageSink& Messages()
{
    return *currentSink;
}

void SetMessages(MessageSink* sink)
{
    currentSink = sink ? sink : &platformMessages;
}

} // namespace zomir
