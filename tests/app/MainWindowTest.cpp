// SPDX-License-Identifier: MIT
// The main window driven as a user drives it: its initial state, "Расчет" with its success,
// failures and faults, the help keys, the hints and the way out.
#include <QAction>
#include <QEnterEvent>
#include <QLayout>
#include <QMenuBar>
#include <QStatusBar>
#include <QtTest>

#include "AboutDialog.h"
#include "common/MessageSink.h"
#include "common/RecordingMessages.h"
#include "DeleteAllDialog.h"
#include "DeviceDialog.h"
#include "Glyphs.h"
#include "MainWindow.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/Hints.h"
#include "platform/Locale.h"
#include "PointNameDialog.h"
#include "ProgramWindows.h"
#include "ReportWindow.h"
#include "ResultsWindow.h"
#include "WindowDriver.h"

using namespace zomir;
using namespace zomir::test;

namespace {

// Keeps what the main window's two lines said at the moment each message box was shown.
class SnapshotMessages : public RecordingMessages {
public:
    // The base class records the text first, then both labels are read while the caller is still
    // waiting for this call to return. Each call adds one entry to each list, so index i in both
    // belongs to the i-th call.
    void Message(const std::string& text) override
    {
        RecordingMessages::Message(text);
        iokzAtMessage << LabelText(mainWindow(), "IokzLabel");
        statusAtMessage << LabelText(mainWindow(), "StatusDDLabel");
    }
    // Nothing shortens these two lists during a test: the inherited Clear() does not know them.
    // Only the fresh object assigned in init() empties them.
    QStringList iokzAtMessage;
    QStringList statusAtMessage;
};

// These lines are compared whole. kInitialStatus is expected after a successful calculation too,
// as long as no device has been set, and kDefaultsLine is the result for fields left at their
// initial texts.
const QString kInitialLine = QStringLiteral("Введите исходные данные для расчета");
const QString kInitialStatus = QStringLiteral("В расчете не определен");
const QString kFailedLine = QStringLiteral("Не хватает данных для расчета!");
const QString kFailedStatus = QStringLiteral("Выполните расчет тока однофазного короткого замыкания");
const QString kDefaultsLine = QStringLiteral("Ток однофазного короткого замыкания равен 3483 А");

// Looks the action up by object name inside the menu bar. findChild gives null for an unknown name
// and the callers use the result at once, so a renamed action crashes the test instead of failing
// a check.
QAction* MenuItem(const QString& name)
{
    return Child<QMenuBar>(mainWindow(), "MainMenu")->findChild<QAction*>(name);
}

// Returns a plain QWidget because the names cover drop-down fields, edits, buttons, labels and the
// status bar. Callers cast where the kind matters.
QWidget* Field(const QString& name)
{
    return Child(mainWindow(), name);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for its namesake. New tests therefore have to be private slots, while helpers must stay out of
// this section.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // init() and cleanup() run around every test and around every data row, so each row gets newly
    // started windows and no typed text leaks into the next one.
    void init();
    void cleanup();

    void initialState();
    void windowNames();
    void initialTexts_data();
    void initialTexts();
    void fieldLists();
    void windowFrame();
    void keyboardOrder();

    void calculateDefaults();
    void chosenAndTypedTexts();
    void failureTexts_data();
    void failureTexts();
    void failureAfterSuccess();
    void overflowEndsInErrorBox();
    void resultMenuOpensResults();

    void helpKey_data();
    void helpKey();
    void helpMenu();
    void hints_data();
    void hints();
    void hintFollowsPointerBack();
    void hintFollowsMouseMoves();
    void noPopupTips();
    void regionalSettingsFollowLocaleChange();
    void exitClosesAtOnce();

private:
    // Handed out by address in init(), so it has to outlive the windows. Being a member, it lives
    // as long as the test object, and cleanup() withdraws the pointer.
    SnapshotMessages messages;
};

void MainWindowTest::init()
{
    // The assignment replaces the contents but keeps the address. The recorder is registered
    // before StartWindows(), so a message shown during start-up is caught too, which
    // initialState() relies on when it expects none.
    messages = SnapshotMessages{};
    SetMessages(&messages);
    StartWindows();
    // A fixed number format keeps the tests independent of the regional settings of the machine
    // they run on. It is set after the windows have started, so it is the one in force when the
    // test begins.
    SetCurrentNumberFormat(NumberFormat{".", ","});
    // Keyboard focus is only reported for the active window, and keyboardOrder() asks for the
    // focused widget. If activation times out, the check fails here and the test body is not run.
    mainWindow()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
}

void MainWindowTest::cleanup()
{
    // The help viewer of a help test would lie over the main window of the next.
    for (QWidget* window : QApplication::topLevelWidgets())
        window->close();
    // The windows are closed first, then destroyed, and the recorder is withdrawn last, so a
    // message raised during either step still finds its receiver.
    DestroyWindows();
    SetMessages(nullptr);
}

// "Результаты" and "Добавить в отчет..." start disabled because there is no result yet; a
// successful calculation enables both. The other menu items need no result and are enabled from
// the start.
void MainWindowTest::initialState()
{
    QCOMPARE(LabelText(mainWindow(), "IokzLabel"), kInitialLine);
    QCOMPARE(LabelText(mainWindow(), "StatusDDLabel"), kInitialStatus);
    QVERIFY(!MenuItem("ResultMenu")->isEnabled());
    QVERIFY(!Child(mainWindow(), "AddToReportButton")->isEnabled());
    QVERIFY(MenuItem("ReportMenu")->isEnabled());
    QVERIFY(MenuItem("HelpMenu")->isEnabled());
    QVERIFY(MenuItem("AboutMenu")->isEnabled());
    QCOMPARE(MenuItem("ResultMenu")->text(), QStringLiteral("Результаты"));
    QCOMPARE(MenuItem("ReportMenu")->text(), QStringLiteral("Отчет"));
    QCOMPARE(MenuItem("HelpMenu")->text(), QStringLiteral("Помощь"));
    QCOMPARE(MenuItem("AboutMenu")->text(), QStringLiteral("О программе"));
    // Each item is a direct action on the bar without a submenu. The tests that click the centre
    // of an item and expect something to happen at once depend on this.
    for (const char* name : {"ResultMenu", "ReportMenu", "HelpMenu", "AboutMenu"})
        QVERIFY2(!MenuItem(name)->menu(), name);
    QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("Зомир 2.1"));
    // Starting the program must not show any message box.
    QVERIFY(messages.entries.empty());
}

