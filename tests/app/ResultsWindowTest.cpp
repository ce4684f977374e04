// SPDX-License-Identifier: MIT
// The results window: its initial texts, the labels that "Расчет" fills in their number
// formats, the device labels that only their setters change, and the window's own manners
// (page kept between showings, "Закрыть", help).
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include "common/MessageSink.h"
#include "common/RecordingMessages.h"
#include "MainWindow.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/Locale.h"
#include "ProgramWindows.h"
#include "ResultsWindow.h"
#include "WindowDriver.h"

using namespace zomir;
using namespace zomir::test;

// Lets a NumberFormat be stored in a QVariant, which is how the column of calculationLabels_data()
// hands it to QFETCH. The macro has to stand at global scope, so the type is written with its
// namespace.
Q_DECLARE_METATYPE(zomir::NumberFormat)

namespace {

// Looked up afresh on each call: init() and cleanup() make and destroy the windows around every
// test, so a kept pointer would dangle.
QTabWidget* Pages()
{
    return Child<QTabWidget>(resultsWindow(), "PageControl1");
}

// Runs a check while the results window is open as a modal dialog. The callback has to be arranged
// first, because exec() returns only after the dialog has closed.
void OpenResults(std::function<void(QWidget*)> inside)
{
    WhenModalOpens(inside);
    resultsWindow()->exec();
}

// Every label shows its whole text: none is cut by its own width or by its parent.
void CheckNothingClipped()
{
    // The search is recursive, so labels on the tab pages that are not in front are measured too.
    for (QLabel* label : resultsWindow()->findChildren<QLabel*>()) {
        const QString what = label->objectName().isEmpty() ? label->text() : label->objectName();
        // contentsRect() leaves out frame and margins, so this is the room the text really has. A
        // failed check returns from this helper only; the calling test would carry on after it,
        // though it is already marked as failed.
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(),
                 qPrintable(what));
        // A label's geometry is in its parent's coordinates, hence the comparison with the
        // parent's own rect().
        QVERIFY2(label->parentWidget()->rect().contains(label->geometry()), qPrintable(what));
    }
}

} // namespace

// Every test, and every row of a data-driven one, starts with newly made windows, so neither label
// texts nor the current page carry over. QtTest calls a _data function before init(), so those
// functions only build values and never touch a window.
class ResultsWindowTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest finds init, cleanup and the _data partners by name and runs the tests in the order
    // declared here. Renaming a test without its _data partner breaks the pair.
    void init();
    void cleanup();

    void initialTexts_data();
    void initialTexts();
    void calculationLabels_data();
    void calculationLabels();
    void deviceLabelsOnlyThroughSetters();
    void longestTextsFit();
    void reopenKeepsPage();
    void closeButton();
    void helpEverywhere();

private:
    // Registered by address in init(), and one recorder serves all tests, so it is emptied before
    // each.
    RecordingMessages messages;
};

void ResultsWindowTest::init()
{
    // The sink is in place before the windows start, so a message raised while they are being
    // built is recorded as well.
    messages.Clear();
    SetMessages(&messages);
    StartWindows();
    // Decimal mark first, group separator second: 2500 shows as 2,500.00. It is set every time
    // because calculationLabels() leaves its own format behind.
    SetCurrentNumberFormat(NumberFormat{".", ","});
}

void ResultsWindowTest::cleanup()
{
    // The reverse of init(): the windows go while the recorder is still registered, so a message
    // during their destruction still has somewhere to go.
    DestroyWindows();
    SetMessages(nullptr);
}

