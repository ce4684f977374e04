// SPDX-License-Identifier: MIT
// A point of the report opened in the main window, changed and put back, driven through the
// windows: the fields, the device dialog and the title after opening, the title after an edit,
// the rows after "Заменить в отчете" with each answer to the question about the points behind
// the line, a row moved or deleted before the replace, a row without inputs, and the project
// written and read back with the new inputs.
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <optional>
#include <tuple>

#include "ProgramWindows.h"
#include "ScriptedDialog.h"
#include "TestCircuit.h"
#include "WindowDriver.h"
#include "common/RecordingMessages.h"
#include "note/WindowTexts.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/Help.h"
#include "platform/Hints.h"
#include "platform/Locale.h"
#include "report/PointDetails.h"
#include "report/ReportModel.h"
#include "report/ReportPoint.h"

using namespace zomir;
using namespace zomir::test;

namespace {

const NumberFormat kFormat{".", ","};

void SetSegment(CircuitInput& in, int i, const char* phase, const char* neutral, const char* material,
                const char* kind, const char* length)
{
    in.FfLineText[i] = phase;
    in.FnLineText[i] = neutral;
    in.StuffLineText[i] = material;
    in.KindPerformLineText[i] = kind;
    in.LengthLineText[i] = length;
}

// The newcomer's job: a 630 kVA transformer, a feeder to the main board, lines to sub-boards.
CircuitInput Board(const char* length, const char* power = "630")
{
    CircuitInput in = DefaultInput();
    in.TransPowerText = power;
    SetSegment(in, 0, "95", "50", kAl, kPaper, "120");
    SetSegment(in, 1, "16", "16", kCu, kPvc, length);
    return in;
}

const DeviceInput kBreaker = Breaker("40", "10 (\"C\")", "1.1");
const DeviceInput kFuse = Fuse("ПН2", "100", "Тср < 5 с", "1.1");

// The cells that a point's inputs give, as the program calculates them.
QStringList CellsFor(const std::string& name, const CircuitInput& circuit, const std::optional<DeviceInput>& device)
{
    CalcRecord record;
    RecordingMessages silent;
    const bool ok = RecalculatePoint(circuit, device.has_value(), device.value_or(DeviceInput{}), kFormat, silent, record);
    if (!ok)
        qFatal("%s does not calculate", name.c_str());
    QStringList cells;
    for (const std::string& cell : MakeReportRow(name, record, kFormat).Cells)
        cells << QString::fromStdString(cell);
    return cells;
}

QStringList RowCells(int row)
{
    QStringList cells;
    for (const std::string& cell : reportWindow()->table().Row(row).Cells)
        cells << QString::fromStdString(cell);
    return cells;
}

QString Title(const char* point = nullptr)
{
    return point ? QStringLiteral("Зомир 2.1 — точка ") + QString::fromUtf8(point) : QStringLiteral("Зомир 2.1");
}

QWidget* Field(const char* name)
{
    return Child(mainWindow(), QString::fromLatin1(name));
}

// One expected row: the name, the inputs it should keep, its device.
struct Point {
    std::string name;
    CircuitInput circuit;
    std::optional<DeviceInput> device;
};

// A double click as the system delivers it: the first click, then the second as a double click.
void DoubleClickCell(QTableView* grid, int row, int col)
{
    const QPoint cell = grid->visualRect(grid->model()->index(row, col)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
}

} // namespace

class OpenPointTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openShowsThePoint();
    void buttonsHintsAndHelp();
    void replaceAfterTransformerChange_data();
    void replaceAfterTransformerChange();
    void titleFollowsEdits();
    void rowMovedBeforeReplace();
    void rowDeletedBeforeReplace();
    void rowWithoutInputsDoesNotOpen();
    void projectKeepsTheNewInputs();

private:
    // The point goes into the report as the user adds it: "Расчет", the device's "Да", a name.
    void add(const Point& point);
    // Makes `row` current and presses "Открыть в расчете" in the report window.
    void open(int row);
    // The report as the user built it: ЩР-1 and ЩР-2 behind the same feeder (ЩР-2 with a
    // breaker), ТП-2 on a transformer of its own, ЩР-3 behind the feeder with a fuse.
    std::vector<Point> newcomersJob();
    void compareRows(const std::vector<Point>& expected);