// Automation finds the seven windows by these names; they stay whatever the classes are called.
void MainWindowTest::windowNames()
{
    // The windows have different classes, so the pair type spells out QWidget* to bring them into
    // one array. A new window needs its own pair here to have its name checked.
    const std::pair<QWidget*, const char*> windows[] = {
        {mainWindow(), "MainForm"},         {resultsWindow(), "ResultForm"},       {deviceDialog(), "DeviceDefenceForm"},
        {pointNameDialog(), "AskNumberForm"}, {reportWindow(), "ReportForm"},      {deleteAllDialog(), "DeleteAllReportForm"},
        {aboutDialog(), "AboutProgramForm"},
    };
    for (const auto& [window, name] : windows)
        QCOMPARE(window->objectName(), QString::fromLatin1(name));
}

// Each row pairs a widget name with the text expected on it: 6 fields for each of the 6 lines,
// plus the transformer fields, the arc and the buttons.
void MainWindowTest::initialTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("power") << "TransPowerComboBox" << "630";
    QTest::newRow("winding") << "WindKindComboBox" << "Y/Y-0";
    for (int row = 1; row <= 6; ++row) {
        const QString kind = row == 1 ? QStringLiteral("Кабель с бумажной изоляцией") : QStringLiteral("Кабель с ПВХ изоляцией");
        const QString stuff = row == 1 ? QStringLiteral("Алюминий") : QStringLiteral("Медь");
        QTest::addRow("kind %d", row) << QStringLiteral("KindPerformLine%1ComboBox").arg(row) << kind;
        QTest::addRow("material %d", row) << QStringLiteral("StuffLine%1ComboBox").arg(row) << stuff;
        QTest::addRow("length %d", row) << QStringLiteral("LengthLine%1Edit").arg(row) << "0";
        QTest::addRow("count %d", row) << QStringLiteral("QuanParLine%1ComboBox").arg(row) << QStringLiteral("нет");
        QTest::addRow("phase %d", row) << QStringLiteral("FfLine%1ComboBox").arg(row) << "0";
        QTest::addRow("neutral %d", row) << QStringLiteral("FnLine%1ComboBox").arg(row) << "0";
    }
    QTest::newRow("arc") << "RArcEdit" << "40";
    QTest::newRow("start") << "StartButton" << QStringLiteral("Расчет");
    QTest::newRow("add") << "AddToReportButton" << QStringLiteral("Добавить в отчет...");
    QTest::newRow("exit") << "BitBtn1" << QStringLiteral("Выход");
    QTest::newRow("device") << "DDButton" << QStringLiteral("Параметры аппарата защиты");
}

