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

// The box tests arm a handler for the next modal window and then call the PlatformMessages()
// method that opens the box. The handler copies what the box shows into a BoxSeen and answers it,
// which lets the call return, and the test then compares the copy. Arming has to come first,
// because the call waits for the answer. The guard's test opens no box: it swaps in a recorder
// through SetMessages and reads what arrived there.
struct BoxSeen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// Looks at the box that opens next, then answers it with `key`.
void AnswerBox(BoxSeen& seen, Qt::Key key)
{
    // The handler runs after this function has returned, so `key` is captured by value, while
    // `seen` refers to the caller's variable, which must live until the box is answered.
    WhenModalOpens([&seen, key](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // A failed check here returns from the lambda alone, before the key is sent.
        QVERIFY(box);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* button : box->buttons())
            seen.buttons << button->text();
        QTest::keyClick(box, key);
    });
}

// Looks at the box that opens next, then presses its button `press`, or `key` when empty.
void AnswerBoxWith(BoxSeen& seen, const QString& press, Qt::Key key)
{
    WhenModalOpens([&seen, press, key](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        // Stays null when no caption equals `press`. The loop runs on after a match so that
        // `seen.buttons` still gets the whole list.
        QAbstractButton* pressed = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            seen.buttons << button->text();
            if (button->text() == press)
                pressed = button;
        }
        // Has to come before the check of `pressed`, which is normally null for an empty `press`.
        if (press.isEmpty()) {
            QTest::keyClick(box, key);
            return;
        }
        QVERIFY2(pressed, qPrintable(press));
        QTest::mouseClick(pressed, Qt::LeftButton);
    });
}

} // namespace

// Qt Test runs the private slots as tests. A slot with a `_data` partner runs once for each row
// the partner adds, and QFETCH must name a column with the type it was added with.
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
    // Comparing whole lists also rules out a second button.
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
    // Size plus contains() leaves the order free, since Qt arranges dialog buttons differently
    // from platform to platform.
    QCOMPARE(seen.buttons.size(), 2);
    QVERIFY(seen.buttons.contains("OK"));
    QVERIFY(seen.buttons.contains("Cancel"));
}

void DialogsTest::yesNoCancelQuestion_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("answer");
    // The key 0 is never sent: a non-empty `press` takes the mouse click path in AnswerBoxWith.
    QTest::newRow("Да") << "Да" << 0 << int(MessageSink::Answer::Yes);
    QTest::newRow("Нет") << "Нет" << 0 << int(MessageSink::Answer::No);
    QTest::newRow("Отмена") << "Отмена" << 0 << int(MessageSink::Answer::Cancel);
    // Neither key changes anything: both keep to "Отмена".
    QTest::newRow("Enter") << QString() << int(Qt::Key_Return) << int(MessageSink::Answer::Cancel);
    QTest::newRow("Escape") << QString() << int(Qt::Key_Escape) << int(MessageSink::Answer::Cancel);
}

void DialogsTest::yesNoCancelQuestion()
{
    QFETCH(QString, press);
    QFETCH(int, key);
    QFETCH(int, answer);
    BoxSeen seen;
    AnswerBoxWith(seen, press, Qt::Key(key));
    const std::string text = "Трансформатор такой же еще у 2 точек: ЩР-2, ЩР-3. Изменить и их?";
    QCOMPARE(int(PlatformMessages().YesNoCancelQuestion(text)), answer);
    QCOMPARE(seen.title, ProgramTitle());
    QCOMPARE(seen.text, QString::fromStdString(text));
    QCOMPARE(seen.icon, QMessageBox::Question);
    QCOMPARE(seen.buttons.size(), 3);
    for (const char* button : {"Да", "Нет", "Отмена"})
        QVERIFY2(seen.buttons.contains(QString::fromUtf8(button)), button);
}

void DialogsTest::errorBox_data()
{
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("shown");
    // The box adds a full stop only where the text lacks one, so "Disk full." must not become
    // "Disk full..".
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
    // These texts have no full stop because the recorder stands in for the platform's box, which
    // is what adds it.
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
        // 1e4000 is far above a double's largest value, about 1.8e308, so the call has to throw.
        // If it returned, the break would lead to `after = true` and the test would fail.
        case 0: StoreDouble(1e4000L); break;
        case 1: throw FloatingPointError(FloatFault::ZeroDivide);
        case 2: throw InOutError("File access denied");
        default: throw std::runtime_error("anything");
        }
        after = true;
    });
    // Comes before the checks because a failing one returns at once, which would leave the global
    // pointer aimed at the destroyed local recorder.
    SetMessages(nullptr);
    QVERIFY(!after);
    // Guards the indexing below: with no entry the test ends here.
    QCOMPARE(recorder.entries.size(), size_t(1));
    QCOMPARE(recorder.entries[0].kind, RecordingMessages::Kind::Error);
    QCOMPARE(QString::fromStdString(recorder.entries[0].text), text);
}

QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
