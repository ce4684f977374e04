// SPDX-License-Identifier: MIT
// The protection reach window driven from the main window: the menu item and its enabling,
// the choice of the segment, the texts for a device that trips, one that never does and no
// device, the window following the device dialog, help, the plot saved as PNG and SVG, the
// plot's current axis and the margin's warning where the point fails, and the caption that a
// saved or copied picture carries.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include "common/RecordingMessages.h"
#include "MainWindow.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/Locale.h"
#include "platform/FileNames.h"
#include "platform/PictureDialogs.h"
#include "ProgramWindows.h"
#include "ReachPlot.h"
#include "ReachWindow.h"
#include "WindowDriver.h"

using namespace zomir;
using namespace zomir::test;

namespace {

// Runs the whole program in-process and plays its user: the helpers type into fields and press
// buttons found by object name, and the tests read back the labels, the plot's layout, the saved
// files and the clipboard. Most tests set up a segment, pick a breaker if one is needed,
// calculate, and then open the window from the menu. Modal dialogs are answered by functions
// registered beforehand or replaced through Dialogs(), so no test waits for a person. The main
// window, the number format and the message recorder are shared state, which init() sets up and
// cleanup() takes down around each run.
const QString kHint = QStringLiteral("Предельная длина линии по условию срабатывания аппарата защиты");
const QString kNeverTrips = QStringLiteral("Аппарат защиты не срабатывает за нормативное время при любой длине участка");
const QString kNoDevice = QStringLiteral("Аппарат защиты не задан: сначала укажите его параметры");
// What the margin label shows when there is no reach to measure from: no device is set, or the
// device trips at no length.
const QString kNoMargin = QStringLiteral("Запас по длине: ---");

QMenuBar* MenuBar()
{
    return Child<QMenuBar>(mainWindow(), "MainMenu");
}

QAction* MenuItem(const QString& name)
{
    // findChild() searches by object name, so a change of the item's caption does not break the
    // tests.
    QAction* action = MenuBar()->findChild<QAction*>(name);
    // qFatal() ends the whole test program, which spares the callers a null check; an ordinary
    // QVERIFY would return from this helper's caller at best, and cannot be used in a function
    // that returns a value.
    if (!action)
        qFatal("no menu item %s", qPrintable(name));
    return action;
}

// Segment `row` (1..6) in use with the given sections and length; the others keep "0".
void SetSegment(int row, const QString& phase, const QString& neutral, const QString& length)
{
    // The row number becomes part of each field's object name: row 3 fills FfLine3ComboBox,
    // FnLine3ComboBox and LengthLine3Edit. Nothing is calculated until StartButton is clicked.
    TypeInto(Child(mainWindow(), QStringLiteral("FfLine%1ComboBox").arg(row)), phase);
    TypeInto(Child(mainWindow(), QStringLiteral("FnLine%1ComboBox").arg(row)), neutral);
    TypeInto(Child(mainWindow(), QStringLiteral("LengthLine%1Edit").arg(row)), length);
}

// The device dialog answered as a user would: the breaker's rated current typed, then "Да";
// an empty text presses "Сброс" instead.
void SetBreaker(const QString& rated)
{
    // The answer has to be registered before the click further down, because that click is what
    // opens the modal dialog. The function takes its own copy of the text, so it does not depend
    // on the caller's string.
    WhenModalOpens([rated](QWidget* dialog) {
        if (rated.isEmpty()) {
            Click(dialog, "BitBtn3");
            return;
        }
        // Only the rated current is typed; the dialog's other fields stay as they are. With them
        // the trip current in the tables is 11 times the rated one: 16 A gives 176 A, 200 A gives
        // 2200 A.
        TypeInto(Child(dialog, "TokAVnomComboBox"), rated);
        Click(dialog, "OKDDBitBtn");
    });
    Click(Child(mainWindow(), "DDGroupBox"), "DDButton");
}

ReachWindow* OpenReach()
{
    // trigger() does nothing on a disabled action, so a successful calculation must come first.
    // The tests therefore click StartButton before they call this.
    MenuItem("AnalysisMenu")->trigger();
    // The window is looked up as a descendant of the main window, which keeps it; the caller gets
    // a pointer that is good until cleanup() and must not delete it.
    auto* window = mainWindow()->findChild<ReachWindow*>(QStringLiteral("ReachForm"));
    if (!window)
        qFatal("the reach window did not open");
    return window;
}

// The box's entries in their order, so that one comparison covers the count, the order and the
// texts.
QStringList Items(QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Puts a file name in place of the save dialog.
class NamedDialog : public FileDialog {
public:
    bool Execute(std::string& fileName) override
    {
        // Counted before the outcome is known, so a cancelled dialog counts as shown too.
        ++shown;
        fileName = CoreFileName(name);
        // An empty name plays the user's "Cancel": the caller gets false.
        return !name.isEmpty();
    }
    // Set by the test before the click. The test keeps the dialog as a local and hands over its
    // address, so the dialog must outlive every click that may show it.
    QString name;
    int shown = 0;
};

} // namespace

// Qt Test calls init() before and cleanup() after each test function, and once per row where a
// function has a _data partner, so no row sees the windows or messages of another. The private
// slots are found through the meta-object, and a _data slot is tied to its test by name alone:
// renaming one without the other cuts the test off from its rows.
class ReachWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuItemPlaceAndHint();
    void menuItemFollowsResults();
    void segmentChoice_data();
    void segmentChoice();
    void texts_data();
    void texts();
    void followsCalculationsAndDevice();
    void helpKey();
    void savePlot_data();
    void savePlot();
    void saveFailureEndsInErrorBox();
    void copyPutsPictureOnClipboard();
    void plotAndMargin_data();
    void plotAndMargin();
    void pictureStandsAlone_data();
    void pictureStandsAlone();

private:
    // SetMessages() is given this member's address, so it stays the same object for all tests and
    // is emptied by assignment instead of being replaced.
    RecordingMessages messages;
};

