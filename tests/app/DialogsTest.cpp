// SPDX-License-Identifier: MIT
// The platform's boxes as the user sees them (caption, icon, buttons, text) and the guard
// that turns an escaping error into the error box.
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <stdexcept>

#include "common/PlatformError.h"
#include "common/RecordingMessages.h"
#include "platform/Dialogs.h"
#include "WindowDriver.h"

using namespace zomir;
using namespace zomir::test;

namespace {

struct BoxSeen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// Looks at the box that opens next, then answers it with `key`.
void AnswerBox(BoxSeen& seen, Qt::Key key)
{
    WhenModalOpens([&seen, key](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* button : box->buttons())
            seen.buttons << button->text();
        QTest::keyClick(box, key);
    });
}

} // namespace

class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    void programTitle();
    void messageBox();
    void warningQuestion_data();
    void warningQuestion();
    void yesNoCancelQuestion_data();
    void yesNoCancelQuestion();
    void errorBox_data();
    void errorBox();
    void guardShowsEscapingErrors_data();
    void guardShowsEscapingErrors();
};

void DialogsTest::programTitle()
{
    // The executable is app_DialogsTest: up to the first ".", every letter after the first in
    // lower case, the first as it is.
    QCOMPARE(ProgramTitle(), QStringLiteral("app_dialogstest"));
}

void DialogsTest::messageBox()
{
    BoxSeen seen;
    AnswerBox(seen, Qt::Key_Return);
    PlatformMessages().Message("Неверная длина линии 1");
    QCOMPARE(seen.title, ProgramTitle());
    QCOMPARE(seen.text, QStringLiteral("Неверная длина линии 1"));
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.buttons, QStringList{"OK"});
}

void DialogsTest::warningQuestion_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("yes");
    QTest::newRow("OK") << int(Qt::Key_Return) << true;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
}

void DialogsTest::warningQuestion()
{
    QFETCH(int, key);
    QFETCH(bool, yes);
    BoxSeen seen;
    AnswerBox(seen, Qt::Key(key));
    QCOMPARE(PlatformMessages().WarningQuestion("Файл существует. Перезаписать?"), yes);
    QCOMPARE(seen.title, QStringLiteral("Warning"));
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QCOMPARE(seen.buttons.size(), 2);
    QVERIFY(seen.buttons.contains("OK"));
    QVERIFY(seen.buttons.contains("Cancel"));
}

enum class Reply { Enter, Escape, CloseBox, ClickNo, ClickCancel };

void DialogsTest::yesNoCancelQuestion_data()
{
    QTest::addColumn<int>("reply");
    QTest::addColumn<int>("answer");
    QTest::newRow("Enter: Да") << int(Reply::Enter) << int(MessageSink::Answer::Yes);
    QTest::newRow("Нет") << int(Reply::ClickNo) << int(MessageSink::Answer::No);
    QTest::newRow("Отмена") << int(Reply::ClickCancel) << int(MessageSink::Answer::Cancel);
    QTest::newRow("Escape") << int(Reply::Escape) << int(MessageSink::Answer::Cancel);
    QTest::newRow("close box") << int(Reply::CloseBox) << int(MessageSink::Answer::Cancel);
}

// The program's own question: its title, no icon, its own Russian buttons.
void DialogsTest::yesNoCancelQuestion()
{
    QFETCH(int, reply);
    QFETCH(int, answer);
    BoxSeen seen;
    WhenModalOpens([&seen, reply](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* button : box->buttons())
            seen.buttons << button->text();
        const auto button = [box](const QString& text) {
            for (QAbstractButton* b : box->buttons())
                if (b->text() == text)
                    return b;
            return static_cast<QAbstractButton*>(nullptr);
        };
        switch (Reply(reply)) {
        case Reply::Enter:
            QTest::keyClick(box, Qt::Key_Return);
            break;
        case Reply::Escape:
            QTest::keyClick(box, Qt::Key_Escape);
            break;
        case Reply::CloseBox:
            box->close();
            break;
        case Reply::ClickNo:
            QVERIFY(button(QStringLiteral("Нет")));
            QTest::mouseClick(button(QStringLiteral("Нет")), Qt::LeftButton);
            break;
        case Reply::ClickCancel:
            QVERIFY(button(QStringLiteral("Отмена")));
            QTest::mouseClick(button(QStringLiteral("Отмена")), Qt::LeftButton);
            break;
        }
    });
    QCOMPARE(int(PlatformMessages().YesNoCancelQuestion("Отчет не записан в файл. Записать его?")), answer);
    QCOMPARE(seen.title, ProgramTitle());
    QCOMPARE(seen.text, QStringLiteral("Отчет не записан в файл. Записать его?"));
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    // In the order of the platform's button layout.
    seen.buttons.sort();
    QCOMPARE(seen.buttons, QStringList({"Да", "Нет", "Отмена"}));
}

void DialogsTest::errorBox_data()
{
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no full stop") << "Floating point overflow" << "Floating point overflow.";
    QTest::newRow("full stop kept") << "Disk full." << "Disk full.";
}

void DialogsTest::errorBox()
{
    QFETCH(QString, error);
    QFETCH(QString, shown);
    BoxSeen seen;
    AnswerBox(seen, Qt::Key_Return);
    PlatformMessages().ErrorBox(error.toStdString());
    QCOMPARE(seen.title, ProgramTitle());
    QCOMPARE(seen.text, shown);
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, QStringList{"OK"});
}

void DialogsTest::guardShowsEscapingErrors_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("text");
    QTest::newRow("overflow") << 0 << "Floating point overflow";
    QTest::newRow("division") << 1 << "Floating point division by zero";
    QTest::newRow("file") << 2 << "File access denied";
    QTest::newRow("other") << 3 << "anything";
}

void DialogsTest::guardShowsEscapingErrors()
{
    QFETCH(int, which);
    QFETCH(QString, text);
    RecordingMessages recorder;
    SetMessages(&recorder);
    bool after = false;
    Guarded([which, &after] {
        switch (which) {
        case 0: StoreDouble(1e4000L); break;
        case 1: throw FloatingPointError(FloatFault::ZeroDivide);
        case 2: throw InOutError("File access denied");
        default: throw std::runtime_error("anything");
        }
        after = true;
    });
    SetMessages(nullptr);
    QVERIFY(!after);
    QCOMPARE(recorder.entries.size(), size_t(1));
    QCOMPARE(recorder.entries[0].kind, RecordingMessages::Kind::Error);
    QCOMPARE(QString::fromStdString(recorder.entries[0].text), text);
}

QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
