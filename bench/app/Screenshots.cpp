// SPDX-License-Identifier: MIT
// Shows one window of Zomir for scripts/screenshots.sh and prints its frame geometry as
// "WxH+X+Y" once it is on the screen; quits by itself a few seconds later.
//   bench_Screenshots <window>      (no argument: lists the windows it knows)
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include "AboutDialog.h"
#include "app/NetworkJobs.h"
#include "app/ProgramWindows.h"
#include "TestCircuit.h"
#include "calc/CalcRecord.h"
#include "device/ProtectiveDevice.h"
#include "common/MessageSink.h"
#include "common/RecordingMessages.h"
#include "DeleteAllDialog.h"
#include "DeviceDialog.h"
#include "DocumentDialog.h"
#include "export/ExcelServer.h"
#include "Launch.h"
#include "MainWindow.h"
#include "NetworkWindow.h"
#include "NoteOutput.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/Help.h"
#include "platform/HelpViewer.h"
#include "platform/Locale.h"
#include "PointNameDialog.h"
#include "ReachWindow.h"
#include "report/ReportPoint.h"
#include "ReportWindow.h"
#include "ResultsWindow.h"
#include "plot/Picture.h"

namespace {

using namespace zomir;
using namespace zomir::test;

// A calculation with the initial texts, so that the windows show values.
void CalculateDefaults()
{
    mainWindow()->findChild<QPushButton*>(QStringLiteral("StartButton"))->click();
}

void SetFieldText(const char* name, const char* text)
{
    QWidget* field = mainWindow()->findChild<QWidget*>(QLatin1String(name));
    if (auto* box = qobject_cast<QComboBox*>(field))
        box->setEditText(QString::fromUtf8(text));
    else if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->setText(QString::fromUtf8(text));
}

QWidget* ResultPage(int page)
{
    CalculateDefaults();
    resultsWindow()->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(page);
    return resultsWindow();
}

// "Да" of the device dialog with its defaults ("C", safety factor 1.1) but the rating `rated` A.
void SetBreaker(const char* rated)
{
    deviceDialog()->findChild<QComboBox*>(QStringLiteral("TokAVnomComboBox"))->setEditText(QString::fromUtf8(rated));
    deviceDialog()->confirmDevice();
}

// "Расчет", then the reach window from its menu item.
QWidget* CalculatedReach()
{
    CalculateDefaults();
    mainWindow()->findChild<QAction*>(QStringLiteral("AnalysisMenu"))->trigger();
    return mainWindow()->findChild<ReachWindow*>(QStringLiteral("ReachForm"));
}

// The reach window over a cable of 150 m on line 1 and a second line of 30 m, with a breaker
// of `rated` A "C" (none when empty), line 3 chosen.
QWidget* Reach(const char* rated)
{
    SetFieldText("FfLine1ComboBox", "120");
    SetFieldText("FnLine1ComboBox", "70");
    SetFieldText("LengthLine1Edit", "150");
    SetFieldText("FfLine3ComboBox", "16");
    SetFieldText("FnLine3ComboBox", "16");
    SetFieldText("LengthLine3Edit", "30");
    if (*rated)
        SetBreaker(rated);
    return CalculatedReach();
}

// The reach window over one thin line of 2.5 mm2 and 900 m with a breaker of 16 A "C": the
// current falls through more than a decade, so its axis is logarithmic.
QWidget* ReachLogAxis()
{
    SetFieldText("FfLine1ComboBox", "2.5");
    SetFieldText("FnLine1ComboBox", "2.5");
    SetFieldText("LengthLine1Edit", "900");
    SetBreaker("16");
    return CalculatedReach();
}

// The network window over the given points, added to the report as calculated points are.
QWidget* Network(const std::vector<JobPoint>& points)
{
    AddPoints(*reportWindow(), points, CurrentNumberFormat());
    reportWindow()->openNetwork();
    return static_cast<QWidget*>(&reportWindow()->networkWindow());
}

// The newcomer's job: a 630 kVA transformer, the feeder to the main board and a line to each of
// three sub-boards, each point added after its calculation; ЩР-2 with a breaker.
void AddNewcomersJob()
{
    const char* const lengths[] = {"30", "45", "60"};
    for (int i = 0; i < 3; ++i) {
        CircuitInput in = DefaultInput();
        in.FfLineText[0] = "95";
        in.FnLineText[0] = "50";
        in.LengthLineText[0] = "120";
        in.FfLineText[1] = "16";
        in.FnLineText[1] = "16";
        in.LengthLineText[1] = lengths[i];
        mainWindow()->showCircuitInput(in);
        deviceDialog()->resetDevice();
        mainWindow()->calculate();
        if (i == 1) {
            deviceDialog()->showInput(Breaker("40", "10 (\"C\")", "1.1"));
            deviceDialog()->acceptShownDevice();
        }
        reportWindow()->addPoint("ЩР-" + std::to_string(i + 1), mainWindow()->record(), mainWindow()->pointDetails());
    }
}

// ЩР-1 of the newcomer's job opened in the main window.
void OpenFirstBoard()
{
    AddNewcomersJob();
    mainWindow()->openPoint(reportWindow()->table().Row(0).Details);
}

// Window name -> what to show. Other windows join with a line of their own.
const std::map<std::string, std::function<QWidget*()>>& Windows()
{
    static const std::map<std::string, std::function<QWidget*()>> windows{
        {"main", [] { return static_cast<QWidget*>(mainWindow()); }},
        {"main-calculated", [] { CalculateDefaults(); return static_cast<QWidget*>(mainWindow()); }},
        {"result-transformer", [] { return ResultPage(0); }},
        {"result-line", [] { return ResultPage(1); }},
        {"result-device", [] { return ResultPage(2); }},
        {"reach", [] { return Reach("16"); }},
        {"reach-fails", [] { return Reach("100"); }},
        {"reach-never", [] { return Reach("400"); }},
        {"reach-nodevice", [] { return Reach(""); }},
        {"reach-log", [] { return ReachLogAxis(); }},
        {"network", [] { return Network(NewcomersJob()); }},
        {"network-200", [] { return Network(Building(200)); }},
        {"network-200-width",
         [] {
             QWidget* window = Network(Building(200));
             window->findChild<QComboBox*>(QStringLiteral("ZoomComboBox"))->setCurrentIndex(1);
             return window;
         }},
        {"network-empty", [] { return Network({}); }},
        {"report-network",
         [] {
             AddPoints(*reportWindow(), NewcomersJob(), CurrentNumberFormat());
             return static_cast<QWidget*>(reportWindow());
         }},
        {"about", [] { return static_cast<QWidget*>(aboutDialog()); }},
        {"device", [] { return static_cast<QWidget*>(deviceDialog()); }},
        {"device-fuse",
         [] {
             deviceDialog()->findChild<QRadioButton*>(QStringLiteral("PPRadioButton"))->click();
             return static_cast<QWidget*>(deviceDialog());
         }},
        {"report",
         [] {
             CalculateDefaults();
             for (const char* name : {"К-1", "К-2", "ТП-5а"})
                 reportWindow()->addPoint(name, mainWindow()->record());
             return static_cast<QWidget*>(reportWindow());
         }},
        {"report-long",
         [] {
             // Values above 10 000 from a long thin line, names of eight characters, both trip times.
             SetFieldText("TransPowerComboBox", "25");
             SetFieldText("FfLine1ComboBox", "2.5");
             SetFieldText("FnLine1ComboBox", "2.5");
             SetFieldText("LengthLine1Edit", "900");
             CalculateDefaults();
             ReportModel& model = reportWindow()->model();
             for (const char* name : {"ТП-12345", "К-1", "РП-10кВа"})
                 reportWindow()->addPoint(name, mainWindow()->record());
             const char* const trip[3][2] = {{"125", "Тср > 5 с"}, {"12500", "Тср < 0,4 с"}, {"8000", "Тср > 0,4 с"}};
             for (int row = 0; row < 3; ++row) {
                 model.EditTable().SetCell(10, row, trip[row][0]);
                 model.EditTable().SetCell(11, row, trip[row][1]);
             }
             model.EditTable().SetCell(8, 2, "1.234568E07");
             model.TableChanged();
             return static_cast<QWidget*>(reportWindow());
         }},
        {"report-open-point",
         [] {
             AddNewcomersJob();
             reportWindow()->model().SetCurrentRow(1);
             return static_cast<QWidget*>(reportWindow());
         }},
        {"main-opened", [] { OpenFirstBoard(); return static_cast<QWidget*>(mainWindow()); }},
        {"main-opened-edited",
         [] {
             OpenFirstBoard();
             SetFieldText("TransPowerComboBox", "400");
             CalculateDefaults();
             return static_cast<QWidget*>(mainWindow());
         }},
        // The question of "Заменить в отчете" after the transformer of ЩР-1 became 400 kVA.
        {"replace-question",
         [] {
             OpenFirstBoard();
             SetFieldText("TransPowerComboBox", "400");
             CalculateDefaults();
             auto* box = new QMessageBox(QMessageBox::Question, ProgramTitle(),
                                         QStringLiteral("Трансформатор такой же еще у 2 точек: ЩР-2, ЩР-3. "
                                                        "Изменить и их?"),
                                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, mainWindow());
             box->button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
             box->button(QMessageBox::No)->setText(QStringLiteral("Нет"));
             box->button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
             box->setDefaultButton(QMessageBox::Cancel);
             return static_cast<QWidget*>(box);
         }},
        {"report-replaced",
         [] {
             OpenFirstBoard();
             SetFieldText("TransPowerComboBox", "400");
             CalculateDefaults();
             mainWindow()->findChild<QPushButton*>(QStringLiteral("ReplaceInReportButton"))->click();
             return static_cast<QWidget*>(reportWindow());
         }},
        {"main-list-open",
         [] {
             QTimer::singleShot(200, mainWindow(), [] {
                 mainWindow()->findChild<QComboBox*>(QStringLiteral("KindPerformLine1ComboBox"))->showPopup();
             });
             return static_cast<QWidget*>(mainWindow());
         }},
        {"asknumber",
         [] {
             pointNameDialog()->NumberEdit->setText(QStringLiteral("К-1"));
             return static_cast<QWidget*>(pointNameDialog());
         }},
        {"deleteall", [] { return static_cast<QWidget*>(deleteAllDialog()); }},
        // "Реквизиты документа..." with a design office's particulars filled in.
        {"document",
         [] {
             DocumentParticulars particulars;
             particulars.Designation = "12-2027-ЭМ.РР";
             particulars.Object = "Жилой дом, ул. Садовая, 5";
             particulars.Organisation = "ООО «Энергопроект»";
             particulars.Stage = "Р";
             particulars.Signatures[0].Surname = "Иванов";
             particulars.Signatures[0].Date = "02.01.27";
             particulars.Signatures[1].Surname = "Петров";
             DocumentDialog& dialog = reportWindow()->documentDialog();
             dialog.showParticulars(particulars);
             return static_cast<QWidget*>(&dialog);
         }},
        // The print preview of the calculation note of two calculated points, as "Печать..."
        // opens it (a dialog of its own here, so that its frame is the one taken).
        {"print-preview",
         [] {
             CalculateDefaults();
             SetBreaker("16");
             for (const char* name : {"К-1", "К-2"})
                 reportWindow()->addPoint(name, mainWindow()->record(), mainWindow()->pointDetails());
             static std::vector<Picture> pages;
             pages = LayoutNote(reportWindow()->table(), MakeNoteInfo("Отчет ТП-1.okz"), CurrentNumberFormat());
             auto* printer = new QPrinter(QPrinter::HighResolution);
             printer->setFullPage(true);
             auto* preview = new QPrintPreviewDialog(printer, reportWindow());
             preview->setObjectName(QStringLiteral("PrintPreviewDialog"));
             QObject::connect(preview, &QPrintPreviewDialog::paintRequested, preview,
                              [](QPrinter* device) { PrintNotePages(*device, pages); });
             preview->resize(900, 720);
             return static_cast<QWidget*>(preview);
         }},
        // Qt's own save dialog of the report window (the one other systems than Windows show)
        // with a name typed into it.
        {"save-dialog",
         [] {
             QFileDialog* dialog = MakeReportFileDialog(reportWindow(), FileDialogRole::Save, "SaveDialog");
             dialog->setOption(QFileDialog::DontUseNativeDialog, true);
             dialog->setDirectory(QDir::tempPath());
             QTimer::singleShot(0, dialog, [dialog] {
                 auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                 name->setFocus();
                 name->insert(QStringLiteral("Отчет ТП-1.okz"));
             });
             return static_cast<QWidget*>(dialog);
         }},
        // The error box of an export whose spreadsheet program cannot start (xdg-open exit 4).
        {"export-error",
         [] {
             const std::string reason = "Cannot open the workbook: xdg-open ended with exit code 4 (the action failed)";
             auto* box = new QMessageBox(QMessageBox::Critical, ProgramTitle(),
                                         QString::fromStdString(ErrorBoxText(reason)),
                                         QMessageBox::Ok, reportWindow());
             box->button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
             return static_cast<QWidget*>(box);
         }},
        // The question before the program ends with a report that no file holds.
        {"unsaved-question",
         [] {
             auto* box = new QMessageBox(mainWindow());
             MakeYesNoCancelBox(*box, QStringLiteral("Отчет не записан в файл. Записать его?"));
             return static_cast<QWidget*>(box);
         }},
        {"help",
         [] {
             RequestHelp(QStringLiteral("help 2.0.hlp"), 34);
             return static_cast<QWidget*>(CurrentHelpViewer());
         }},
    };
    return windows;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2 || !Windows().count(argv[1])) {
        for (const auto& [name, show] : Windows())
            std::printf("%s\n", name.c_str());
        return argc < 2 ? 0 : 2;
    }
    QApplication app(argc, argv);
    RecordingMessages messages;  // a message box would cover the window
    SetMessages(&messages);
    StartWindows();
    QWidget* window = Windows().at(argv[1])();
    if (window != mainWindow())
        mainWindow()->hide();
    window->show();
    window->raise();
    window->activateWindow();
    QTimer::singleShot(500, window, [window] {
        // In the screen's own pixels, which differ from Qt's when the display is scaled.
        const qreal ratio = window->devicePixelRatioF();
        const QRect frame = window->frameGeometry();
        std::printf("%dx%d+%d+%d\n", qRound(frame.width() * ratio), qRound(frame.height() * ratio),
                    qRound(frame.x() * ratio), qRound(frame.y() * ratio));
        std::fflush(stdout);
    });
    QTimer::singleShot(4000, &app, &QCoreApplication::quit);
    const int code = app.exec();
    SetMessages(nullptr);
    DestroyWindows();
    return code;
}