void ResultsWindowTest::initialTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("power") << "StLabel" << QStringLiteral("Sном=___ кВ*А");
    QTest::newRow("winding") << "WindKindLabel" << "Y/Y-0";
    QTest::newRow("Rt") << "RtLabel" << QStringLiteral("Rт=___ мОм");
    QTest::newRow("Xt") << "XtLabel" << QStringLiteral("Xт=___ мОм");
    QTest::newRow("Zt") << "ZtLabel" << QStringLiteral("Zт=___ мОм");
    // Six segments with three labels each give 18 rows, from RLine1Label to ZLine6Label.
    for (int row = 1; row <= 6; ++row)
        for (const char* prefix : {"RLine", "XLine", "ZLine"})
            QTest::addRow("%s%d", prefix, row) << QStringLiteral("%1%2Label").arg(QLatin1String(prefix)).arg(row) << "---";
    for (const char* name : {"RLineLabel", "XLineLabel", "ZLineLabel", "TypeDDLabel", "ToknomLabel", "KZLabel",
                             "TokSRLabel", "TimeSRLabel"})
        QTest::newRow(name) << name << "---";
    QTest::newRow("status") << "StatusDDLabel" << QStringLiteral("в расчете не определен.");
    QTest::newRow("Rother") << "RotherLabel" << QStringLiteral("Rпр=");
    QTest::newRow("Rsum") << "RsumLabel" << QStringLiteral("Rф-н=___ мОм");
    QTest::newRow("Xsum") << "XsumLabel" << QStringLiteral("Xф-н=___ мОм");
    QTest::newRow("Zsum") << "ZsumLabel" << QStringLiteral("Zф-н=___ мОм");
    // The comparison is exact, so the blank at the end counts. The sentence shown after a
    // calculation has none.
    QTest::newRow("current") << "IokzrezLabel" << QStringLiteral("Ток однофазного короткого замыкания равен --- А ");
}

void ResultsWindowTest::initialTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QCOMPARE(LabelText(resultsWindow(), name), text);
    QCOMPARE(resultsWindow()->windowTitle(), QStringLiteral("Результаты расчета"));
    // Holds because the windows are new for each row; within one window's life the page is
    // remembered, see reopenKeepsPage().
    QCOMPARE(Pages()->currentIndex(), 0);
    QCOMPARE(Pages()->count(), 3);
    QCOMPARE(Pages()->tabText(0), QStringLiteral("Трансформатор"));
    QCOMPARE(Pages()->tabText(1), QStringLiteral("Линия"));
    QCOMPARE(Pages()->tabText(2), QStringLiteral("Аппарат защиты"));
}

void ResultsWindowTest::calculationLabels_data()
{
    // Segment 1: 2.5 mm² aluminium, paper-insulated, 100 m; arc 12.5 mOhm, shown rounded.
    QTest::addColumn<NumberFormat>("format");
    QTest::addColumn<QStringList>("expected");  // name=text
    // The same character as the bytes C2 A0 given to NumberFormat below, which takes UTF-8.
    const QString nbsp = QString(QChar(0x00A0));
    // The sums can be checked by hand. Rsum is 2500 + 36.33/3 + 12.5 = 2524.61, so the arc enters
    // unrounded although its label shows 13. Xsum is 20.80 + 123.06/3 = 61.82, and Zsum is the
    // root of the sum of their squares, 2525.37.
    QTest::newRow("point, comma") << NumberFormat{".", ","}
                                  << QStringList{QStringLiteral("RtLabel=Rт=36.33 мОм"), QStringLiteral("XtLabel=Xт=123.06 мОм"),
                                                 QStringLiteral("ZtLabel=Zт=128.31 мОм"), "RLine1Label=2,500.00",
                                                 "RLine2Label=0.00", "XLine1Label=20.80", "ZLine1Label=2,500.09",
                                                 "RLineLabel=2,500.00", "XLineLabel=20.80", "ZLineLabel=2,500.09",
                                                 QStringLiteral("RsumLabel=Rф-н=2,524.61 мОм"),
                                                 QStringLiteral("XsumLabel=Xф-н=61.82 мОм"),
                                                 QStringLiteral("ZsumLabel=Zф-н=2,525.37 мОм")};
    QTest::newRow("comma, no-break space")
        << NumberFormat{",", "\xC2\xA0"}
        << QStringList{QStringLiteral("RtLabel=Rт=36,33 мОм"), QStringLiteral("XtLabel=Xт=123,06 мОм"),
                       QStringLiteral("ZtLabel=Zт=128,31 мОм"), "RLine1Label=2" + nbsp + "500,00", "RLine2Label=0,00",
                       "XLine1Label=20,80", "ZLine1Label=2" + nbsp + "500,09", "RLineLabel=2" + nbsp + "500,00",
                       "XLineLabel=20,80", "ZLineLabel=2" + nbsp + "500,09",
                       QStringLiteral("RsumLabel=Rф-н=2") + nbsp + QStringLiteral("524,61 мОм"),
                       QStringLiteral("XsumLabel=Xф-н=61,82 мОм"),
                       QStringLiteral("ZsumLabel=Zф-н=2") + nbsp + QStringLiteral("525,37 мОм")};
    // An empty separator switches grouping off. The list may be shorter than the others, since
    // only the labels it names are compared.
    QTest::newRow("no grouping") << NumberFormat{".", ""}
                                 << QStringList{"RLine1Label=2500.00", "ZLineLabel=2500.09",
                                                QStringLiteral("RsumLabel=Rф-н=2524.61 мОм")};
}