void MainWindowTest::initialTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QWidget* widget = Field(name);
    // A button is compared by its caption and leaves early, since FieldText() is meant for the
    // input fields below.
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QCOMPARE(button->text(), text);
        return;
    }
    QCOMPARE(FieldText(widget), text);
    if (auto* box = qobject_cast<QComboBox*>(widget))
        QVERIFY(box->isEditable());
}

void MainWindowTest::fieldLists()
{
    // Collects the entries from top to bottom, so the comparisons check the order as well as the
    // contents. Order matters to the user of the arrow keys: chosenAndTypedTexts() steps from 630
    // over 800 to 1000.
    auto items = [](const QString& name) {
        auto* box = Child<QComboBox>(mainWindow(), name);
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list << box->itemText(i);
        return list;
    };
    QCOMPARE(items("TransPowerComboBox"), QStringList({"25", "40", "63", "100", "160", "250", "320", "400", "630", "800",
                                                       "1000", "1250", "1600", "2500"}));
    QCOMPARE(items("WindKindComboBox"), QStringList({"Y/Y-0", "T/Y-0", "Y/Z-0"}));
    for (int row = 1; row <= 6; ++row) {
        QCOMPARE(items(QStringLiteral("KindPerformLine%1ComboBox").arg(row)),
                 QStringList({"Кабель с бумажной изоляцией", "Кабель с ПВХ изоляцией", "Воздушная"}));
        QCOMPARE(items(QStringLiteral("StuffLine%1ComboBox").arg(row)), QStringList({"Алюминий", "Медь"}));
        // The entry is "нет" in lower case. Spelling counts: failureAfterSuccess() types "Нет"
        // with a capital and expects the calculation to refuse it.
        QCOMPARE(items(QStringLiteral("QuanParLine%1ComboBox").arg(row)), QStringList({"нет", "2", "3", "4", "5", "6"}));
        // One list serves both phase and neutral sections. It has 16 entries, the number
        // chosenAndTypedTexts() expects to find unchanged after typing a section that is not
        // listed.
        const QStringList sections{"0", "1.5", "2.5", "4", "6", "10", "16", "25", "35", "50", "70", "95", "120", "150", "185", "240"};
        QCOMPARE(items(QStringLiteral("FfLine%1ComboBox").arg(row)), sections);
        QCOMPARE(items(QStringLiteral("FnLine%1ComboBox").arg(row)), sections);
    }
}

