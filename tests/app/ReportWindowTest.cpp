// SPDX-License-Identifier: MIT
// The report's three windows driven for real (offscreen): a calculation added under "К-1",
// the grid's events reaching the selection, save, delete-all and load through the buttons.
#include <QAbstractItemModel>
#include <QComboBox>
#include <QFileDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QCheckBox>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

#include "ScriptedDialog.h"
#include "TestCircuit.h"

#include <deque>

#include "calc/ShortCircuit.h"
#include "DeviceDialog.h"
#include "MainWindow.h"
#include "NoteOutput.h"
#include "report/ProjectFile.h"
#include "common/MessageSink.h"
#include "common/RecordingMessages.h"
#include "DeleteAllDialog.h"
#include "DocumentDialog.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/Help.h"
#include "platform/Hints.h"
#include "platform/Locale.h"
#include "PointNameDialog.h"
#include "report/ReportPoint.h"
#include "ProgramWindows.h"
#include "ReportGridDelegate.h"
#include "ReportWindow.h"

using namespace zomir;
using namespace zomir::test;

namespace {

QString GridText(int col, int row)
{
    QAbstractItemModel* model = reportWindow()->ReportStringGrid->model();
    return model->data(model->index(row, col)).toString();
}

QStringList GridRow(int row)
{
    QStringList cells;
    for (int c = 0; c < 12; ++c)
        cells << GridText(c, row);
    return cells;
}

// The one box shown was the question before an unsaved report is replaced.
bool AskedWhetherToSave(const RecordingMessages& messages)
{
    return messages.entries.size() == 1 && messages.entries[0].kind == RecordingMessages::Kind::YesNoCancel &&
           messages.entries[0].text == "Отчет не записан в файл. Записать его?";
}

} // namespace

class ReportWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        CreateWindows();
        SetMessages(&messages_);
        SetCurrentNumberFormat(NumberFormat{".", ","});
        Dialogs().setReportFileDialog(FileDialogRole::Save, &save_);
        Dialogs().setReportFileDialog(FileDialogRole::Open, &open_);
        QVERIFY(dir_.isValid());
    }
    void cleanupTestCase()
    {
        SetMessages(nullptr);
        DestroyWindows();
    }
    void init() { messages_.Clear(); }

    void windowsLookAsDesigned()
    {
        QCOMPARE(reportWindow()->windowTitle(), QStringLiteral("Отчет"));
        QCOMPARE(reportWindow()->size(), QSize(669, 421));
        QCOMPARE(reportWindow()->ReportStringGrid->geometry(), QRect(0, 40, 633, 270));
        QVERIFY(reportWindow()->CloseReportBitBtn->isDefault());
        QCOMPARE(reportWindow()->ReportStringGrid->focusPolicy(), Qt::ClickFocus);
        QCOMPARE(Hint(reportWindow()->ToExcelButton),
                 QStringLiteral("Экспорт данных в MS Excel (MS Excel должен быть установлен на компьютере)"));
        QCOMPARE(pointNameDialog()->size(), QSize(334, 136));
        QVERIFY(!pointNameDialog()->OKButton->isDefault() && !pointNameDialog()->OKButton->autoDefault());
        QCOMPARE(HelpFile(reportWindow()), QStringLiteral("help 2.0.hlp"));
        QCOMPARE(ResolveHelpContext(reportWindow()->DeleteReportButton), 35);
        QCOMPARE(ResolveHelpContext(pointNameDialog()->NumberEdit), 35);
        QCOMPARE(deleteAllDialog()->size(), QSize(294, 114));
        QCOMPARE(deleteAllDialog()->CancelBitBtn->text(), QStringLiteral("Cancel"));
        QVERIFY(deleteAllDialog()->OKBitBtn->isDefault());

        // Fourteen rows fill the grid exactly: no scroll bar until a fifteenth.
        reportWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(reportWindow()));
        QTableView* grid = reportWindow()->ReportStringGrid;
        QCOMPARE(grid->rowAt(grid->viewport()->height() - 1), 13);
        QVERIFY(!grid->verticalScrollBar()->isVisible());
        reportWindow()->model().SetRowCount(15);
        QTRY_VERIFY(grid->verticalScrollBar()->isVisible());
        reportWindow()->model().SetRowCount(14);
        reportWindow()->hide();
    }

    void calculationAddedUnderK1()
    {
        // "Расчет" with the main window's initial texts, the default circuit.
        mainWindow()->calculate();
        QVERIFY(messages_.entries.empty());
        pointNameDialog()->show();
        QVERIFY(QTest::qWaitForWindowExposed(pointNameDialog()));
        QCOMPARE(QApplication::focusWidget(), pointNameDialog()->NumberEdit);
        pointNameDialog()->NumberEdit->setText(QStringLiteral("К-1"));
        // Neither button is the default: Enter in the field presses nothing.
        QTest::keyClick(pointNameDialog()->NumberEdit, Qt::Key_Return);
        QVERIFY(pointNameDialog()->isVisible());
        QCOMPARE(GridText(0, 0), QString());
        QTest::mouseClick(pointNameDialog()->OKButton, Qt::LeftButton);
        QVERIFY(messages_.entries.empty());
        QVERIFY(!pointNameDialog()->isVisible());
        QCOMPARE(GridRow(0), QStringList({"К-1", "12.11", "41.02", "0.00", "0.00", "40", "52.11", "41.02", "66.32",
                                          "3483", "---", "---"}));

        // Reopened, the dialog still shows "К-1"; "Да" at once (Enter on the focused button)
        // is a duplicate and it stays open.
        pointNameDialog()->show();
        QCOMPARE(pointNameDialog()->NumberEdit->text(), QStringLiteral("К-1"));
        pointNameDialog()->OKButton->setFocus();
        QTest::keyClick(pointNameDialog()->OKButton, Qt::Key_Return);
        QCOMPARE(messages_.Messages(), std::vector<std::string>{"Такое название уже есть. Введите другое."});
        QVERIFY(pointNameDialog()->isVisible());
        QTest::keyClick(pointNameDialog(), Qt::Key_Escape);
        QVERIFY(!pointNameDialog()->isVisible());
        QCOMPARE(GridText(0, 1), QString());
    }

    void gridEventsReachSelection()
    {
        ReportModel& model = reportWindow()->model();
        model.EditTable().SetCell(0, 1, QStringLiteral("К-2").toStdString());
        model.EditTable().SetCell(0, 2, QStringLiteral("К-3").toStdString());
        model.TableChanged();
        reportWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(reportWindow()));
        QTableView* grid = reportWindow()->ReportStringGrid;
        QWidget* viewport = grid->viewport();
        const QPoint row2 = grid->visualRect(grid->model()->index(2, 3)).center();

        QTest::mouseClick(viewport, Qt::LeftButton, {}, row2);
        QCOMPARE(model.SelectedRow, 2);
        QCOMPARE(model.SelectedCol, 3);
        QTest::mouseClick(reportWindow()->UpSpeedButton, Qt::LeftButton);
        QCOMPARE(GridText(0, 1), QStringLiteral("К-3"));
        QCOMPARE(grid->currentIndex().row(), 1);
        QCOMPARE(model.SelectedRow, 1);

        // Keys move the current row but not the column.
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(model.SelectedRow, 2);
        QCOMPARE(model.SelectedCol, 3);

        // Pressed on a cell, released outside the grid: delete refuses.
        QTest::mousePress(viewport, Qt::LeftButton, {}, row2);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(viewport->width() + 30, -20));
        QCOMPARE(model.SelectedRow, -1);
        QCOMPARE(model.SelectedCol, -1);
        QTest::mouseClick(reportWindow()->DeleteReportButton, Qt::LeftButton);
        QCOMPARE(messages_.Messages(), std::vector<std::string>{"Укажите строку, которую необходимо удалить."});
        QCOMPARE(GridText(0, 2), QStringLiteral("К-2"));

        QTest::mouseClick(viewport, Qt::LeftButton, {}, row2);
        QTest::mouseClick(reportWindow()->DeleteReportButton, Qt::LeftButton);
        QCOMPARE(GridText(0, 2), QString());
        QCOMPARE(GridText(0, 1), QStringLiteral("К-3"));
        reportWindow()->hide();
    }

    // A cell shows its whole text as a tool tip only when the text does not fit the cell.
    void cutTextShowsAsToolTip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("tip");
        QTest::addRow("trip time fits") << "Тср > 5 с" << false;
        QTest::addRow("eight characters fit") << "ТП-12345" << false;
        QTest::addRow("scientific value is cut") << "1.234568E07" << true;
    }
    void cutTextShowsAsToolTip()
    {
        QFETCH(QString, text);
        QFETCH(bool, tip);
        ReportModel& model = reportWindow()->model();
        model.EditTable().SetCell(8, 12, text.toStdString());
        model.TableChanged();
        reportWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(reportWindow()));
        QTableView* grid = reportWindow()->ReportStringGrid;
        const QRect cell = grid->visualRect(grid->model()->index(12, 8));
        QHelpEvent help(QEvent::ToolTip, cell.center(), grid->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(grid->viewport(), &help);
        if (tip) {
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), text);
        } else {
            QTRY_VERIFY(!QToolTip::isVisible());
        }
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        model.EditTable().ClearRow(12);
        model.TableChanged();
        reportWindow()->hide();
    }

    // Dragging the edge between two columns in the band of headings widens the column; the
    // headings follow their columns, a changed table keeps the width, and a double click on the
    // edge fits the column to its widest text.
    void columnWidenedByDraggingItsEdge()
    {
        reportWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(reportWindow()));
        QTableView* grid = reportWindow()->ReportStringGrid;
        QHeaderView* sizer = reportWindow()->ColumnSizer;
        QVERIFY(sizer->isVisible());
        QCOMPARE(grid->columnWidth(0), 51);
        auto heading = [](const char* text) {
            for (QLabel* label : reportWindow()->findChildren<QLabel*>())
                if (label->text() == QString::fromUtf8(text))
                    return label;
            qFatal("no heading %s", text);
        };
        QLabel* column2Name = heading("Xт/3");
        const int column2NameX = column2Name->x();
        QCOMPARE(column2Name->mapTo(reportWindow(), QPoint()).x(), 119);

        // Press on the edge after column 0, drag 40 pixels to the right, release.
        QWidget* band = sizer->viewport();
        const int edge = sizer->sectionViewportPosition(1) - 1;
        auto mouse = [band](QEvent::Type type, int x, Qt::MouseButtons buttons) {
            const QPoint at(x, band->height() - 4);
            QMouseEvent event(type, at, band->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                              buttons, Qt::NoModifier);
            QApplication::sendEvent(band, &event);
        };
        mouse(QEvent::MouseMove, edge, Qt::NoButton);
        QCOMPARE(band->cursor().shape(), Qt::SplitHCursor);
        mouse(QEvent::MouseButtonPress, edge, Qt::LeftButton);
        mouse(QEvent::MouseMove, edge + 20, Qt::LeftButton);
        mouse(QEvent::MouseMove, edge + 40, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, edge + 40, Qt::NoButton);
        QCOMPARE(grid->columnWidth(0), 91);
        QCOMPARE(grid->columnWidth(1), 51);
        QCOMPARE(column2Name->x(), column2NameX + 40);
        QCOMPARE(grid->columnViewportPosition(2), sizer->sectionViewportPosition(2));

        // The columns no longer fit: the grid scrolls sideways and the headings go with it.
        QTRY_VERIFY(grid->horizontalScrollBar()->isVisible());
        grid->horizontalScrollBar()->setValue(25);
        QCOMPARE(column2Name->x(), column2NameX + 40 - 25);
        grid->horizontalScrollBar()->setValue(0);

        ReportModel& model = reportWindow()->model();
        model.EditTable().SetCell(3, 12, "123,456.80");
        model.TableChanged();
        QCOMPARE(grid->columnWidth(0), 91);

        // A double click on column 3's edge: as wide as "123,456.80" needs, never below 51.
        const int edge3 = sizer->sectionViewportPosition(4) - 1;
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPoint(edge3, 10), band->mapToGlobal(QPoint(edge3, 10)),
                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(band, &doubleClick);
        const int needed = QFontMetrics(grid->font()).horizontalAdvance(QStringLiteral("123,456.80")) +
                           ReportGridDelegate::kTextMargin + 2;
        QCOMPARE(grid->columnWidth(3), std::max(51, needed));

        for (int c = 0; c < 12; ++c)
            sizer->resizeSection(c, 51);
        QCOMPARE(grid->columnWidth(0), 51);
        QCOMPARE(column2Name->x(), column2NameX);
        model.EditTable().ClearRow(12);
        model.TableChanged();
        reportWindow()->hide();
    }

    void hintsShowInStatusBar()
    {
        reportWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(reportWindow()));
        QTest::mouseMove(reportWindow()->DeleteAllButton);
        QTRY_COMPARE(reportWindow()->StatusBar1->currentMessage(), QStringLiteral("Удаление всех строк"));
        reportWindow()->hide();
    }

    void savedClearedAndLoadedAgain()
    {
        const QStringList before0 = GridRow(0);
        const QStringList before1 = GridRow(1);
        QVERIFY(!before0[0].isEmpty() && !before1[0].isEmpty());
        const std::string file = QDir(dir_.path()).filePath(QStringLiteral("отчет.okz")).toStdString();

        save_.names = {file};
        QTest::mouseClick(reportWindow()->WriteFileButton, Qt::LeftButton);
        QVERIFY(messages_.entries.empty());
        QFile saved(QString::fromStdString(file));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const std::string bytes = saved.readAll().toStdString();
        QVERIFY(bytes.starts_with("|\xCA-1|12.11|41.02|"));

        // Delete-all: Esc changes nothing, "Да" empties the grid.
        QTimer::singleShot(0, deleteAllDialog(), [] { QTest::keyClick(deleteAllDialog(), Qt::Key_Escape); });
        QTest::mouseClick(reportWindow()->DeleteAllButton, Qt::LeftButton);
        QCOMPARE(GridRow(0), before0);
        QTimer::singleShot(0, deleteAllDialog(), [] { QTest::keyClick(deleteAllDialog(), Qt::Key_Return); });
        QTest::mouseClick(reportWindow()->DeleteAllButton, Qt::LeftButton);
        QCOMPARE(GridText(0, 0), QString());
        QCOMPARE(reportWindow()->ReportStringGrid->model()->rowCount(), 14);

        // The emptied report differs from its file: the load asks first, and "Нет" goes on.
        open_.names = {file};
        messages_.replies = {MessageSink::Answer::No};
        QTest::mouseClick(reportWindow()->LoadFileButton, Qt::LeftButton);
        QVERIFY(AskedWhetherToSave(messages_));
        messages_.Clear();
        QCOMPARE(GridRow(0), before0);
        QCOMPARE(GridRow(1), before1);

        // Saving over it asks first; a missing file to load shows the platform's error.
        save_.names = {file, ""};
        messages_.answers = {false};
        QTest::mouseClick(reportWindow()->WriteFileButton, Qt::LeftButton);
        QCOMPARE(messages_.entries.size(), std::size_t{1});
        QCOMPARE(messages_.entries[0].text, std::string("Такой файл уже существует. Переписать файл?"));
        messages_.Clear();
        open_.names = {QDir(dir_.path()).filePath(QStringLiteral("нет.okz")).toStdString()};
        QTest::mouseClick(reportWindow()->LoadFileButton, Qt::LeftButton);
        QCOMPARE(messages_.entries.size(), std::size_t{1});
        QCOMPARE(messages_.entries[0].kind, RecordingMessages::Kind::Error);
        QCOMPARE(messages_.entries[0].text, std::string("File not found"));
        QCOMPARE(GridRow(0), before0);
    }

    // Each point keeps the circuit of the last "Расчет" (not the fields edited since), the
    // device of the last accepted "Да" until "Сброс", and the record they give.
    void pointsKeepTheirInputs()
    {
        DeleteAllReportRows(reportWindow()->model());
        auto* arc = mainWindow()->findChild<QLineEdit*>(QStringLiteral("RArcEdit"));
        auto* length = mainWindow()->findChild<QLineEdit*>(QStringLiteral("LengthLine1Edit"));
        auto* ff = mainWindow()->findChild<QComboBox*>(QStringLiteral("FfLine1ComboBox"));
        auto* fn = mainWindow()->findChild<QComboBox*>(QStringLiteral("FnLine1ComboBox"));
        QVERIFY(arc && length && ff && fn);
        ff->setEditText(QStringLiteral("95"));
        fn->setEditText(QStringLiteral("50"));
        length->setText(QStringLiteral("120"));
        mainWindow()->calculate();
        const CircuitInput calculated = mainWindow()->readCircuitInput();
        arc->setText(QStringLiteral("20"));  // edited after the calculation, not calculated
        const auto add = [](const char* name) {
            pointNameDialog()->NumberEdit->setText(QString::fromUtf8(name));
            pointNameDialog()->addPoint();
        };
        add("П-1");
        deviceDialog()->confirmDevice();  // the defaults: a 16 A breaker
        const DeviceInput breaker = deviceDialog()->gatherInput();
        add("П-2");
        deviceDialog()->resetDevice();
        add("П-3");
        QVERIFY(messages_.entries.empty());

        const ReportTable& t = reportWindow()->table();
        QCOMPARE(t.FilledRowCount(), 3);
        for (int r = 0; r < 3; ++r) {
            const PointDetailsPtr& d = t.Row(r).Details;
            QVERIFY(d);
            QVERIFY(d->Circuit == calculated);
            QCOMPARE(d->HasDevice, r == 1);
            CalcRecord again;
            RecordingMessages silent;
            QVERIFY(RecalculatePoint(d->Circuit, d->HasDevice, d->Device, CurrentNumberFormat(), silent, again));
            QVERIFY(again == d->Record);
        }
        QVERIFY(t.Row(1).Details->Device == breaker);
        QCOMPARE(t.Row(1).Details->Record.TokSRText, std::string("Iср=176 А"));
        QCOMPARE(GridText(10, 1), QStringLiteral("176"));
        // The last point was added with the program's record as it is after "Сброс".
        QCOMPARE(GridText(10, 2), QStringLiteral("---"));
        QVERIFY(!(t.Row(2).Details->Record == mainWindow()->record()));
        arc->setText(QStringLiteral("40"));
    }

    // "Записать в файл..." as a project and "Загрузить файл..." of it: the same grid, the same
    // inputs; an okz file of the same points says in the status bar that it keeps the table only.
    void savedAsProjectAndLoadedBack()
    {
        const ReportTable before = reportWindow()->table();
        QVERIFY(before.Row(0).Details);
        const QString okzNote = QString::fromUtf8(kOkzKeepsTableOnly);
        const std::string project = QDir(dir_.path()).filePath(QStringLiteral("мой проект.zomir")).toStdString();
        const std::string okz = QDir(dir_.path()).filePath(QStringLiteral("мой отчет.okz")).toStdString();

        reportWindow()->StatusBar1->clearMessage();
        save_.names = {project};
        reportWindow()->saveReport();
        QVERIFY(messages_.entries.empty());
        QCOMPARE(reportWindow()->StatusBar1->currentMessage(), QString());
        QFile saved(QString::fromStdString(project));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().toStdString() == ProjectFileBytes(before));

        save_.names = {okz};
        reportWindow()->saveReport();
        QCOMPARE(reportWindow()->StatusBar1->currentMessage(), okzNote);

        DeleteAllReportRows(reportWindow()->model());
        open_.names = {project};
        messages_.replies = {MessageSink::Answer::No};
        reportWindow()->loadReport();
        QVERIFY(AskedWhetherToSave(messages_));
        messages_.Clear();
        QVERIFY(reportWindow()->table() == before);

        // The okz file brings the cells back without the inputs, and saving it again as okz
        // says nothing.
        open_.names = {okz};
        reportWindow()->loadReport();
        QVERIFY(reportWindow()->table().Row(0).Cells == before.Row(0).Cells);
        QVERIFY(!reportWindow()->table().Row(0).Details);
        reportWindow()->StatusBar1->clearMessage();
        save_.names = {okz, ""};
        messages_.answers = {true};
        reportWindow()->saveReport();
        QCOMPARE(reportWindow()->StatusBar1->currentMessage(), QString());

        // A damaged project leaves the report as it was.
        messages_.Clear();
        QFile damaged(QString::fromStdString(project));
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("{\"format\": \"zomir-project\", \"version\": 1, \"rows\": [");
        damaged.close();
        const ReportTable loadedOkz = reportWindow()->table();
        open_.names = {project};
        reportWindow()->loadReport();
        QCOMPARE(messages_.Messages(), std::vector<std::string>{"Файл проекта Зомир поврежден. Отчет не изменен."});
        QVERIFY(reportWindow()->table() == loadedOkz);
    }

    // A new user's path: a 63 A breaker accepted; the dialog again, a fuse rated "7" refused
    // ("Неизвестный номинальный ток..."), "Отмена"; "Расчет" and the point added. Its row shows
    // the fuse's time class with the breaker's trip current, as the record does; the point
    // keeps its circuit and that device part, the note marks it for what it is, a project
    // keeps it, and a project whose power was changed by hand loads with the cells it gives.
    void pointWithADevicePartNoDialogGives()
    {
        DeleteAllReportRows(reportWindow()->model());
        deviceDialog()->resetDevice();
        const auto combo = [](QWidget* window, const char* name) {
            auto* box = window->findChild<QComboBox*>(QString::fromUtf8(name));
            if (!box)
                qFatal("no %s", name);
            return box;
        };
        combo(mainWindow(), "TransPowerComboBox")->setEditText(QStringLiteral("630"));
        mainWindow()->findChild<QLineEdit*>(QStringLiteral("LengthLine1Edit"))->setText(QStringLiteral("30"));
        mainWindow()->calculate();
        const auto radio = [](const char* name) {
            auto* button = deviceDialog()->findChild<QRadioButton*>(QString::fromUtf8(name));
            if (!button)
                qFatal("no %s", name);
            button->click();
        };
        radio("AVRadioButton");
        combo(deviceDialog(), "TokAVnomComboBox")->setEditText(QStringLiteral("63"));
        deviceDialog()->confirmDevice();
        QVERIFY(messages_.entries.empty());
        radio("PPRadioButton");
        combo(deviceDialog(), "TypePPComboBox")->setEditText(QStringLiteral("ППН"));
        combo(deviceDialog(), "TokPPComboBox")->setEditText(QStringLiteral("7"));
        combo(deviceDialog(), "TimePPComboBox")->setEditText(QStringLiteral("Тср < 5 с"));
        deviceDialog()->confirmDevice();
        QCOMPARE(messages_.Messages(),
                 std::vector<std::string>{"Неизвестный номинальный ток плавкой вставки предохранителя."});
        messages_.Clear();
        deviceDialog()->reject();
        mainWindow()->calculate();
        pointNameDialog()->NumberEdit->setText(QStringLiteral("Щит-7"));
        pointNameDialog()->addPoint();
        QVERIFY(messages_.entries.empty());

        const QStringList shown = GridRow(0);
        QCOMPARE(shown[10], QStringLiteral("693"));
        QCOMPARE(shown[11], QStringLiteral("Тср < 5 с"));
        const ReportTable before = reportWindow()->table();
        const PointDetailsPtr details = before.Row(0).Details;
        QVERIFY(details);
        QVERIFY(details->DeviceAsShown);
        QVERIFY(details->Circuit == mainWindow()->readCircuitInput());
        QCOMPARE(details->Record.StatusDDText, mainWindow()->record().StatusDDText);

        // The note: the point's block, its own mark and legend, and no word of a file.
        std::string tableTexts;
        bool block = false;
        for (const Picture& page : LayoutNote(before, MakeNoteInfo(""), CurrentNumberFormat()))
            for (const Primitive& item : page.Items)
                if (const auto* text = std::get_if<TextPrimitive>(&item)) {
                    block = block || text->Text == "Точка Щит-7";
                    if (page.Width > page.Height)
                        tableTexts += text->Text + " ";
                }
        QVERIFY(block);
        QVERIFY(tableTexts.find("Щит-7 ") != std::string::npos);
        QVERIFY(tableTexts.find(" ** ") != std::string::npos);
        QVERIFY(tableTexts.find("** — значения аппарата защиты") != std::string::npos);
        QVERIFY(tableTexts.find("загружена из файла") == std::string::npos);

        // Saved as a project and loaded again: the same point, nothing recalculated.
        const QString path = QDir(dir_.path()).filePath(QStringLiteral("щит.zomir"));
        save_.names = {path.toStdString()};
        reportWindow()->saveReport();
        DeleteAllReportRows(reportWindow()->model());
        reportWindow()->StatusBar1->clearMessage();
        open_.names = {path.toStdString()};
        messages_.replies = {MessageSink::Answer::No};
        reportWindow()->loadReport();
        QVERIFY(AskedWhetherToSave(messages_));
        messages_.Clear();
        QVERIFY(reportWindow()->table() == before);
        QCOMPARE(reportWindow()->StatusBar1->currentMessage(), QString());

        // The power changed by hand from 630 to 400: the row shows what 400 kVA gives.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        QVERIFY(bytes.contains("\"transformerPower\": \"630\""));
        bytes.replace("\"transformerPower\": \"630\"", "\"transformerPower\": \"400\"");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        open_.names = {path.toStdString()};
        reportWindow()->loadReport();
        QVERIFY(messages_.entries.empty());
        QCOMPARE(reportWindow()->StatusBar1->currentMessage(),
                 QStringLiteral("Строк пересчитано по исходным данным проекта: 1"));
        combo(mainWindow(), "TransPowerComboBox")->setEditText(QStringLiteral("400"));
        mainWindow()->calculate();
        const ReportRow at400 = MakeReportRow("Щит-7", mainWindow()->record(), CurrentNumberFormat());
        for (int c = 0; c < 10; ++c)
            QCOMPARE(GridText(c, 0), QString::fromStdString(at400.Cells[c]));
        QVERIFY(GridText(9, 0) != shown[9]);
        QCOMPARE(GridText(10, 0), QStringLiteral("693"));

        combo(mainWindow(), "TransPowerComboBox")->setEditText(QStringLiteral("630"));
        deviceDialog()->resetDevice();
        radio("AVRadioButton");
        combo(deviceDialog(), "TokAVnomComboBox")->setEditText(QStringLiteral("16"));
    }

    // "Реквизиты документа...": the dialog shows a new document's particulars while the report
    // has none; "Да" after a change gives the report the particulars (one signal), "Да" without
    // one and "Отмена" change nothing.
    void particularsEditedInTheirDialog()
    {
        QCOMPARE(reportWindow()->DocumentButton->objectName(), QStringLiteral("DocumentButton"));
        QCOMPARE(reportWindow()->DocumentButton->text(), QStringLiteral("Реквизиты документа..."));
        QVERIFY(!Hint(reportWindow()->DocumentButton).isEmpty());
        QCOMPARE(ResolveHelpContext(reportWindow()->DocumentButton), 40);
        reportWindow()->model().EditTable().SetParticulars(std::nullopt);
        reportWindow()->model().MarkWritten();
        DocumentDialog& dialog = reportWindow()->documentDialog();
        QCOMPARE(ResolveHelpContext(dialog.SurnameEdits[2]), 40);
        QSignalSpy changed(&dialog, &DocumentDialog::particularsChanged);

        const auto answer = [&](auto&& edit, bool confirm) {
            QTimer::singleShot(0, &dialog, [&dialog, edit, confirm] {
                edit(dialog);
                if (confirm)
                    QTest::mouseClick(dialog.OKButton, Qt::LeftButton);
                else
                    QTest::keyClick(&dialog, Qt::Key_Escape);
            });
            QTest::mouseClick(reportWindow()->DocumentButton, Qt::LeftButton);
        };
        answer([](DocumentDialog& d) { QCOMPARE(d.NameEdit->text(), QString::fromUtf8(kDefaultDocumentName)); }, true);
        QCOMPARE(changed.count(), 0);
        QVERIFY(!reportWindow()->table().Particulars());
        QVERIFY(!reportWindow()->model().Unsaved());

        answer(
            [](DocumentDialog& d) {
                d.DesignationEdit->insert(QStringLiteral("12-2027-ЭМ.РР"));
                d.SurnameEdits[0]->insert(QStringLiteral("Иванов"));
                d.NoFrameCheckBox->setChecked(true);
            },
            true);
        QCOMPARE(changed.count(), 1);
        DocumentParticulars expected;
        expected.Designation = "12-2027-ЭМ.РР";
        expected.Signatures[0].Surname = "Иванов";
        expected.Frame = false;
        QVERIFY(reportWindow()->table().Particulars() == expected);
        // Particulars no file holds yet: the report asks before it is closed or replaced.
        QVERIFY(reportWindow()->model().Unsaved());

        answer([](DocumentDialog& d) { d.StageEdit->setText(QStringLiteral("П")); }, false);
        answer([](DocumentDialog& d) { QCOMPARE(d.StageEdit->text(), QString()); }, true);
        QCOMPARE(changed.count(), 1);
        QVERIFY(reportWindow()->table().Particulars() == expected);
        reportWindow()->model().EditTable().SetParticulars(std::nullopt);
    }

    // The platform's dialogs offer both types, okz first; choosing the project changes the
    // suffix that a bare name gets.
    void platformDialogsOfferTheProject()
    {
        for (const FileDialogRole role : {FileDialogRole::Save, FileDialogRole::Open}) {
            std::unique_ptr<QFileDialog> dialog(MakeReportFileDialog(nullptr, role, "ReportFileDialog"));
            QCOMPARE(dialog->nameFilters(),
                     QStringList({QStringLiteral("Документ Зомир (*.okz)"), QStringLiteral("Проект Зомир (*.zomir)")}));
            QCOMPARE(dialog->defaultSuffix(), QStringLiteral("okz"));
            QCOMPARE(ChosenReportFormat(dialog.get()), ReportFileFormat::Okz);
            // The type list is looked at in Qt's own dialog, which Windows' own dialog replaces
            // there; the filters and the signals that follow a choice are the same.
            dialog->setOption(QFileDialog::DontUseNativeDialog, true);
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            QVERIFY(types);
            // The user picks a type from the list: the list's own signals, as its pop-up sends them.
            const auto pick = [types](int index) {
                types->setCurrentIndex(index);
                emit types->activated(index);
                emit types->textActivated(types->itemText(index));
            };
            pick(1);
            QCOMPARE(ChosenReportFormat(dialog.get()), ReportFileFormat::Project);
            QCOMPARE(dialog->defaultSuffix(), QStringLiteral("zomir"));
            pick(0);
            QCOMPARE(ChosenReportFormat(dialog.get()), ReportFileFormat::Okz);
            QCOMPARE(dialog->defaultSuffix(), QStringLiteral("okz"));
        }
    }

private:
    RecordingMessages messages_;
    ScriptedDialog save_;
    ScriptedDialog open_;
    QTemporaryDir dir_;
};

QTEST_MAIN(ReportWindowTest)
#include "ReportWindowTest.moc"