    RecordingMessages messages_;
    ScriptedDialog save_;
    ScriptedDialog open_;
};

void OpenPointTest::init()
{
    messages_.Clear();
    SetMessages(&messages_);
    CreateWindows();
    SetCurrentNumberFormat(kFormat);
    Dialogs().setReportFileDialog(FileDialogRole::Save, &save_);
    Dialogs().setReportFileDialog(FileDialogRole::Open, &open_);
}

void OpenPointTest::cleanup()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        window->close();
    DestroyWindows();
    SetMessages(nullptr);
}

void OpenPointTest::add(const Point& point)
{
    mainWindow()->showCircuitInput(point.circuit);
    deviceDialog()->resetDevice();
    mainWindow()->calculate();
    if (point.device) {
        deviceDialog()->showInput(*point.device);
        QVERIFY(deviceDialog()->acceptShownDevice());
    }
    QVERIFY(messages_.entries.empty());
    QVERIFY(reportWindow()->addPoint(point.name, mainWindow()->record(), mainWindow()->pointDetails()));
}

void OpenPointTest::open(int row)
{
    reportWindow()->show();
    QVERIFY(QTest::qWaitForWindowExposed(reportWindow()));
    reportWindow()->model().SetCurrentRow(row);
    QVERIFY(reportWindow()->OpenPointButton->isEnabled());
    QTest::mouseClick(reportWindow()->OpenPointButton, Qt::LeftButton);
    QVERIFY(!reportWindow()->isVisible());
}

std::vector<Point> OpenPointTest::newcomersJob()
{
    CircuitInput other = Board("25", "1000");
    other.RArcText = "15";
    CircuitInput third = Board("60");
    SetSegment(third, 2, "4", "4", kCu, kPvc, "18");
    std::vector<Point> points{{"ЩР-1", Board("30"), std::nullopt},
                              {"ЩР-2", Board("45"), kBreaker},
                              {"ТП-2", other, std::nullopt},
                              {"ЩР-3", third, kFuse}};
    for (const Point& point : points)
        add(point);
    return points;
}

void OpenPointTest::compareRows(const std::vector<Point>& expected)
{
    for (int r = 0; r < int(expected.size()); ++r) {
        const Point& point = expected[r];
        QCOMPARE(RowCells(r), CellsFor(point.name, point.circuit, point.device));
        const PointDetailsPtr& details = reportWindow()->table().Row(r).Details;
        QVERIFY2(details, point.name.c_str());
        QVERIFY2(details->Circuit == point.circuit, point.name.c_str());
        QCOMPARE(details->HasDevice, point.device.has_value());
        if (point.device)
            QVERIFY2(details->Device == *point.device, point.name.c_str());
    }
    QCOMPARE(reportWindow()->table().FilledRowCount(), int(expected.size()));
}

