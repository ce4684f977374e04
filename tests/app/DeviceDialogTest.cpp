// SPDX-License-Identifier: MIT
// The protective device dialog driven as the user drives it: clicks, typing, picking from the
// lists, with the message boxes recorded.
#include <QCheckBox>
#include <QComboBox>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QScreen>
#include <QtTest>

#include "platform/Locale.h"
#include "calc/CalcRecord.h"
#include "common/MessageSink.h"
#include "common/RecordingMessages.h"
#include "DeviceDialog.h"
#include "MainWindow.h"
#include "platform/Dialogs.h"
#include "ProgramWindows.h"
#include "ResultsWindow.h"
#include "TestCircuit.h"

using namespace zomir;
using namespace zomir::test;

// Drives the device dialog together with the results and main windows, and checks what a
// confirmed, refused, cancelled or reset input leaves in the fields, the labels and the
// calculation record. Each test gets freshly created windows from init, acts through the helpers
// that click and type by control name, then reads labels, the recorded messages and Calc(). The
// recorder stands in for message boxes, so a test can go on after an error and count what was
// reported. The metatype declaration lets a DeviceInput travel as a column of test data.
Q_DECLARE_METATYPE(zomir::DeviceInput)

namespace {

// The multiple selected at the start, and also the one put back when the release current is
// unticked; compared as the whole item text, quotes included.
const QString kCNotation = QStringLiteral("10 (\"C\")");

// Reads the list entries in order and ignores the edit field, so a combo box with typed text but
// no entries gives an empty list.
QStringList Items(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Types text as keystrokes, one character at a time (QTest::keyClicks cannot type Cyrillic).
void Type(QWidget* widget, const QString& text)
{
    // The events go straight to the widget, whatever has the focus, and each character is a press
    // and a release of its own. A field that reacts to changes therefore reacts once per
    // character.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

} // namespace

// Qt Test runs init and cleanup around each test function and around each row of its data, so no
// test may count on windows or texts left by another. Functions ending in _data supply the rows
// for the function of the same name.
class DeviceDialogTest : public QObject {
    Q_OBJECT

private:
    // Shared by all tests of the object, hence cleared in init. It collects messages until
    // cleared, so a test that expects a second message has to clear the first one itself.
    RecordingMessages messages;

    // Fetched anew on each call, because the windows are destroyed and created again between
    // tests; a stored pointer would dangle.
    DeviceDialog* dialog() const { return deviceDialog(); }
    template <typename T>
    T* control(const char* name) const
    {
        // Searches by object name and by type, where T may be a base class. A missing control ends
        // the whole test program, so callers may use the result without a null check.
        T* widget = dialog()->findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("control %s not found", name);
        return widget;
    }
    QComboBox* combo(const char* name) const { return control<QComboBox>(name); }
    QString resultLabel(const char* name) const
    {
        // A missing label turns into a text naming it, so the comparison in the test fails with a
        // readable value instead of dereferencing null.
        auto* label = resultsWindow()->findChild<QLabel*>(QLatin1String(name));
        return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
    }
    QString mainStatus() const
    {
        // The main window has a status label of the same object name as the results window, so
        // each is looked up within its own window.
        auto* label = mainWindow()->findChild<QLabel*>(QStringLiteral("StatusDDLabel"));
        return label ? label->text() : QStringLiteral("<no StatusDDLabel>");
    }
    void open()
    {
        dialog()->show();
        // Clicks and focus need a window that is really on the screen, and show() alone doesn't
        // wait for that.
        QVERIFY(QTest::qWaitForWindowExposed(dialog()));
    }
    // Looking for QAbstractButton lets one helper serve push buttons, radio buttons and check
    // boxes.
    void click(const char* name) { QTest::mouseClick(control<QAbstractButton>(name), Qt::LeftButton); }
    void setText(const char* comboName, const QString& text)
    {
        QLineEdit* edit = combo(comboName)->lineEdit();
        // With everything selected, the first character replaces the old text, so the field never
        // passes through an empty state. typingFuseType deletes the text on its own to test that
        // state.
        edit->selectAll();
        Type(edit, text);
        // Catches a character lost or added on the way, for instance by the completion of an
        // editable combo box from its list.
        QCOMPARE(edit->text(), text);
    }
    // "Да" with the defaults: a circuit breaker of 176 A.
    void confirmDefaults()
    {
        // The trip current is rating times multiple times safety factor: 16 x 10 x 1.1 = 176.
        // Tests call this first to have a known earlier result that a later action must keep or
        // clear.
        open();
        click("OKDDBitBtn");
        QVERIFY(messages.entries.empty());
        QVERIFY(!dialog()->isVisible());
    }

private slots:
    void init()
    {
        messages.Clear();
        // The recorder has to be in place before the windows are created, so that a message raised
        // while their lists are filled is caught; initialState checks that there is none.
        SetMessages(&messages);
        CreateWindows();
        // The texts the checks expect are written with "." whatever the machine's settings.
        SetCurrentNumberFormat(NumberFormat{".", ","});
    }
    void cleanup()
    {
        // The windows go first, while the recorder is still set, so nothing they report on the way
        // out meets a null sink.
        DestroyWindows();
        SetMessages(nullptr);
    }

    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        // Places are x, y, width and height relative to the parent widget. The status bar closes
        // the dialog exactly: 330 + 19 = 349, the height checked in layout, and its width is the
        // full 476.
        QTest::addRow("AVRadioButton") << "AVRadioButton" << QRect(16, 24, 185, 17);
        QTest::addRow("TokAVnomComboBox") << "TokAVnomComboBox" << QRect(48, 104, 49, 21);
        QTest::addRow("TokNRComboBox") << "TokNRComboBox" << QRect(160, 104, 89, 21);
        QTest::addRow("TokNRCheckBox") << "TokNRCheckBox" << QRect(160, 128, 313, 17);
        QTest::addRow("KZAVComboBox") << "KZAVComboBox" << QRect(264, 104, 49, 21);
        QTest::addRow("PPRadioButton") << "PPRadioButton" << QRect(16, 152, 161, 17);
        QTest::addRow("TypePPComboBox") << "TypePPComboBox" << QRect(48, 224, 49, 21);
        QTest::addRow("TokPPComboBox") << "TokPPComboBox" << QRect(160, 224, 49, 21);
        QTest::addRow("KZPPComboBox") << "KZPPComboBox" << QRect(264, 224, 49, 21);
        QTest::addRow("TimePPComboBox") << "TimePPComboBox" << QRect(344, 224, 81, 21);
        QTest::addRow("OKDDBitBtn") << "OKDDBitBtn" << QRect(120, 280, 75, 25);
        QTest::addRow("BitBtn2") << "BitBtn2" << QRect(208, 280, 75, 25);
        QTest::addRow("BitBtn3") << "BitBtn3" << QRect(296, 280, 75, 25);
        QTest::addRow("StatusBar1") << "StatusBar1" << QRect(0, 330, 476, 19);
    }
    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        // size() leaves out the window frame, so the expected numbers don't depend on the
        // desktop's title bar.
        QCOMPARE(dialog()->size(), QSize(476, 349));
        QCOMPARE(dialog()->windowTitle(), QStringLiteral("Аппарат защиты"));
        auto* widget = dialog()->findChild<QWidget*>(name);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), place);
    }

    void centredOnScreen()
    {
        // Moved to the corner first, so that a centred position can only come from showing the
        // dialog.
        dialog()->move(0, 0);
        open();
        const QRect area = dialog()->screen()->availableGeometry();
        // Centres are whole pixels, so an odd difference between the two sizes can shift one of
        // them by a pixel. The frame is measured, title bar included.
        QVERIFY(qAbs(dialog()->frameGeometry().center().x() - area.center().x()) <= 1);
        QVERIFY(qAbs(dialog()->frameGeometry().center().y() - area.center().y()) <= 1);
    }

    void tabOrder()
    {
        // BitBtn3 comes before BitBtn2 here, although layout places it further right (296 against
        // 208): the tab order doesn't follow the screen order at the end.
        const QStringList expected{"AVRadioButton", "TokAVnomComboBox", "TokNRComboBox", "TokNRCheckBox",
                                   "KZAVComboBox",  "PPRadioButton",    "TypePPComboBox", "TokPPComboBox",
                                   "KZPPComboBox",  "TimePPComboBox",   "OKDDBitBtn",     "BitBtn3",
                                   "BitBtn2"};
        QStringList chain;
        QWidget* first = control<QWidget>("AVRadioButton");
        QWidget* w = first;
        do {
            // The focus chain is a ring that also holds labels and inner widgets such as the combo
            // boxes' edit fields. Only the expected names are collected, and the walk ends when it
            // is back at the first control.
            if (expected.contains(w->objectName()) && !chain.contains(w->objectName()))
                chain << w->objectName();
            w = w->nextInFocusChain();
        } while (w != first);
        QCOMPARE(chain, expected);
    }

    void initialState()
    {
        QVERIFY(control<QRadioButton>("AVRadioButton")->isChecked());
        QVERIFY(!control<QRadioButton>("PPRadioButton")->isChecked());
        QVERIFY(!control<QCheckBox>("TokNRCheckBox")->isChecked());
        QCOMPARE(combo("TokAVnomComboBox")->currentText(), QStringLiteral("16"));
        QCOMPARE(combo("TokAVnomComboBox")->count(), 29);
        QCOMPARE(combo("TokNRComboBox")->currentText(), kCNotation);
        QCOMPARE(Items(combo("TokNRComboBox")),
                 QStringList({"3 (\"A\")", "5 (\"B\")", kCNotation, "12", "20 (\"D\")"}));
        QCOMPARE(combo("KZAVComboBox")->currentText(), QStringLiteral("1.1"));
        QCOMPARE(combo("TypePPComboBox")->currentText(), QStringLiteral("ППН"));
        QCOMPARE(combo("TokPPComboBox")->currentText(), QStringLiteral("63"));
        QCOMPARE(combo("TokPPComboBox")->count(), 24);
        QCOMPARE(combo("TimePPComboBox")->currentText(), QStringLiteral("Тср < 5 с"));
        // The breaker is chosen at the start, so its fields are enabled, while the fuse fields and
        // their labels are greyed out.
        QVERIFY(combo("TokAVnomComboBox")->isEnabled());
        QVERIFY(!combo("TypePPComboBox")->isEnabled());
        QVERIFY(!control<QLabel>("Label1")->isEnabled());
        // Filling the lists at start is not the user changing the fuse type.
        QVERIFY(messages.entries.empty());
    }

    void defaultsConfirm()
    {
        open();
        click("OKDDBitBtn");
        QVERIFY(messages.entries.empty());
        QVERIFY(!dialog()->isVisible());
        QCOMPARE(dialog()->result(), int(DeviceDialog::ResultOk));
        // QCOMPARE compares doubles with a small relative tolerance, so the rounding in 16 x 10 x
        // 1.1 doesn't matter.
        QCOMPARE(Calc().TokSR, 176.0);
        QCOMPARE(resultLabel("TypeDDLabel"), QStringLiteral("Автоматический выключатель"));
        QCOMPARE(resultLabel("ToknomLabel"), QStringLiteral("Iном=16 А"));
        QCOMPARE(resultLabel("KZLabel"), QStringLiteral("Кз=1.1"));
        QCOMPARE(resultLabel("TokSRLabel"), QStringLiteral("Iср=176 А"));
        // No calculation yet: the verdict asks for one, in both windows.
        const QString verdict = QStringLiteral("Выполните расчет тока однофазного короткого замыкания");
        QCOMPARE(resultLabel("StatusDDLabel"), verdict);
        QCOMPARE(mainStatus(), verdict);
    }

    void pickedMultiple()
    {
        open();
        QComboBox* multiple = combo("TokNRComboBox");
        multiple->setFocus();
        // The keys go to the combo box itself, where Up selects the previous item without opening
        // the list: from the third item to the first.
        QTest::keyClick(multiple, Qt::Key_Up);  // "5 ("B")"
        QTest::keyClick(multiple, Qt::Key_Up);  // "3 ("A")"
        QCOMPARE(multiple->currentText(), QStringLiteral("3 (\"A\")"));
        click("OKDDBitBtn");
        QVERIFY(messages.entries.empty());
        // The number is taken from the front of the item text, without the quoted letter. The trip
        // current is then 16 x 3 x 1.1 = 52.8.
        QCOMPARE(Calc().KNR, 3.0);
        QCOMPARE(resultLabel("TokSRLabel"), QStringLiteral("Iср=52.8 А"));
    }

    // A rejected field: its message, the dialog stays open with the texts as typed, and the
    // results window already shows what the check had set before it stopped.
    void rejectedField_data()
    {
        QTest::addColumn<bool>("fuse");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // The rating shown after the refusal. It is written before it is checked: 32 appears in
        // the label although ПН2 refuses it. In the last row 63 is the rating selected along with
        // the fuse type.
        QTest::addColumn<QString>("toknom");
        QTest::addRow("breaker safety factor below 1")
            << false << "KZAVComboBox" << "0.99" << "Неверная величина коэффициента запаса автоматического выключателя"
            << "Iном=20 А";
        // With "." as the decimal sign set in init, a comma is not accepted as a substitute.
        QTest::addRow("comma in the safety factor")
            << false << "KZAVComboBox" << "1,1" << "Неверная величина коэффициента запаса автоматического выключателя"
            << "Iном=20 А";
        QTest::addRow("multiple with a letter")
            << false << "TokNRComboBox" << "7 x" << "Неверная величина коэффициента независимого расцепителя"
            << "Iном=20 А";
        QTest::addRow("fuse rating not offered by ПН2")
            << true << "TokPPComboBox" << "32" << "Неизвестный номинальный ток плавкой вставки предохранителя."
            << "Iном=32 А";
        QTest::addRow("fuse time class")
            << true << "TimePPComboBox" << "Тср < 1 с" << "Неправильно указано время срабатывания" << "Iном=63 А";
    }
    void rejectedField()
    {
        QFETCH(bool, fuse);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, toknom);
        confirmDefaults();  // a breaker of 176 A, shown in the results window

        open();
        // Differs from the confirmed 16, so the label tells whether the new rating was written. In
        // the fuse rows this text must have no effect on the result.
        setText("TokAVnomComboBox", QStringLiteral("20"));
        if (fuse) {
            click("PPRadioButton");
            combo("TypePPComboBox")->setFocus();
            QTest::keyClick(combo("TypePPComboBox"), Qt::Key_Down);  // picks "ПН2"
            QCOMPARE(combo("TypePPComboBox")->currentText(), QStringLiteral("ПН2"));
        }
        // Has to come after the fuse type is picked: a change of type refills the ratings and
        // resets the field to 63, which would wipe out the 32 under test.
        setText(field.toLatin1().constData(), text);
        click("OKDDBitBtn");

        // Exactly one message: the check stops at the first field it refuses.
        QCOMPARE(messages.Messages(), std::vector<std::string>{message.toStdString()});
        QVERIFY(dialog()->isVisible());
        QCOMPARE(combo(field.toLatin1().constData())->currentText(), text);
        QCOMPARE(resultLabel("TypeDDLabel"), fuse ? QStringLiteral("Плавкий предохранитель (ПН2)")
                                                  : QStringLiteral("Автоматический выключатель"));
        QCOMPARE(resultLabel("ToknomLabel"), toknom);
        // Still the value of the earlier confirmation: type and rating are already replaced, but
        // the trip current is set only once all fields have passed.
        QCOMPARE(resultLabel("TokSRLabel"), QStringLiteral("Iср=176 А"));
        const QString verdict = QStringLiteral("Выполните расчет тока однофазного короткого замыкания");
        QCOMPARE(resultLabel("StatusDDLabel"), verdict);
        QCOMPARE(mainStatus(), verdict);
    }

    // A trip current beyond the range of numbers ends the action in the error box; the dialog
    // stays open like after any other rejected field.
    void overflowingTripCurrent()
    {
        open();
        // 1e308 still fits a double and passes as a rating; only the product with 10 and 1.1
        // exceeds the largest double, about 1.8e308.
        setText("TokAVnomComboBox", QStringLiteral("1e308"));
        click("OKDDBitBtn");
        QCOMPARE(messages.entries.size(), std::size_t(1));
        QCOMPARE(messages.entries[0].kind, RecordingMessages::Kind::Error);
        QCOMPARE(messages.entries[0].text, std::string("Floating point overflow"));
        QVERIFY(dialog()->isVisible());
        QCOMPARE(resultLabel("TypeDDLabel"), QStringLiteral("Автоматический выключатель"));
        // No device was confirmed before in this test, so the label still has its initial dashes,
        // unlike the 176 A kept in rejectedField.
        QCOMPARE(resultLabel("TokSRLabel"), QStringLiteral("---"));
    }

    void releaseCurrentCheckBox()
    {
        open();
        auto* box = control<QCheckBox>("TokNRCheckBox");
        QComboBox* release = combo("TokNRComboBox");
        click("TokNRCheckBox");
        QVERIFY(box->isChecked());
        // Ticked, the field takes a current instead of a multiple, so the list of multiples and
        // the selected text both go.
        QCOMPARE(release->count(), 0);
        QCOMPARE(release->currentText(), QString());

        // Nothing typed yet: no release current.
        click("OKDDBitBtn");
        QCOMPARE(messages.Messages(), std::vector<std::string>{"Неверная величина тока независимого расцепителя"});
        QVERIFY(dialog()->isVisible());

        messages.Clear();
        setText("TokNRComboBox", QStringLiteral("250"));
        setText("KZAVComboBox", QStringLiteral("1.2"));
        click("OKDDBitBtn");
        QVERIFY(messages.entries.empty());
        // The typed current replaces rating times multiple: 250 x 1.2 = 300, with the rating of 16
        // left out.
        QCOMPARE(Calc().TokSR, 300.0);

        open();
        QCOMPARE(release->currentText(), QStringLiteral("250"));
        click("TokNRCheckBox");
        QVERIFY(!box->isChecked());
        // Unticking brings back the list with its default; the typed 250 is not kept as a
        // multiple.
        QCOMPARE(release->currentText(), kCNotation);
        QCOMPARE(Items(release), QStringList({"3 (\"A\")", "5 (\"B\")", kCNotation, "12", "20 (\"D\")"}));
        QVERIFY(messages.entries.empty());
    }

    // Every keystroke in the fuse type field is a change: each text that is no fuse type is
    // reported at once and leaves no ratings; the complete type fills its list.
    void typingFuseType()
    {
        open();
        click("PPRadioButton");
        QComboBox* type = combo("TypePPComboBox");
        QComboBox* rating = combo("TokPPComboBox");
        QLineEdit* edit = type->lineEdit();
        edit->setFocus();
        edit->selectAll();
        // Deletes the selected text in one step, so there is one change, to the empty text, and
        // one message.
        QTest::keyClick(edit, Qt::Key_Backspace);

        const std::string unknown = "Неизвестный тип предохранителя";
        QCOMPARE(edit->text(), QString());
        QCOMPARE(messages.Messages(), std::vector<std::string>{unknown});
        QCOMPARE(rating->count(), 0);
        // An unknown type leaves the rating field at "0" rather than empty.
        QCOMPARE(rating->currentText(), QStringLiteral("0"));

        const QString word = QStringLiteral("НПН");
        for (int i = 0; i < word.size(); ++i) {
            // Cleared before each key, so the comparison below sees only what this character
            // caused. "Н" and "НП" are reported, the third character completes "НПН" and is
            // silent.
            messages.Clear();
            Type(edit, word.mid(i, 1));
            const bool complete = i == word.size() - 1;
            QCOMPARE(type->currentText(), word.left(i + 1));
            if (complete) {
                QVERIFY(messages.entries.empty());
                QCOMPARE(Items(rating), QStringList({"6.3", "10", "16", "20", "25", "31.5", "40", "63"}));
                QCOMPARE(rating->currentText(), QStringLiteral("63"));
            } else {
                QCOMPARE(messages.Messages(), std::vector<std::string>{unknown});
                QCOMPARE(rating->count(), 0);
                QCOMPARE(rating->currentText(), QStringLiteral("0"));
            }
        }
        // The type typed by hand computes: НПН 63 A, 5 s, factor 1.1 -> 180 x 1.1.
        click("OKDDBitBtn");
        QVERIFY(messages.entries.empty());
        QCOMPARE(resultLabel("TypeDDLabel"), QStringLiteral("Плавкий предохранитель (НПН)"));
        QCOMPARE(resultLabel("KZLabel"), QStringLiteral("Kз=1.1"));
        QCOMPARE(resultLabel("TokSRLabel"), QStringLiteral("Iср=198 А"));
    }

    void pickingFuseType()
    {
        open();
        click("PPRadioButton");
        QComboBox* type = combo("TypePPComboBox");
        QComboBox* rating = combo("TokPPComboBox");
        // A rating other than 63, so that finding 63 afterwards proves that the change of type
        // reset the field.
        setText("TokPPComboBox", QStringLiteral("100"));
        type->setFocus();
        QTest::keyClick(type, Qt::Key_Down);
        QCOMPARE(type->currentText(), QStringLiteral("ПН2"));
        QCOMPARE(rating->count(), 15);
        QCOMPARE(rating->itemText(0), QStringLiteral("31.5"));
        QCOMPARE(rating->itemText(14), QStringLiteral("630"));
        QCOMPARE(rating->currentText(), QStringLiteral("63"));

        QTest::keyClick(type, Qt::Key_Down);
        QCOMPARE(type->currentText(), QStringLiteral("НПН"));
        QCOMPARE(Items(rating), QStringList({"6.3", "10", "16", "20", "25", "31.5", "40", "63"}));
        // Two steps back, through ПН2 to ППН; the 24 ratings of the start must return.
        QTest::keyClick(type, Qt::Key_Up);
        QTest::keyClick(type, Qt::Key_Up);
        QCOMPARE(type->currentText(), QStringLiteral("ППН"));
        QCOMPARE(rating->count(), 24);
        QCOMPARE(rating->currentText(), QStringLiteral("63"));
        QVERIFY(messages.entries.empty());
    }

    void cancelKeepsTypedTexts()
    {
        confirmDefaults();
        // A copy, so later changes of the record can't alter the values compared with.
        const CalcRecord before = Calc();
        open();
        setText("TokAVnomComboBox", QStringLiteral("25"));
        // A factor that confirming would refuse. No message after the cancel button shows that
        // cancelling checks nothing.
        setText("KZAVComboBox", QStringLiteral("abc"));
        click("PPRadioButton");
        click("BitBtn2");
        QVERIFY(!dialog()->isVisible());
        QCOMPARE(dialog()->result(), int(DeviceDialog::ResultCancel));
        QVERIFY(messages.entries.empty());
        QCOMPARE(Calc().TokSR, before.TokSR);
        QCOMPARE(Calc().DeviceKind, before.DeviceKind);
        QCOMPARE(resultLabel("ToknomLabel"), QStringLiteral("Iном=16 А"));

        // The windows live on after closing, so the texts typed before the cancel are there again,
        // even the unusable one, along with the chosen fuse group.
        open();
        QCOMPARE(combo("TokAVnomComboBox")->currentText(), QStringLiteral("25"));
        QCOMPARE(combo("KZAVComboBox")->currentText(), QStringLiteral("abc"));
        QVERIFY(control<QRadioButton>("PPRadioButton")->isChecked());
        QVERIFY(combo("TypePPComboBox")->isEnabled());

        // The close box: the same as "Отмена".
        setText("KZPPComboBox", QStringLiteral("1.2"));
        dialog()->close();
        QVERIFY(!dialog()->isVisible());
        QCOMPARE(dialog()->result(), int(DeviceDialog::ResultCancel));
        QCOMPARE(Calc().TokSR, before.TokSR);
        open();
        QCOMPARE(combo("KZPPComboBox")->currentText(), QStringLiteral("1.2"));
    }

    void reset()
    {
        confirmDefaults();
        open();
        setText("TokAVnomComboBox", QStringLiteral("40"));
        click("TokNRCheckBox");
        click("BitBtn3");
        QVERIFY(!dialog()->isVisible());
        QCOMPARE(dialog()->result(), int(DeviceDialog::ResultNo));
        // Reset marks the trip current as absent with -1, where the confirmation before had set
        // 176.
        QCOMPARE(Calc().TokSR, -1.0);
        for (const char* name : {"TypeDDLabel", "ToknomLabel", "KZLabel", "TokSRLabel", "TimeSRLabel"})
            QCOMPARE(resultLabel(name), QStringLiteral("---"));
        // Not the verdict that asks for a calculation: without a device there is nothing to judge.
        QCOMPARE(resultLabel("StatusDDLabel"), QStringLiteral("В расчете не определен"));
        QCOMPARE(mainStatus(), QStringLiteral("В расчете не определен"));

        open();
        // Reset clears the result, not the input: the typed rating and the tick survive, as after
        // a cancel.
        QCOMPARE(combo("TokAVnomComboBox")->currentText(), QStringLiteral("40"));
        QVERIFY(control<QCheckBox>("TokNRCheckBox")->isChecked());
    }

    void radioGroupsKeepTheirTexts()
    {
        open();
        setText("TokAVnomComboBox", QStringLiteral("32"));
        click("PPRadioButton");
        QVERIFY(!control<QRadioButton>("AVRadioButton")->isChecked());
        for (const char* name : {"TokAVnomComboBox", "TokNRComboBox", "KZAVComboBox"})
            QVERIFY2(!combo(name)->isEnabled(), name);
        QVERIFY(!control<QCheckBox>("TokNRCheckBox")->isEnabled());
        QVERIFY(!control<QLabel>("Label2")->isEnabled());
        for (const char* name : {"TypePPComboBox", "TokPPComboBox", "KZPPComboBox", "TimePPComboBox"})
            QVERIFY2(combo(name)->isEnabled(), name);
        QVERIFY(control<QLabel>("Label13")->isEnabled());
        setText("KZPPComboBox", QStringLiteral("1.2"));

        click("AVRadioButton");
        QVERIFY(combo("TokAVnomComboBox")->isEnabled());
        QVERIFY(!combo("KZPPComboBox")->isEnabled());
        QCOMPARE(combo("TokAVnomComboBox")->currentText(), QStringLiteral("32"));
        QCOMPARE(combo("KZPPComboBox")->currentText(), QStringLiteral("1.2"));
        click("OKDDBitBtn");
        QVERIFY(messages.entries.empty());
        QCOMPARE(resultLabel("TypeDDLabel"), QStringLiteral("Автоматический выключатель"));
        // 32 x 10 x 1.1 = 352. The factor of 1.2 typed in the fuse group must not enter the
        // breaker's result.
        QCOMPARE(Calc().TokSR, 32 * 10 * 1.1);
    }

    // No default and no cancel button: Enter in a field and Esc press nothing.
    void enterAndEscapePressNothing()
    {
        open();
        QComboBox* nominal = combo("TokAVnomComboBox");
        nominal->lineEdit()->setFocus();
        setText("TokAVnomComboBox", QStringLiteral("17"));
        // By default a QDialog lets Enter press a button and Esc reject the dialog, and an
        // editable combo box adds the typed text to its list on Enter. None of the three may
        // happen here.
        QTest::keyClick(nominal->lineEdit(), Qt::Key_Return);
        QTest::keyClick(nominal->lineEdit(), Qt::Key_Escape);
        QTest::keyClick(dialog(), Qt::Key_Escape);
        QVERIFY(dialog()->isVisible());
        QCOMPARE(nominal->count(), 29);  // the typed text was not added to the list
        // Zero as long as no device was confirmed, so the Enter key didn't trigger the
        // confirmation.
        QCOMPARE(Calc().DeviceKind, 0);
        QCOMPARE(resultLabel("TypeDDLabel"), QStringLiteral("---"));

        // Enter on a focused button presses that button.
        control<QPushButton>("BitBtn2")->setFocus();
        QTest::keyClick(control<QPushButton>("BitBtn2"), Qt::Key_Return);
        QVERIFY(!dialog()->isVisible());
        QCOMPARE(dialog()->result(), int(DeviceDialog::ResultCancel));
    }

    void hintsInOwnStatusBar_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hint");
        QTest::addRow("breaker radio") << "AVRadioButton" << "Переключатель на выбор автоматического выключателя";
        QTest::addRow("release multiple")
            << "TokNRComboBox" << "Введите коэффициент отсечки или ток срабатывания отсечки";
        QTest::addRow("fuse time") << "TimePPComboBox" << "Введите нормируемое время срабатывания вставки";
        QTest::addRow("reset button") << "BitBtn3" << "Сброс ввода данных";
        // A control without a hint of its own: the expected text is empty, so entering it must
        // clear the bar.
        QTest::addRow("label") << "Label3" << "";
        QTest::addRow("status bar") << "StatusBar1" << "Строка состояния";
    }
    void hintsInOwnStatusBar()
    {
        QFETCH(QString, name);
        QFETCH(QString, hint);
        open();
        auto* bar = control<QStatusBar>("StatusBar1");
        // An old message makes the empty hint testable; without it, a bar that was never touched
        // would pass too.
        bar->showMessage(QStringLiteral("previous"));
        auto* widget = dialog()->findChild<QWidget*>(name);
        QVERIFY(widget);
        // The pointer enters the control (for a combo box: its edit field).
        QWidget* target = widget;
        if (auto* box = qobject_cast<QComboBox*>(widget))
            target = box->lineEdit();
        // The event is built and sent directly, so the test neither moves the real pointer nor
        // depends on where it is.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(target->mapToGlobal(QPoint(2, 2))));
        QApplication::sendEvent(target, &enter);
        QCOMPARE(bar->currentMessage(), hint);
        // The hint belongs in the status bar alone, so no tool tip may pop up as well.
        QVERIFY(widget->toolTip().isEmpty());
    }

    // A point's device brought back into the dialog: the fields and the lists that go with
    // them, no message, no change of the record; the dialog answers the user as before.
    void showInput_data()
    {
        QTest::addColumn<DeviceInput>("input");
        QTest::addColumn<QString>("firstRating");  // of the fuse list; empty: a breaker
        QTest::addRow("breaker, multiple") << Breaker("63", "5 (\"B\")", "1.2") << QString();
        QTest::addRow("breaker, release current") << Breaker("250", "2600", "1.05", true) << QString();
        QTest::addRow("fuse НПН") << Fuse("НПН", "20", "Тср < 0,4 с", "1.15") << QStringLiteral("6.3");
        // An unknown type has no ratings, so the expected first rating is empty for this fuse as
        // well, and "0" is the rating such a type leaves in the field.
        QTest::addRow("fuse of an unknown type") << Fuse("ППХ", "0", "Тср < 5 с", "1.1") << QString();
    }
    void showInput()
    {
        QFETCH(DeviceInput, input);
        QFETCH(QString, firstRating);
        // Start from the other kind, with the release current ticked.
        dialog()->showInput(input.AVSelected ? Fuse("ПН2", "100", "Тср < 5 с", "1.1")
                                             : Breaker("16", "200", "1.1", true));
        const CalcRecord before = mainWindow()->record();
        dialog()->showInput(input);
        QVERIFY(messages.entries.empty());
        // Round trip: the input read back from the fields must equal the one put in, including a
        // fuse type that is not in the list.
        QVERIFY(dialog()->gatherInput() == input);
        QCOMPARE(mainWindow()->record().TypeDDText, before.TypeDDText);
        QCOMPARE(mainWindow()->record().TokSR, before.TokSR);
        QCOMPARE(combo("TokAVnomComboBox")->isEnabled(), input.AVSelected);
        QCOMPARE(combo("TokPPComboBox")->isEnabled(), !input.AVSelected);
        if (input.AVSelected)
            QCOMPARE(Items(combo("TokNRComboBox")).isEmpty(), input.TokNRTicked);
        else
            QCOMPARE(Items(combo("TokPPComboBox")).value(0), firstRating);
        // The type's field answers the user as before: a type picked refills the ratings, an
        // unknown one says so.
        if (!input.AVSelected) {
            // Whatever keeps showInput silent must not outlast the call: a new type has to refill
            // the ratings, and an unknown one has to be reported again.
            combo("TypePPComboBox")->setCurrentIndex(1);
            QCOMPARE(combo("TypePPComboBox")->currentText(), QStringLiteral("ПН2"));
            QCOMPARE(Items(combo("TokPPComboBox")).value(0), QStringLiteral("31.5"));
            QVERIFY(messages.entries.empty());
            combo("TypePPComboBox")->setEditText(QStringLiteral("Х"));
            QCOMPARE(messages.Messages(), std::vector<std::string>{"Неизвестный тип предохранителя"});
        }
    }
};

// Creates the QApplication that widgets need and runs the private slots. As the class with
// Q_OBJECT stands in a .cpp file, its generated moc code has to be included at the end.
QTEST_MAIN(DeviceDialogTest)
#include "DeviceDialogTest.moc"