void ReachWindowTest::init()
{
    // Emptied and installed before the program starts, so that a message during the start is
    // recorded as well.
    messages = RecordingMessages{};
    SetMessages(&messages);
    StartWindows();
    // Comes after StartWindows(), which brings in the regional settings hook, so that the expected
    // texts do not depend on the machine. The first string is the decimal separator and the second
    // groups the thousands: 1,745.46.
    SetCurrentNumberFormat(NumberFormat{".", ","});
    mainWindow()->activateWindow();
    // Waits until the window system has really made the window active, since activateWindow() only
    // asks for it.
    QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
}

void ReachWindowTest::cleanup()
{
    // Windows are closed while the main window that owns them still exists; the recorder is
    // detached last, so a message raised during closing or destruction still has somewhere to go.
    for (QWidget* window : QApplication::topLevelWidgets())
        window->close();
    DestroyWindows();
    SetMessages(nullptr);
}

void ReachWindowTest::menuItemPlaceAndHint()
{
    QStringList names;
    for (QAction* action : MenuBar()->actions())
        names << action->objectName();
    // Compares the complete list, so an item that is added, removed or moved fails here, not just
    // a misplaced analysis item.
    QCOMPARE(names, (QStringList{"ResultMenu", "ReportMenu", "AnalysisMenu", "HelpMenu", "AboutMenu"}));
    QAction* item = MenuItem("AnalysisMenu");
    QCOMPARE(item->text(), QStringLiteral("Анализ"));
    QCOMPARE(item->statusTip(), kHint);
    // Hovering the item puts its hint in the main window's status bar.
    item->showStatusText(MenuBar());
    // showStatusText() sends the same status tip event as hovering does; it goes from the menu bar
    // up to the main window, which shows it.
    QCOMPARE(mainWindow()->statusBar()->currentMessage(), kHint);
}