void OpenPointTest::openShowsThePoint()
{
    const std::vector<Point> points = newcomersJob();
    // The last point added had a fuse: opening ЩР-2 brings its breaker back.
    open(1);
    QVERIFY(messages_.entries.empty());
    QVERIFY(mainWindow()->readCircuitInput() == points[1].circuit);
    QVERIFY(deviceDialog()->gatherInput() == kBreaker);
    QCOMPARE(mainWindow()->windowTitle(), Title("ЩР-2"));
    QCOMPARE(RowCells(1), CellsFor("ЩР-2", points[1].circuit, kBreaker));
    // The main window's result line, device line and the results window show the point.
    const CalcRecord& record = mainWindow()->record();
    QCOMPARE(QString::fromStdString(MakeReportRow("ЩР-2", record, kFormat).Cells[9]), RowCells(1)[9]);
    QCOMPARE(LabelText(mainWindow(), "IokzLabel"), QString::fromStdString(ResultLineText(record.Iokz, kFormat)));
    QCOMPARE(LabelText(mainWindow(), "StatusDDLabel"),
             QString::fromStdString(reportWindow()->table().Row(1).Details->Record.StatusDDText));
    QCOMPARE(LabelText(resultsWindow(), "StatusDDLabel"), LabelText(mainWindow(), "StatusDDLabel"));
    QVERIFY(Child<QPushButton>(mainWindow(), "AddToReportButton")->isEnabled());
    QVERIFY(Child<QPushButton>(mainWindow(), "ReplaceInReportButton")->isEnabled());

    // A point without a device after one with it: the trip current is undefined again.
    open(0);
    QCOMPARE(mainWindow()->windowTitle(), Title("ЩР-1"));
    QCOMPARE(LabelText(mainWindow(), "StatusDDLabel"),
             QString::fromStdString(reportWindow()->table().Row(0).Details->Record.StatusDDText));
    // Put back unchanged, every row stays what it was; nothing is asked.
    Click(mainWindow(), "ReplaceInReportButton");
    QVERIFY(messages_.entries.empty());
    compareRows(points);

    // A double click opens a row as well; a fuse comes back with its type's ratings.
    reportWindow()->show();
    QVERIFY(QTest::qWaitForWindowExposed(reportWindow()));
    DoubleClickCell(reportWindow()->ReportStringGrid, 3, 2);
    QVERIFY(!reportWindow()->isVisible());
    QCOMPARE(mainWindow()->windowTitle(), Title("ЩР-3"));
    QVERIFY(deviceDialog()->gatherInput() == kFuse);
    auto* ratings = Child<QComboBox>(deviceDialog(), "TokPPComboBox");
    QCOMPARE(ratings->itemText(0), QStringLiteral("31.5"));
    QVERIFY(messages_.entries.empty());
}

void OpenPointTest::buttonsHintsAndHelp()
{
    QPushButton* replace = Child<QPushButton>(mainWindow(), "ReplaceInReportButton");
    // Nothing opened: the main window looks as it always did.
    QVERIFY(!replace->isVisibleTo(mainWindow()));
    newcomersJob();
    open(0);
    QVERIFY(replace->isVisibleTo(mainWindow()));
    QCOMPARE(replace->text(), QStringLiteral("Заменить в отчете"));
    QCOMPARE(Hint(replace), QStringLiteral("Замена точки ЩР-1 в отчете этим расчетом: то же название, то же место"));
    QPushButton* openButton = reportWindow()->OpenPointButton;
    QCOMPARE(openButton->text(), QStringLiteral("Открыть в расчете"));
    QCOMPARE(Hint(openButton),
             QStringLiteral("Открытие точки в главном окне: ее исходные данные в полях и расчет заново"));
    for (const auto& [widget, file, topic] :
         {std::tuple<QWidget*, QString, int>{openButton, QStringLiteral("help 2.0.hlp"), 41},
          {replace, QStringLiteral("help 2.1.hlp"), 42}}) {
        QCOMPARE(ResolveHelpContext(widget), topic);
        QCOMPARE(EffectiveHelpFile(widget->window()), file);
        QVERIFY(HelpTopicExists(file, topic));
    }
    // A failed calculation leaves nothing to put back.
    TypeInto(Field("LengthLine1Edit"), QStringLiteral("-5"));
    Click(mainWindow(), "StartButton");
    QVERIFY(!replace->isEnabled());
}

void OpenPointTest::replaceAfterTransformerChange_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Да") << int(MessageSink::Answer::Yes);
    QTest::newRow("Нет") << int(MessageSink::Answer::No);
    QTest::newRow("Отмена") << int(MessageSink::Answer::Cancel);
}