void MainWindowTest::windowFrame()
{
    // The 529 pixels of height are the client area and the status bar together, so a taller status
    // bar has to be paid for by a lower client area. The menu bar is not counted.
    QCOMPARE(mainWindow()->centralWidget()->width(), 752);
    QCOMPARE(mainWindow()->centralWidget()->height() + mainWindow()->statusBar()->height(), 529);
    // Equal minimum and maximum sizes make the window fixed. The missing maximize button and size
    // grip checked next agree with that.
    QCOMPARE(mainWindow()->minimumSize(), mainWindow()->maximumSize());
    QVERIFY(!(mainWindow()->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(mainWindow()->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!mainWindow()->statusBar()->isSizeGripEnabled());
    QVERIFY(!mainWindow()->windowIcon().isNull());
    // "Выход" is a close button: it carries the close glyph, drawn once and shared.
    const QIcon exitIcon = Child<QPushButton>(mainWindow(), "BitBtn1")->icon();
    QVERIFY(!exitIcon.isNull());
    // Equal cache keys mean both icons share the same data. An icon drawn a second time would look
    // the same but carry another key, and fail here.
    QCOMPARE(exitIcon.cacheKey(), GlyphIcon(Glyph::Close).cacheKey());
    // The line grid: row i at y = 128 + 32 (i - 1), each column at its x and width.
    const struct {
        const char* prefix;
        const char* suffix;
        int x;
        int width;
    } columns[] = {{"KindPerformLine", "ComboBox", 208, 153}, {"StuffLine", "ComboBox", 384, 81},
                   {"LengthLine", "Edit", 488, 41},           {"QuanParLine", "ComboBox", 552, 49},
                   {"FfLine", "ComboBox", 624, 45},           {"FnLine", "ComboBox", 680, 45}};
    for (int row = 1; row <= 6; ++row)
        for (const auto& c : columns) {
            // Builds the name from its parts: "LengthLine", 4 and "Edit" give "LengthLine4Edit".
            QWidget* field = Field(QStringLiteral("%1%2%3").arg(c.prefix).arg(row).arg(c.suffix));
            // The position is taken relative to the client area, so it holds whichever panel the
            // field sits in. For row 3 the expected y is 128 + 32 * 2 = 192, for row 6 it is 288.
            const QPoint at = field->mapTo(mainWindow()->centralWidget(), QPoint(0, 0));
            QCOMPARE(at, QPoint(c.x, 128 + 32 * (row - 1)));
            QCOMPARE(field->width(), c.width);
        }
    // Nothing placed outside the client area.
    for (QWidget* child : mainWindow()->centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(mainWindow()->centralWidget()->rect().contains(child->geometry()), qPrintable(child->objectName()));
}

void MainWindowTest::keyboardOrder()
{
    // Tab goes through the transformer fields, then line by line from left to right, then the arc
    // and the buttons: 2 + 36 + 5 = 43 stops.
    QStringList expected{"TransPowerComboBox", "WindKindComboBox"};
    for (int row = 1; row <= 6; ++row)
        for (const char* pattern : {"KindPerformLine%1ComboBox", "StuffLine%1ComboBox", "LengthLine%1Edit",
                                    "QuanParLine%1ComboBox", "FfLine%1ComboBox", "FnLine%1ComboBox"})
            expected << QString::fromLatin1(pattern).arg(row);
    expected << "RArcEdit" << "DDButton" << "StartButton" << "AddToReportButton" << "BitBtn1";

    // "Добавить в отчет..." takes the focus only when it is enabled.
    Click(mainWindow(), "StartButton");
    // The click on "Расчет" may have moved the focus, so the walk is started explicitly from the
    // first field.
    Field("TransPowerComboBox")->setFocus();
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
        QWidget* focused = QApplication::focusWidget();
        // The name is looked for upwards from the focused widget, because the inner edit of a
        // drop-down field has none. The climb ends at the field itself, the first named ancestor.
        while (focused && focused->objectName().isEmpty())
            focused = focused->parentWidget();  // the edit inside a drop-down field
        QVERIFY(focused);
        visited << focused->objectName();
        // Tab is sent to the widget that really has the focus, not to the named ancestor found
        // above. The press after the last stop has no effect on the result, since nothing is
        // recorded after it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // The whole sequence is compared, so one extra or missing stop shifts all the following names
    // and fails the test.
    QCOMPARE(visited, expected);
    // The main window's own buttons; the windows it owns are children too.
    for (QPushButton* button : mainWindow()->findChildren<QPushButton*>())
        if (button->window() == mainWindow())
            QVERIFY2(!button->isDefault() && !button->autoDefault(), qPrintable(button->objectName()));
}

void MainWindowTest::calculateDefaults()
{
    // No field is touched before the click: the initial texts alone have to form a complete, valid
    // input.
    Click(mainWindow(), "StartButton");
    QVERIFY(messages.entries.empty());
    QCOMPARE(LabelText(mainWindow(), "IokzLabel"), kDefaultsLine);
    // No device yet: the verdict cannot say anything.
    QCOMPARE(LabelText(mainWindow(), "StatusDDLabel"), kInitialStatus);
    QCOMPARE(LabelText(resultsWindow(), "StatusDDLabel"), kInitialStatus);
    QCOMPARE(LabelText(resultsWindow(), "TimeSRLabel"), QStringLiteral("---"));
    // The results window repeats the main window's line word for word, so both are checked against
    // one constant.
    QCOMPARE(LabelText(resultsWindow(), "IokzrezLabel"), kDefaultsLine);
    QVERIFY(MenuItem("ResultMenu")->isEnabled());
    QVERIFY(Child(mainWindow(), "AddToReportButton")->isEnabled());
    // Calc() gives the values the calculation worked with: the text "630" has arrived there as a
    // number.
    QCOMPARE(Calc().TransPower, 630);
}

void MainWindowTest::chosenAndTypedTexts()
{
    // Two steps down the power list from 630 is 1000 kVA; the texts go to the calculation
    // exactly as the fields show them.
    auto* power = Child<QComboBox>(mainWindow(), "TransPowerComboBox");
    power->setFocus();
    QTest::keyClick(power, Qt::Key_Down);
    QTest::keyClick(power, Qt::Key_Down);
    QCOMPARE(power->currentText(), QStringLiteral("1000"));
    // Typing keeps exactly what was typed: no completion to "1.5", nothing added on Enter.
    TypeInto(Field("FfLine1ComboBox"), "1");
    // By default Qt adds the typed text of an editable drop-down field to its list on Enter. The
    // count of 16 checked below shows that this does not happen here.
    QTest::keyClick(EditOf(Field("FfLine1ComboBox")), Qt::Key_Return);
    QCOMPARE(FieldText(Field("FfLine1ComboBox")), QStringLiteral("1"));
    QCOMPARE(Child<QComboBox>(mainWindow(), "FfLine1ComboBox")->count(), 16);
    TypeInto(Field("FnLine1ComboBox"), "1");
    TypeInto(Field("StuffLine1ComboBox"), QStringLiteral("Медь"));
    TypeInto(Field("LengthLine1Edit"), "10");

    const CircuitInput input = mainWindow()->readCircuitInput();
    QCOMPARE(input.TransPowerText, std::string("1000"));
    QCOMPARE(input.FfLineText[0], std::string("1"));
    QCOMPARE(input.StuffLineText[0], std::string("Медь"));
    QCOMPARE(input.LengthLineText[0], std::string("10"));
    QCOMPARE(input.QuanParLineText[5], std::string("нет"));

    Click(mainWindow(), "StartButton");
    QVERIFY(messages.entries.empty());
    // QCOMPARE allows floating point numbers a tiny relative difference, so the values need not
    // match to the last bit.
    QCOMPARE(Calc().Rt, 23.06);
    QCOMPARE(Calc().R0Phase[0], 12.3);  // section 1 reads the 1.5 mm² row
    // Only the beginning is compared: this test is about the inputs arriving, not about the value
    // of the current.
    QVERIFY(LabelText(mainWindow(), "IokzLabel").startsWith(QStringLiteral("Ток однофазного короткого замыкания равен ")));
}

// The last column, textsBeforeBox, says what the main window shows while the box is open: true for
// the failure texts, false for the initial ones. Only an unreadable power text gives true; 315 is
// a number and fails later, in the calculation.
void MainWindowTest::failureTexts_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("textsBeforeBox");
    QTest::newRow("power not a number") << "TransPowerComboBox" << "63o"
                                        << QStringLiteral("Неверная мощность трансформатора") << true;
    QTest::newRow("power empty") << "TransPowerComboBox" << "" << QStringLiteral("Неверная мощность трансформатора") << true;
    QTest::newRow("power not in table") << "TransPowerComboBox" << "315"
                                        << QStringLiteral("Трансформатор выбранной мощности не заложен в программу")
                                        << false;
    // With "." as the decimal separator, "1,5" is not a number. The digit in the message is the
    // number of the line whose field is wrong.
    QTest::newRow("length with comma") << "LengthLine3Edit" << "1,5" << QStringLiteral("Неверная длина линии 3") << false;
    // 40.5 lies just above the upper limit. The limit itself is accepted: the arc field starts at
    // 40 and calculateDefaults() succeeds with it.
    QTest::newRow("arc above 40") << "RArcEdit" << "40.5"
                                  << QStringLiteral(
                                         "Неверное сопротивление электрической дуги. Введите величину в диапазоне 0..40 мОм")
                                  << false;
}

void MainWindowTest::failureTexts()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(bool, textsBeforeBox);

    TypeInto(Field(field), text);
    Click(mainWindow(), "StartButton");

    // Exactly one message is expected. This check also protects the first() calls below, because
    // QCOMPARE leaves the test on a mismatch and an empty list has no first entry.
    QCOMPARE(messages.Messages(), std::vector<std::string>{message.toStdString()});
    // A bad power text: the failure texts are already there while its box is open. Every
    // other message comes from the calculation, before the window writes them.
    QCOMPARE(messages.iokzAtMessage.first(), textsBeforeBox ? kFailedLine : kInitialLine);
    QCOMPARE(messages.statusAtMessage.first(), textsBeforeBox ? kFailedStatus : kInitialStatus);
    QCOMPARE(LabelText(mainWindow(), "IokzLabel"), kFailedLine);
    QCOMPARE(LabelText(mainWindow(), "StatusDDLabel"), kFailedStatus);
    QVERIFY(!MenuItem("ResultMenu")->isEnabled());
    QVERIFY(!Child(mainWindow(), "AddToReportButton")->isEnabled());
}

void MainWindowTest::failureAfterSuccess()
{
    Click(mainWindow(), "StartButton");
    QVERIFY(MenuItem("ResultMenu")->isEnabled());
    // The values are remembered from the window instead of written out, because the test only asks
    // that the failed run leaves them alone.
    const QString rsum = LabelText(resultsWindow(), "RsumLabel");
    const QString status = LabelText(resultsWindow(), "StatusDDLabel");

    TypeInto(Field("QuanParLine2ComboBox"), QStringLiteral("Нет"));
    Click(mainWindow(), "StartButton");
    QCOMPARE(messages.Messages(), std::vector<std::string>{"Неверное количество параллельных проводов линии 2"});
    QVERIFY(!MenuItem("ResultMenu")->isEnabled());
    QVERIFY(!Child(mainWindow(), "AddToReportButton")->isEnabled());
    QCOMPARE(LabelText(mainWindow(), "IokzLabel"), kFailedLine);
    // The results window keeps the last success, its status line included.
    QCOMPARE(LabelText(resultsWindow(), "RsumLabel"), rsum);
    QCOMPARE(LabelText(resultsWindow(), "StatusDDLabel"), status);
    QCOMPARE(LabelText(resultsWindow(), "IokzrezLabel"), kDefaultsLine);
    // The menu item being disabled, clicking it opens nothing.
    QMenuBar* bar = Child<QMenuBar>(mainWindow(), "MainMenu");
    // The click goes through the bar at the place where the item is drawn, as a user's would,
    // instead of triggering the action directly.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(MenuItem("ResultMenu")).center());
    QVERIFY(!resultsWindow()->isVisible());

    TypeInto(Field("QuanParLine2ComboBox"), "2");
    Click(mainWindow(), "StartButton");
    QCOMPARE(LabelText(mainWindow(), "IokzLabel"), kDefaultsLine);
    QVERIFY(MenuItem("ResultMenu")->isEnabled());
}

void MainWindowTest::overflowEndsInErrorBox()
{
    // A success comes first so that both items are enabled and the result line is filled. Without
    // it the checks after the fault would pass on the initial state and prove nothing.
    Click(mainWindow(), "StartButton");
    messages.Clear();
    // 1e400 is a well-formed number but far above the largest double, about 1.8e308. It therefore
    // ends as a fault, with an entry of kind Error, and not as a wrong length message.
    TypeInto(Field("LengthLine1Edit"), "1e400");
    Click(mainWindow(), "StartButton");
    QCOMPARE(messages.entries.size(), size_t(1));
    QCOMPARE(messages.entries[0].kind, RecordingMessages::Kind::Error);
    QCOMPARE(ErrorBoxText(messages.entries[0].text), std::string("Floating point overflow."));
    // The action ended at the fault: both items stay disabled, the result line as it was.
    QVERIFY(!MenuItem("ResultMenu")->isEnabled());
    QVERIFY(!Child(mainWindow(), "AddToReportButton")->isEnabled());
    // This differs from a refused input, which replaces the line with kFailedLine: here the
    // previous result text remains.
    QCOMPARE(LabelText(mainWindow(), "IokzLabel"), kDefaultsLine);

    // The program goes on.
    messages.Clear();
    TypeInto(Field("LengthLine1Edit"), "0");
    Click(mainWindow(), "StartButton");
    QVERIFY(messages.entries.empty());
    QVERIFY(MenuItem("ResultMenu")->isEnabled());
}

void MainWindowTest::resultMenuOpensResults()
{
    Click(mainWindow(), "StartButton");
    bool shown = false;
    // Registered before the click, because the click does not return while the modal window is
    // open. The flag is set ahead of the comparison: a failing QCOMPARE leaves only the lambda,
    // and the test goes on to its own checks.
    WhenModalOpens([&shown](QWidget* modal) {
        shown = modal == resultsWindow();
        QCOMPARE(LabelText(modal, "IokzrezLabel"), kDefaultsLine);
    });
    QMenuBar* bar = Child<QMenuBar>(mainWindow(), "MainMenu");
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(MenuItem("ResultMenu")).center());
    // Stays false if no modal window opened or if it was another one, so the text check in the
    // lambda cannot be skipped unnoticed.
    QVERIFY(shown);
    QVERIFY(!resultsWindow()->isVisible());
}