void ReachWindowTest::menuItemFollowsResults()
{
    QAction* results = MenuItem("ResultMenu");
    QAction* analysis = MenuItem("AnalysisMenu");
    // Nothing has been calculated yet, so there is no result to analyse.
    QVERIFY(!analysis->isEnabled());

    // One round of typing and calculating; after each, the analysis item must agree with the
    // results item, whatever the outcome.
    auto calculateWithLength = [&](const QString& length) {
        TypeInto(Child(mainWindow(), "LengthLine1Edit"), length);
        Click(mainWindow(), "StartButton");
        QCOMPARE(analysis->isEnabled(), results->isEnabled());
    };
    calculateWithLength("10");
    QVERIFY(analysis->isEnabled());
    calculateWithLength("-1");
    QVERIFY(!analysis->isEnabled());
    // Enables the items again, so that the overflow below is seen to disable them instead of
    // finding them disabled by "-1".
    calculateWithLength("10");
    QVERIFY(analysis->isEnabled());
    // 1e400 lies beyond the largest double, about 1.8e308.
    calculateWithLength("1e400");  // the overflow's error box; both stay disabled
    QVERIFY(!analysis->isEnabled());
    QCOMPARE(messages.entries.back().text, std::string("Floating point overflow"));
}

void ReachWindowTest::segmentChoice_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QStringList>("items");

    QTest::addRow("first only") << QList<int>{1} << QStringList{"Линия 1"};
    // A segment keeps the number of its row: with rows 1, 3 and 5 in use the third entry is "Линия
    // 5", not "Линия 3".
    QTest::addRow("three with gaps") << QList<int>{1, 3, 5} << QStringList{"Линия 1", "Линия 3", "Линия 5"};
    QTest::addRow("last only") << QList<int>{6} << QStringList{"Линия 6"};
    // With no segment in use the calculation still succeeds and the window still opens, with an
    // empty list.
    QTest::addRow("none") << QList<int>{} << QStringList{};
}

void ReachWindowTest::segmentChoice()
{
    QFETCH(QList<int>, rows);
    QFETCH(QStringList, items);
    for (const int row : rows)
        SetSegment(row, "16", "16", "25");
    // A segment's length without a section does not put it in use.
    TypeInto(Child(mainWindow(), "LengthLine2Edit"), "40");
    // Row 2 now has a length but no sections, and no data row uses it, so "Линия 2" must be
    // missing from the list in every case.
    Click(mainWindow(), "StartButton");
    ReachWindow* window = OpenReach();
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Предельная длина линии"));
    QVERIFY(!window->isModal());

    auto* box = Child<QComboBox>(window, "SegmentComboBox");
    QCOMPARE(Items(box), items);
    // Has to return here: the check after it takes items.last(), which an empty list does not
    // have.
    if (items.isEmpty()) {
        QCOMPARE(LabelText(window, "ReachLabel"), QStringLiteral("В расчете нет ни одного участка линии"));
        QVERIFY(!Child<ReachPlot>(window, "ReachPlot")->hasData());
        return;
    }
    // The window opens on the last segment in use, so for rows 1, 3 and 5 it shows "Линия 5".
    QCOMPARE(box->currentText(), items.last());
    QVERIFY(Child<ReachPlot>(window, "ReachPlot")->hasData());
}

void ReachWindowTest::texts_data()
{
    QTest::addColumn<QString>("rated");  // the breaker's rated current; empty: no device
    QTest::addColumn<bool>("russianSeparators");
    QTest::addColumn<QString>("reach");
    QTest::addColumn<QString>("margin");
    QTest::addColumn<QString>("tokSR");

    // 630 kVA Y/Y-0, arc 40, line 1 aluminium 120/70 paper cable of 150 m: Iokz 1198 A; a
    // breaker of 16 A "C" with factor 1.1 trips from 176 A, up to 1745.467 m.
    QTest::addRow("trips") << "16" << false << "Предельная длина участка: 1,745.46 м" << "Запас по длине: 1,595.46 м"
                           << "Ток срабатывания аппарата защиты: Iср=176 А";
    // The same figures as the row above with a comma for decimals and a no-break space (U+00A0)
    // between thousands. Figures are cut, not rounded, to two decimals: 1745.467 is shown as
    // 1745.46, and less the 150 m of the segment it leaves 1595.46.
    QTest::addRow("trips, regional separators")
        << "16" << true << "Предельная длина участка: 1\u00A0745,46 м" << "Запас по длине: 1\u00A0595,46 м"
        << "Ток срабатывания аппарата защиты: Iср=176 А";
    // The breaker trips at 2200 A and reaches 58.23 m, so a segment of 150 m is 150 - 58.23 =
    // 91.77 m too long. The margin label then gives the shortage and the permitted length instead
    // of a negative margin.
    QTest::addRow("point fails") << "200" << false << "Предельная длина участка: 58.23 м"
                                 << "Запаса нет: участок длиннее предельного на 91.77 м, его длина должна быть не более 58.23 м"
                                 << "Ток срабатывания аппарата защиты: Iср=2200 А";
    // The device is set, so its trip current is shown, but no length gives enough current for it;
    // the margin is dashes, as without a device.
    QTest::addRow("never trips") << "1000" << false << kNeverTrips << kNoMargin
                                 << "Ток срабатывания аппарата защиты: Iср=11000 А";
    QTest::addRow("no device") << "" << false << kNoDevice << kNoMargin
                               << "Ток срабатывания аппарата защиты: не задан";
}