void OpenPointTest::replaceAfterTransformerChange()
{
    QFETCH(int, answer);
    std::vector<Point> points = newcomersJob();
    open(0);
    TypeInto(Field("TransPowerComboBox"), QStringLiteral("400"));
    Click(mainWindow(), "StartButton");
    messages_.replies = {MessageSink::Answer(answer)};
    Click(mainWindow(), "ReplaceInReportButton");

    // The transformer alone changed: everything on it is asked about, the other one is not.
    QCOMPARE(messages_.entries.size(), std::size_t(1));
    QCOMPARE(messages_.entries[0].kind, RecordingMessages::Kind::YesNoCancel);
    QCOMPARE(QString::fromStdString(messages_.entries[0].text),
             QStringLiteral("Трансформатор такой же еще у 2 точек: ЩР-2, ЩР-3. Изменить и их?"));
    if (answer != int(MessageSink::Answer::Cancel))
        points[0].circuit.TransPowerText = "400";
    if (answer == int(MessageSink::Answer::Yes))
        for (const int follower : {1, 3})
            points[follower].circuit.TransPowerText = "400";
    compareRows(points);
    QCOMPARE(mainWindow()->windowTitle(), answer == int(MessageSink::Answer::Cancel) ? Title() : Title("ЩР-1"));
}

void OpenPointTest::titleFollowsEdits()
{
    newcomersJob();
    open(1);
    QCOMPARE(mainWindow()->windowTitle(), Title("ЩР-2"));
    // The first keystroke ends it: the result line no longer belongs to these fields.
    TypeInto(Field("LengthLine2Edit"), QStringLiteral("4"));
    QCOMPARE(mainWindow()->windowTitle(), Title());
    // Typed back as it was, without a calculation in between, the window shows the point again.
    TypeInto(Field("LengthLine2Edit"), QStringLiteral("45"));
    QCOMPARE(mainWindow()->windowTitle(), Title("ЩР-2"));
    // Calculated with another value and typed back, the last calculation is not the point's.
    TypeInto(Field("RArcEdit"), QStringLiteral("20"));
    Click(mainWindow(), "StartButton");
    TypeInto(Field("RArcEdit"), QStringLiteral("40"));
    QCOMPARE(mainWindow()->windowTitle(), Title());
    Click(mainWindow(), "StartButton");
    QCOMPARE(mainWindow()->windowTitle(), Title("ЩР-2"));
    // "Сброс" in the device dialog: the point had a breaker.
    deviceDialog()->resetDevice();
    QCOMPARE(mainWindow()->windowTitle(), Title());
}

void OpenPointTest::rowMovedBeforeReplace()
{
    std::vector<Point> points = newcomersJob();
    open(0);
    TypeInto(Field("LengthLine2Edit"), QStringLiteral("75"));
    Click(mainWindow(), "StartButton");
    // ЩР-1 moves to the bottom of the report before it is put back.
    reportWindow()->show();
    QVERIFY(QTest::qWaitForWindowExposed(reportWindow()));
    for (int row = 0; row < 3; ++row) {
        reportWindow()->model().SetCurrentRow(row);
        QTest::mouseClick(reportWindow()->DownSpeedButton, Qt::LeftButton);
    }
    reportWindow()->hide();
    std::rotate(points.begin(), points.begin() + 1, points.end());
    Click(mainWindow(), "ReplaceInReportButton");
    // Only segment 2 changed, and no other point has ЩР-1's: nothing to ask.
    QVERIFY(messages_.entries.empty());
    points[3].circuit.LengthLineText[1] = "75";
    compareRows(points);
    QCOMPARE(mainWindow()->windowTitle(), Title("ЩР-1"));
}