void ResultsWindowTest::calculationLabels()
{
    QFETCH(NumberFormat, format);
    QFETCH(QStringList, expected);
    SetCurrentNumberFormat(format);

    // The leading blank is deliberate: the power label must repeat the typed text unchanged, while
    // the calculation still accepts it.
    TypeInto(Child(mainWindow(), "TransPowerComboBox"), " 630");
    TypeInto(Child(mainWindow(), "FfLine1ComboBox"), "2.5");
    TypeInto(Child(mainWindow(), "FnLine1ComboBox"), "2.5");
    TypeInto(Child(mainWindow(), "LengthLine1Edit"), "100");
    TypeInto(Child(mainWindow(), "RArcEdit"), "12.5");
    Click(mainWindow(), "StartButton");
    // No message means the input was accepted; otherwise the labels below might still hold their
    // initial texts.
    QVERIFY(messages.entries.empty());

    // The power as typed, blank included; the arc rounded half away from zero.
    QCOMPARE(LabelText(resultsWindow(), "StLabel"), QStringLiteral("Sном= 630 кВ*А"));
    QCOMPARE(LabelText(resultsWindow(), "WindKindLabel"), QStringLiteral("Y/Y-0"));
    // 12.5 tells the rounding rules apart: half away from zero gives 13, half to even would give
    // 12.
    QCOMPARE(LabelText(resultsWindow(), "RotherLabel"), QStringLiteral("Rпр=13 мОм"));
    QCOMPARE(LabelText(resultsWindow(), "IokzrezLabel"), QStringLiteral("Ток однофазного короткого замыкания равен 91 А"));
    QCOMPARE(LabelText(resultsWindow(), "IokzrezLabel"), LabelText(mainWindow(), "IokzLabel"));
    // Only the first equals sign divides name from text: "RtLabel=Rт=36.33 мОм" gives "RtLabel"
    // and "Rт=36.33 мОм", because section() without an end runs to the end of the string.
    for (const QString& pair : expected) {
        const QString name = pair.section('=', 0, 0);
        QCOMPARE(LabelText(resultsWindow(), name), pair.section('=', 1));
    }
}

void ResultsWindowTest::deviceLabelsOnlyThroughSetters()
{
    // The device labels are filled first, so that the calculation shown afterwards has something
    // to overwrite if it touches them.
    resultsWindow()->setTypeDD(QStringLiteral("Автоматический выключатель"));
    resultsWindow()->setToknom(QStringLiteral("Iном=16 А"));
    resultsWindow()->setKZ(QStringLiteral("Кз=1.1"));
    resultsWindow()->setTokSR(QStringLiteral("Iср=176 А"));
    resultsWindow()->setTimeSR(QStringLiteral("Тср < 0,4 с"));
    resultsWindow()->setStatusDD(QStringLiteral("Срабатывание за нормативное время"));

    CalcRecord record;
    record.Rt = 1;
    record.Iokz = 100;
    resultsWindow()->showCalculation(record, "25", "T/Y-0", QStringLiteral("line"), NumberFormat{});
    // Proves that showCalculation() did refresh the window; without it the unchanged device labels
    // would prove nothing.
    QCOMPARE(LabelText(resultsWindow(), "RtLabel"), QStringLiteral("Rт=1 мОм"));
    QCOMPARE(LabelText(resultsWindow(), "TypeDDLabel"), QStringLiteral("Автоматический выключатель"));
    QCOMPARE(LabelText(resultsWindow(), "ToknomLabel"), QStringLiteral("Iном=16 А"));
    QCOMPARE(LabelText(resultsWindow(), "KZLabel"), QStringLiteral("Кз=1.1"));
    QCOMPARE(LabelText(resultsWindow(), "TokSRLabel"), QStringLiteral("Iср=176 А"));
    QCOMPARE(LabelText(resultsWindow(), "TimeSRLabel"), QStringLiteral("Тср < 0,4 с"));
    QCOMPARE(LabelText(resultsWindow(), "StatusDDLabel"), QStringLiteral("Срабатывание за нормативное время"));
}