void MainWindowTest::helpKey_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("topic");
    QTest::newRow("power") << "TransPowerComboBox" << 31;
    QTest::newRow("winding") << "WindKindComboBox" << 31;
    QTest::newRow("kind 1") << "KindPerformLine1ComboBox" << 32;
    QTest::newRow("length 4") << "LengthLine4Edit" << 32;
    QTest::newRow("count 6") << "QuanParLine6ComboBox" << 32;
    QTest::newRow("neutral 6") << "FnLine6ComboBox" << 32;
    QTest::newRow("arc") << "RArcEdit" << 33;
    QTest::newRow("start button") << "StartButton" << 1;
    QTest::newRow("device button") << "DDButton" << 1;
}

void MainWindowTest::helpKey()
{
    QFETCH(QString, field);
    QFETCH(int, topic);
    QWidget* widget = Field(field);
    widget->setFocus();
    // A key press reaches the inner edit of a field, so F1 is sent there and has to find its way
    // to the field's topic. Buttons have no edit and get the key themselves. The cast gives both
    // branches one type.
    QTest::keyClick(EditOf(widget) ? static_cast<QWidget*>(EditOf(widget)) : widget, Qt::Key_F1);
    QCOMPARE(LastHelpRequest().file, QStringLiteral("help 2.1.hlp"));
    QCOMPARE(LastHelpRequest().context, topic);
}