void ReachWindowTest::texts()
{
    QFETCH(QString, rated);
    QFETCH(bool, russianSeparators);
    QFETCH(QString, reach);
    QFETCH(QString, margin);
    QFETCH(QString, tokSR);
    if (russianSeparators)
        SetCurrentNumberFormat(NumberFormat{",", "\u00A0"});

    // The number format is already switched at this point, so both the calculation and the
    // window's texts are made under it.
    SetSegment(1, "120", "70", "150");
    if (!rated.isEmpty())
        SetBreaker(rated);
    Click(mainWindow(), "StartButton");
    ReachWindow* window = OpenReach();

    QCOMPARE(LabelText(window, "ReachLabel"), reach);
    QCOMPARE(LabelText(window, "MarginLabel"), margin);
    QCOMPARE(LabelText(window, "LengthLabel"), QStringLiteral("Длина участка в расчете: 150 м"));
    // The same for every row: the fault current comes from the circuit and does not depend on the
    // device.
    QCOMPARE(LabelText(window, "IokzLabel"), QStringLiteral("Ток однофазного КЗ в расчетной точке: Iокз=1367 А"));
    QCOMPARE(LabelText(window, "TokSRLabel"), tokSR);
    // The curve is drawn whatever the device.
    QVERIFY(Child<ReachPlot>(window, "ReachPlot")->hasData());
    // Every text fits the window as it opens.
    window->show();
    // Label widths are final only once the window is laid out and on screen, so the fit is
    // measured after this wait.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    for (const char* name : {"ReachLabel", "MarginLabel", "LengthLabel", "IokzLabel", "TokSRLabel", "BasisLabel"}) {
        auto* label = Child<QLabel>(window, name);
        // A label narrower than its size hint would cut its text. The next check maps the label's
        // right edge into the window's coordinates, which catches a label that is wide enough but
        // runs past the window.
        QVERIFY2(label->width() >= label->sizeHint().width(), name);
        QVERIFY2(label->mapTo(window, QPoint(label->width(), 0)).x() <= window->width(), name);
    }
}

void ReachWindowTest::followsCalculationsAndDevice()
{
    SetSegment(1, "120", "70", "150");
    SetBreaker("16");
    Click(mainWindow(), "StartButton");
    ReachWindow* window = OpenReach();
    QCOMPARE(LabelText(window, "MarginLabel"), QStringLiteral("Запас по длине: 1,595.46 м"));

    // A new calculation while the window is open.
    TypeInto(Child(mainWindow(), "LengthLine1Edit"), "1000");
    // The window is not opened again: the same pointer must show the new result, here 1745.46 -
    // 1000 = 745.46 m of margin.
    Click(mainWindow(), "StartButton");
    QCOMPARE(LabelText(window, "LengthLabel"), QStringLiteral("Длина участка в расчете: 1000 м"));
    QCOMPARE(LabelText(window, "MarginLabel"), QStringLiteral("Запас по длине: 745.46 м"));

    // A failed calculation leaves the last successful one on show.
    TypeInto(Child(mainWindow(), "LengthLine1Edit"), "x");
    // "x" is not a number, so there is no new result, and the labels must keep the 1000 m of the
    // calculation before.
    Click(mainWindow(), "StartButton");
    QCOMPARE(LabelText(window, "LengthLabel"), QStringLiteral("Длина участка в расчете: 1000 м"));
    QCOMPARE(LabelText(window, "MarginLabel"), QStringLiteral("Запас по длине: 745.46 м"));

    // The device dialog's "Сброс": no trip current any more.
    WhenModalOpens([](QWidget* dialog) { Click(dialog, "BitBtn3"); });
    Click(Child(mainWindow(), "DDGroupBox"), "DDButton");
    // Checked without another click on StartButton: the answer in the device dialog alone updates
    // the window, while the calculated length stays.
    QCOMPARE(LabelText(window, "ReachLabel"), kNoDevice);
    QCOMPARE(LabelText(window, "LengthLabel"), QStringLiteral("Длина участка в расчете: 1000 м"));
}