void ResultsWindowTest::longestTextsFit()
{
    // The widest texts each label can get: a big loop, a fuse, the longest verdict.
    CalcRecord record;
    record.Rt = 1957.2;
    record.Xt = 2417.24;
    record.Zt = 3110.254;
    for (int i = 0; i < kSegmentCount; ++i) {
        // The minus sign takes room too: grouped and with two decimals this is 13 characters, as
        // many as 12345678.9 needs.
        record.RLine[i] = -1234567.891;
        record.XLine[i] = 1234567.891;
        record.ZLine[i] = 12345678.9;
    }
    record.RLineSum = record.XLineSum = record.ZLineSum = 12345678.9;
    record.Rother = 40;
    record.Rsum = record.Xsum = record.Zsum = 7654321.5;
    // The current arrives as a finished sentence, so its number is not grouped, unlike the values
    // in the record.
    resultsWindow()->showCalculation(record, "2500", "Y/Z-0", QStringLiteral("Ток однофазного короткого замыкания равен 1234567 А"),
                                NumberFormat{",", "\xC2\xA0"});
    resultsWindow()->setTypeDD(QStringLiteral("Плавкий предохранитель (ППН)"));
    resultsWindow()->setToknom(QStringLiteral("Iном=1250 А"));
    resultsWindow()->setKZ(QStringLiteral("Kз=1.15"));
    resultsWindow()->setTokSR(QStringLiteral("Iср=25300 А"));
    resultsWindow()->setTimeSR(QStringLiteral("Тср > 0,4 с"));
    resultsWindow()->setStatusDD(QStringLiteral("Выполните расчет тока однофазного короткого замыкания"));
    CheckNothingClipped();
}

void ResultsWindowTest::reopenKeepsPage()
{
    OpenResults([](QWidget* modal) {
        QCOMPARE(Pages()->currentIndex(), 0);
        QTabBar* tabs = Pages()->tabBar();
        // A real click on the third tab, so the page changes the way a user changes it.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
        QCOMPARE(Pages()->currentIndex(), 2);
        Click(modal, "CloseButton");
    });
    QVERIFY(!resultsWindow()->isVisible());
    // The same window object is shown again, and it must open on the page left in front.
    OpenResults([](QWidget*) { QCOMPARE(Pages()->currentIndex(), 2); });
}

void ResultsWindowTest::closeButton()
{
    QCOMPARE(resultsWindow()->size(), QSize(474, 452));
    // Equal limits mean that the user cannot resize the window.
    QCOMPARE(resultsWindow()->minimumSize(), resultsWindow()->maximumSize());
    auto* close = Child<QPushButton>(resultsWindow(), "CloseButton");
    QCOMPARE(close->text(), QStringLiteral("Закрыть"));
    QVERIFY(close->isDefault());
    bool focused = false;
    OpenResults([&focused, close](QWidget* modal) {
        // Noted before the focus is moved away below, and checked after exec(), because a failed
        // QVERIFY in the callback would leave only the callback.
        focused = QApplication::focusWidget() == close;
        // Enter presses the default button, wherever the focus is.
        Pages()->setFocus();
        QTest::keyClick(modal, Qt::Key_Return);
        QVERIFY(!modal->isVisible());
    });
    QVERIFY(focused);
}

void ResultsWindowTest::helpEverywhere()
{
    OpenResults([](QWidget* modal) {
        // Help belongs to the window as a whole: the button, the tabs and a page must all lead to
        // the same file and context. The casts give the list one element type.
        for (QWidget* focus : {static_cast<QWidget*>(Child(modal, "CloseButton")), static_cast<QWidget*>(Pages()),
                               Pages()->widget(1)}) {
            focus->setFocus();
            QTest::keyClick(modal, Qt::Key_F1);
            QCOMPARE(LastHelpRequest().file, QStringLiteral("help 2.0.hlp"));
            QCOMPARE(LastHelpRequest().context, 36);
            RequestHelp(QString(), 0);  // forget it before the next key
        }
    });
}

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included after it.
QTEST_MAIN(ResultsWindowTest)
#include "ResultsWindowTest.moc"