void MainWindowTest::helpMenu()
{
    QMenuBar* bar = Child<QMenuBar>(mainWindow(), "MainMenu");
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(MenuItem("HelpMenu")).center());
    QCOMPARE(LastHelpRequest().file, QStringLiteral("help 2.1.hlp"));
    QCOMPARE(LastHelpRequest().context, 1);
    // The file named in the request and the application's help file are two separate names.
    // Changing one must not carry the other along.
    QCOMPARE(ApplicationHelpFile(), QStringLiteral("help 2.0.hlp"));
}

void MainWindowTest::hints_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");
    QTest::newRow("power") << "TransPowerComboBox"
                           << QStringLiteral("Выберите мощность трансформатора в кВ*А из списка стандартных значений");
    QTest::newRow("winding") << "WindKindComboBox" << QStringLiteral("Выберите тип соединения обмоток трансформатора");
    QTest::newRow("kind 2") << "KindPerformLine2ComboBox"
                            << QStringLiteral("Выберите тип линии: кабель в бумажной изоляции, кабель в ПВХ (резиновой) "
                                              "изоляции (провода в трубе), воздушная");
    QTest::newRow("material 3") << "StuffLine3ComboBox" << QStringLiteral("Введите материал жилы: алюминий или медь");
    QTest::newRow("phase 4") << "FfLine4ComboBox"
                             << QStringLiteral("Выберите сечение фазной жилы из списка стандартных сечений");
    QTest::newRow("neutral 5") << "FnLine5ComboBox"
                               << QStringLiteral("Выберите сечение нулевой жилы из списка стандартных значений");
    QTest::newRow("length 6") << "LengthLine6Edit" << QStringLiteral("Введите длину линии в метрах");
    QTest::newRow("count 1") << "QuanParLine1ComboBox"
                             << QStringLiteral("Введите количество параллельных проводов. \"Нет\" или \"1\" вводится при "
                                               "отсутствии параллельных проводов.");
    QTest::newRow("arc") << "RArcEdit" << QStringLiteral("Введите переходное сопротивление контактов в диапазоне 0..40 мОм");
    QTest::newRow("start") << "StartButton" << QStringLiteral("Запуск расчета");
    QTest::newRow("device") << "DDButton" << QStringLiteral("Выбор аппарата защиты линии");
    QTest::newRow("add") << "AddToReportButton" << QStringLiteral("Добавление результатов в отчет");
    QTest::newRow("exit") << "BitBtn1" << QStringLiteral("Выход из программы");
    QTest::newRow("status line") << "StatusDDLabel" << QStringLiteral("Строка состояния аппарата защиты");
    QTest::newRow("result line") << "IokzLabel" << QStringLiteral("Строка вывода результатов расчета");
    QTest::newRow("status bar") << "StatusBar1" << QStringLiteral("Строка помощи");
    // The client area and the device group have no hint. Moving onto them has to empty the status
    // bar, not leave the last hint standing.
    QTest::newRow("bare window") << "ClientArea" << QString();
    QTest::newRow("device group") << "DDGroupBox" << QString();
}