void OpenPointTest::rowDeletedBeforeReplace()
{
    newcomersJob();
    open(2);
    reportWindow()->show();
    QVERIFY(QTest::qWaitForWindowExposed(reportWindow()));
    QTableView* grid = reportWindow()->ReportStringGrid;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid->visualRect(grid->model()->index(2, 0)).center());
    QTest::mouseClick(reportWindow()->DeleteReportButton, Qt::LeftButton);
    reportWindow()->hide();
    QCOMPARE(mainWindow()->windowTitle(), Title());
    const ReportTable before = reportWindow()->table();
    Click(mainWindow(), "ReplaceInReportButton");
    QCOMPARE(messages_.Messages(), std::vector<std::string>{"Точки ТП-2 в отчете больше нет: заменять нечего. Расчет "
                                                            "можно добавить в отчет новой точкой (\"Добавить в "
                                                            "отчет...\")."});
    QCOMPARE(reportWindow()->table(), before);
}

void OpenPointTest::rowWithoutInputsDoesNotOpen()
{
    newcomersJob();
    // A row as an okz file gives it: the cells alone.
    ReportModel& model = reportWindow()->model();
    ReportRow okz = model.Table().Row(0);
    okz.Details = nullptr;
    okz.Cells[0] = "ТП-9";
    model.EditTable().SetRow(4, okz);
    model.TableChanged();
    reportWindow()->show();
    QVERIFY(QTest::qWaitForWindowExposed(reportWindow()));
    const QString why = QStringLiteral("Точку без исходных данных открыть нельзя: файл okz хранит только таблицу отчета");
    QPushButton* button = reportWindow()->OpenPointButton;
    model.SetCurrentRow(4);
    QVERIFY(!button->isEnabled());
    QTest::mouseMove(button);
    QTRY_COMPARE(reportWindow()->StatusBar1->currentMessage(), why);
    // An empty row says what to do instead.
    model.SetCurrentRow(6);
    QVERIFY(!button->isEnabled());
    QCOMPARE(Hint(button), QStringLiteral("Выберите в таблице строку с точкой, чтобы открыть ее в расчете"));
    // A double click on the okz row opens nothing and says why.
    DoubleClickCell(reportWindow()->ReportStringGrid, 4, 1);
    QVERIFY(reportWindow()->isVisible());
    QCOMPARE(reportWindow()->StatusBar1->currentMessage(), why);
    QCOMPARE(mainWindow()->windowTitle(), Title());
    model.SetCurrentRow(0);
    QVERIFY(button->isEnabled());
}

void OpenPointTest::projectKeepsTheNewInputs()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    std::vector<Point> points = newcomersJob();
    open(1);
    TypeInto(Field("LengthLine1Edit"), QStringLiteral("150"));
    Click(mainWindow(), "StartButton");
    messages_.replies = {MessageSink::Answer::Yes};
    Click(mainWindow(), "ReplaceInReportButton");
    QCOMPARE(QString::fromStdString(messages_.entries.at(0).text),
             QStringLiteral("Трансформатор и участок 1 такие же еще у 2 точек: ЩР-1, ЩР-3. Изменить и их?"));
    for (const int row : {0, 1, 3})
        points[row].circuit.LengthLineText[0] = "150";
    compareRows(points);

    const std::string file = QDir(dir.path()).filePath(QStringLiteral("сеть.zomir")).toStdString();
    save_.names = {file};
    reportWindow()->saveReport();
    DeleteAllReportRows(reportWindow()->model());
    open_.names = {file};
    // The emptied report differs from the file just written: the load asks first, "Нет" goes on.
    messages_.replies = {MessageSink::Answer::No};
    reportWindow()->loadReport();
    QCOMPARE(messages_.entries.size(), std::size_t(2));
    QCOMPARE(messages_.entries[1].text, std::string("Отчет не записан в файл. Записать его?"));
    compareRows(points);
    // Loaded anew, the rows hold other details: the point opened before is gone.
    QCOMPARE(mainWindow()->windowTitle(), Title());
    open(3);
    QVERIFY(mainWindow()->readCircuitInput() == points[3].circuit);
    QCOMPARE(mainWindow()->windowTitle(), Title("ЩР-3"));
}

QTEST_MAIN(OpenPointTest)
#include "OpenPointTest.moc"