void ReachWindowTest::helpKey()
{
    SetSegment(1, "16", "16", "25");
    Click(mainWindow(), "StartButton");
    ReachWindow* window = OpenReach();
    QApplication::setActiveWindow(window);
    // Activation arrives through the event loop, so the check is repeated until it holds or times
    // out.
    QTRY_COMPARE(QApplication::activeWindow(), window);
    Child<QComboBox>(window, "SegmentComboBox")->setFocus();
    QTest::keyClick(window, Qt::Key_F1);
    QCOMPARE(LastHelpRequest().file, QStringLiteral("help 2.1.hlp"));
    QCOMPARE(LastHelpRequest().context, 37);
    // Besides the request itself, the topic must exist in the help, or F1 would lead nowhere.
    QVERIFY(HelpTopicExists(QStringLiteral("help 2.1.hlp"), 37));
}

void ReachWindowTest::savePlot_data()
{
    QTest::addColumn<bool>("png");
    QTest::addRow("png") << true;
    QTest::addRow("svg") << false;
}

void ReachWindowTest::savePlot()
{
    QFETCH(bool, png);
    SetSegment(1, "120", "70", "150");
    SetBreaker("16");
    Click(mainWindow(), "StartButton");
    ReachWindow* window = OpenReach();

    QTemporaryDir folder;
    NamedDialog dialog;
    // The Cyrillic name also takes the path through CoreFileName() and back to a file on disk,
    // which is then opened by its Qt name.
    dialog.name = folder.filePath(png ? "план.png" : "план.svg");
    // Each picture kind has a dialog of its own, so the one that matches the button pressed below
    // must be replaced, before the click.
    Dialogs().setPictureDialog(png ? PictureKind::Png : PictureKind::Svg, &dialog);
    Click(window, png ? "SavePngButton" : "SaveSvgButton");
    QCOMPARE(dialog.shown, 1);
    // The message shows the first recorded error; the condition guards entries[0], which an empty
    // list does not have.
    QVERIFY2(messages.entries.empty(), messages.entries.empty() ? "" : messages.entries[0].text.c_str());

    QFile file(dialog.name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    if (png) {
        QImage image;
        QVERIFY(image.loadFromData(bytes, "PNG"));
        // Drawn at twice the plot's size at least, so that it stays sharp.
        const QSize plot = Child<ReachPlot>(window, "ReachPlot")->size();
        QVERIFY(image.width() >= 2 * plot.width());
        QVERIFY(image.height() >= 2 * plot.height());
    } else {
        QVERIFY(bytes.startsWith("<?xml"));
        QVERIFY(bytes.contains("<svg"));
        // Every label is one text element, found whole.
        QVERIFY(bytes.contains(QStringLiteral(">Iср=176 А</text>").toUtf8()));
        // Matched from the closing ">" of the tag to "</text>", so a label split into several
        // elements or with extra text around it is not found.
        QVERIFY(bytes.contains(QStringLiteral(">Lпр=1,745.46 м</text>").toUtf8()));
    }

    // A cancelled dialog writes nothing.
    QVERIFY(file.remove());
    dialog.name.clear();
    Click(window, png ? "SavePngButton" : "SaveSvgButton");
    QCOMPARE(dialog.shown, 2);
    QVERIFY(!QFile::exists(folder.filePath(png ? "план.png" : "план.svg")));
}

void ReachWindowTest::saveFailureEndsInErrorBox()
{
    SetSegment(1, "120", "70", "150");
    Click(mainWindow(), "StartButton");
    ReachWindow* window = OpenReach();
    NamedDialog dialog;
    // The folder does not exist, so the file cannot be created even though the dialog was
    // confirmed.
    dialog.name = QStringLiteral("/nonexistent-folder/plot.png");
    Dialogs().setPictureDialog(PictureKind::Png, &dialog);
    Click(window, "SavePngButton");
    // Exactly one message: the failure is neither silent nor reported twice.
    QCOMPARE(messages.entries.size(), size_t(1));
    QCOMPARE(messages.entries.front().kind, RecordingMessages::Kind::Error);
    QCOMPARE(messages.entries.front().text, std::string("File not found"));
}

void ReachWindowTest::copyPutsPictureOnClipboard()
{
    // Cleared first, so that an image found later can only come from this copy.
    QApplication::clipboard()->clear();
    SetSegment(1, "120", "70", "150");
    Click(mainWindow(), "StartButton");
    ReachWindow* window = OpenReach();
    Click(window, "CopyButton");
    const QImage image = QApplication::clipboard()->image();
    QVERIFY(!image.isNull());
    const QSize plot = Child<ReachPlot>(window, "ReachPlot")->size();
    QVERIFY(image.width() >= 2 * plot.width());
    // Not a blank picture: the curve's colour is in it.
    bool curve = false;
    // One pixel of the exact colour is enough, and both loops stop at it; pixels on the curve's
    // smoothed edges are blends and do not match.
    for (int y = 0; y < image.height() && !curve; ++y)
        for (int x = 0; x < image.width() && !curve; ++x)
            curve = image.pixelColor(x, y) == QColor(0x00, 0x00, 0x80);
    QVERIFY(curve);
}

void ReachWindowTest::plotAndMargin_data()
{
    QTest::addColumn<QString>("phase");  // sections of line 1
    QTest::addColumn<QString>("neutral");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("rated");  // a breaker "C"
    QTest::addColumn<bool>("logarithmic");
    QTest::addColumn<QString>("margin");
    QTest::addColumn<bool>("warning");
    QTest::addColumn<bool>("russianSeparators");

    // 120/70 mm2 of 150 m: from 1367 A the current falls below a tenth within 1.5 times the
    // reach of a 16 A breaker, but not within that of a 100 A one.
    QTest::addRow("trips, logarithmic") << "120" << "70" << "150" << "16" << true << "Запас по длине: 1,595.46 м"
                                        << false << false;
    QTest::addRow("trips, linear") << "120" << "70" << "150" << "100" << false << "Запас по длине: 57.85 м" << false << false;
    // Failing alone does not make the axis logarithmic: here the current stays above a tenth
    // within the plotted range, while in the row after this one it does not.
    QTest::addRow("fails, linear")
        << "120" << "70" << "150" << "200" << false
        << "Запаса нет: участок длиннее предельного на 91.77 м, его длина должна быть не более 58.23 м" << true << false;
    // 2.5 mm2 of 900 m: 10 A where the 16 A breaker needs 176.
    QTest::addRow("fails, logarithmic")
        << "2.5" << "2.5" << "900" << "16" << true
        << "Запаса нет: участок длиннее предельного на 849.63 м, его длина должна быть не более 50.37 м" << true << false;
    // Dashes are no shortage, so the warning colour must stay off although the breaker does not
    // protect the segment.
    QTest::addRow("never trips") << "120" << "70" << "150" << "1000" << false << "Запас по длине: ---" << false << false;
    // The length is typed with a point although the decimal separator is a comma, and is still
    // read as 1234.5: 1234.5 - 50.37 = 1184.13 m too long. Only the shown figures follow the
    // regional format.
    QTest::addRow("fails, regional separators")
        << "2.5" << "2.5" << "1234.5" << "16" << true
        << "Запаса нет: участок длиннее предельного на 1\u00A0184,13 м, его длина должна быть не более 50,37 м"
        << true << true;
}

void ReachWindowTest::plotAndMargin()
{
    QFETCH(QString, phase);
    QFETCH(QString, neutral);
    QFETCH(QString, length);
    QFETCH(QString, rated);
    QFETCH(bool, logarithmic);
    QFETCH(QString, margin);
    QFETCH(bool, warning);
    QFETCH(bool, russianSeparators);
    if (russianSeparators)
        SetCurrentNumberFormat(NumberFormat{",", "\u00A0"});
    SetSegment(1, phase, neutral, length);
    SetBreaker(rated);
    Click(mainWindow(), "StartButton");
    ReachWindow* window = OpenReach();

    auto* plot = Child<ReachPlot>(window, "ReachPlot");
    QCOMPARE(plot->isLogarithmic(), logarithmic);
    auto* label = Child<QLabel>(window, "MarginLabel");
    QCOMPARE(label->text(), margin);
    const QColor shown = label->palette().color(QPalette::WindowText);
    // Red must appear exactly in the rows that expect a warning; for the others any other colour
    // passes.
    QCOMPARE(shown == QColor(0xC0, 0x00, 0x00), warning);
    // The device reset: the warning goes with the shortage.
    SetBreaker("");
    // In the rows that fail this sees the red go away; in the others it sees the black stay.
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
    QVERIFY(label->text().startsWith(QStringLiteral("Запас по длине: ")));

    // The screen's plot: the curve's label, and no text of it beyond its edges.
    const Picture picture = plot->layout(plot->size());
    bool curveLabel = false;
    // An item is one of several kinds of primitive, and get_if gives null for the kinds that are
    // not text, so lines and shapes are skipped.
    for (const Primitive& item : picture.Items)
        if (const auto* text = std::get_if<TextPrimitive>(&item)) {
            curveLabel = curveLabel || text->Text == "Iокз(L)";
            QVERIFY2(text->At.X >= 0 && text->At.X <= picture.Width && text->At.Y >= 0 && text->At.Y <= picture.Height,
                     text->Text.c_str());
        }
    QVERIFY(curveLabel);
}

void ReachWindowTest::pictureStandsAlone_data()
{
    QTest::addColumn<QString>("rated");  // empty: no device
    QTest::addColumn<QString>("deviceLine");

    // The caption names the kind of device, its rated current and its trip current, so the picture
    // can be read without the window around it.
    QTest::addRow("breaker") << "16" << "Аппарат защиты: Автоматический выключатель, Iном=16 А, Iср=176 А";
    QTest::addRow("no device") << "" << "Аппарат защиты: не задан";
}

void ReachWindowTest::pictureStandsAlone()
{
    QFETCH(QString, rated);
    QFETCH(QString, deviceLine);
    SetSegment(1, "120", "70", "150");
    if (!rated.isEmpty())
        SetBreaker(rated);
    Click(mainWindow(), "StartButton");
    ReachWindow* window = OpenReach();
    const QString segmentLine = QStringLiteral("Предельная длина линии: Линия 1, длина в расчете 150 м");

    // The saved SVG carries the caption, each line one text element.
    QTemporaryDir folder;
    NamedDialog dialog;
    dialog.name = folder.filePath("reach.svg");
    Dialogs().setPictureDialog(PictureKind::Svg, &dialog);
    Click(window, "SaveSvgButton");
    QFile file(dialog.name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    QVERIFY(svg.contains((QLatin1Char('>') + segmentLine + QStringLiteral("</text>")).toUtf8()));
    QVERIFY(svg.contains((QLatin1Char('>') + deviceLine + QStringLiteral("</text>")).toUtf8()));

    // The copied picture is taller than the plot on the screen by the caption's band, and the
    // screen's plot has no caption.
    auto* plot = Child<ReachPlot>(window, "ReachPlot");
    QApplication::clipboard()->clear();
    Click(window, "CopyButton");
    const QImage image = QApplication::clipboard()->image();
    // Image pixels per screen pixel. The caption adds height but not width, so the width gives the
    // true scale; at a ratio of 2 and a plot 400 high, the image has to be more than 840 pixels
    // tall.
    const qreal ratio = image.width() / qreal(plot->width());
    QVERIFY(ratio >= 2);
    QVERIFY(image.height() / ratio > plot->height() + 20);
    // Lays the plot out at its screen size, the way it is shown, to see that the caption is added
    // for export alone.
    for (const Primitive& item : plot->layout(plot->size()).Items)
        if (const auto* text = std::get_if<TextPrimitive>(&item))
            QVERIFY(text->Text != segmentLine.toStdString());
}

// Supplies main() with the QApplication that widgets and the clipboard need. The class is declared
// in a .cpp, so its generated meta-object code has to be included after it.
QTEST_MAIN(ReachWindowTest)
#include "ReachWindowTest.moc"