void MainWindowTest::hints()
{
    QFETCH(QString, name);
    QFETCH(QString, hint);
    QStatusBar* bar = mainWindow()->statusBar();
    // A text that is no hint is put up first. Otherwise the rows expecting an empty hint would
    // pass even if the event did nothing.
    bar->showMessage(QStringLiteral("before"));
    QWidget* widget = Field(name);
    // The pointer reaches the innermost widget: the edit inside a drop-down field.
    QWidget* target = qobject_cast<QComboBox*>(widget) ? EditOf(widget) : widget;
    // The constructor takes the local, window and global positions; one point serves for all
    // three. sendEvent() delivers at once, so the status bar can be read in the next step.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(target, &enter);
    QCOMPARE(bar->currentMessage(), hint);
}

void MainWindowTest::hintFollowsPointerBack()
{
    QStatusBar* bar = mainWindow()->statusBar();
    QWidget* edit = EditOf(Field("RArcEdit"));
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(edit, &enter);
    QVERIFY(!bar->currentMessage().isEmpty());
    // Back from the result line into its panel, which has no hint of its own.
    QWidget* line = Field("IokzLabel");
    QApplication::sendEvent(line, &enter);
    QCOMPARE(bar->currentMessage(), QStringLiteral("Строка вывода результатов расчета"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(line, &leave);
    QCOMPARE(bar->currentMessage(), QString());
    // Out of the window altogether.
    QApplication::sendEvent(Field("StartButton"), &enter);
    QApplication::sendEvent(mainWindow(), &leave);
    QCOMPARE(bar->currentMessage(), QString());
}

void MainWindowTest::hintFollowsMouseMoves()
{
    // Real pointer moves, through the window system: the hints come from Qt's own Enter and
    // Leave events. Qt's minimal platform (the Windows build's under wine) has no pointer:
    // hintFollowsPointerBack covers the same hints with the events sent directly.
    if (QGuiApplication::platformName() == QLatin1String("minimal"))
        QSKIP("the minimal platform has no pointer to move");
    QStatusBar* bar = mainWindow()->statusBar();
    // The centre of a drop-down field lies over its inner edit, so the hint has to be found from
    // the child widget here too.
    auto moveOnto = [](QWidget* widget) { QTest::mouseMove(widget, widget->rect().center()); };
    moveOnto(Field("RArcEdit"));
    QCOMPARE(bar->currentMessage(), QStringLiteral("Введите переходное сопротивление контактов в диапазоне 0..40 мОм"));
    moveOnto(Field("FnLine2ComboBox"));
    QCOMPARE(bar->currentMessage(), QStringLiteral("Выберите сечение нулевой жилы из списка стандартных значений"));
    // The point is inside the 752 pixel wide client area but right of the line grid, whose last
    // column ends at 680 + 45 = 725.
    QTest::mouseMove(mainWindow()->centralWidget(), QPoint(745, 5));  // bare client area
    QCOMPARE(bar->currentMessage(), QString());
    moveOnto(bar);
    QCOMPARE(bar->currentMessage(), QStringLiteral("Строка помощи"));
}

void MainWindowTest::noPopupTips()
{
    for (QWidget* widget : mainWindow()->findChildren<QWidget*>()) {
        if (widget->window() != mainWindow())
            continue;  // a window of its own
        // The status bar is the one exception. A hint stored as a tooltip on another widget would
        // pop up next to the pointer besides appearing in the status bar, and fails here.
        if (widget == mainWindow()->statusBar())
            QCOMPARE(widget->toolTip(), QStringLiteral("Строка помощи"));
        else
            QVERIFY2(widget->toolTip().isEmpty(), qPrintable(widget->objectName()));
    }
}

void MainWindowTest::regionalSettingsFollowLocaleChange()
{
    // Separators no system is likely to use: if the event were ignored, they would still be there
    // and the comparisons would fail.
    SetCurrentNumberFormat(NumberFormat{"#", "_"});
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(qApp, &change);
    // The expected values are read from the system, not written out, since they differ between
    // machines.
    const NumberFormat system = ReadRegionalSettings();
    QCOMPARE(CurrentNumberFormat().DecimalSeparator, system.DecimalSeparator);
    QCOMPARE(CurrentNumberFormat().ThousandSeparator, system.ThousandSeparator);
}

void MainWindowTest::exitClosesAtOnce()
{
    // Another window stays open (the help viewer); closing the main window still ends the
    // event loop, with no question asked.
    QMenuBar* bar = Child<QMenuBar>(mainWindow(), "MainMenu");
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(MenuItem("HelpMenu")).center());
    // The click waits for the event loop: a zero timer fires only once exec() is running. Clicked
    // earlier, the button would ask a loop to end that has not begun.
    QTimer::singleShot(0, mainWindow(), [] { Click(mainWindow(), "BitBtn1"); });
    // Keeps a failure from hanging the run: if the loop is still going after 5 seconds it ends
    // with code 1, and the comparison with 0 fails.
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!mainWindow()->isVisible());
    QVERIFY(messages.entries.empty());
}

// Supplies main() with a QApplication. The generated moc code is included after it because the
// class with Q_OBJECT is declared in a source file, not in a header.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
