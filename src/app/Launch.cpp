// SPDX-License-Identifier: MIT
#include "Launch.h"

#include <new>

#include <QApplication>
#include <QStringList>
#include <utility>

#include "CommandLine.h"
#include "export/SpreadsheetExport.h"
#include "common/PlatformError.h"
#include "MainWindow.h"
#include "NoteOutput.h"
#include "platform/DialogSet.h"
#include "platform/FileNames.h"
#include "platform/Locale.h"
#include "platform/Process.h"
#include "platform/QtDialogTexts.h"
#include "ProgramIcon.h"
#include "ReportWindow.h"
#include "system/ComApartment.h"
#include "system/System.h"

namespace zomir {

namespace {

// `zomir --pdf OUT FILE`: the note of the report in FILE written to OUT, no window shown.
int WriteNote(const CommandLine& line, const std::string& reportName, const std::string& pdfName)
{
    const QString failed = QStringLiteral("zomir: %1: %2\n");
    // The note written over its own report would leave neither: refused before anything is
    // read or written, whatever the names (another spelling, a link, a second hard link).
    if (sys::SameFile(reportName, pdfName)) {
        WriteOutput(OutputStream::Err,
                    failed.arg(line.pdf, QStringLiteral("это тот же файл, что и отчет «%1»; записка не записана, "
                                                        "отчет не тронут")
                                             .arg(line.file)));
        return kFailureExitCode;
    }
    NoteReport report;
    try {
        report = ReadReportForNote(reportName, CurrentNumberFormat());
    } catch (const PlatformError& error) {
        WriteOutput(OutputStream::Err, failed.arg(line.file, QString::fromStdString(error.what())));
        return kFailureExitCode;
    }
    if (!report.Refusal.empty()) {
        WriteOutput(OutputStream::Err, failed.arg(line.file, QString::fromStdString(report.Refusal)));
        return kFailureExitCode;
    }
    if (report.Damaged)
        WriteOutput(OutputStream::Err,
                    failed.arg(line.file, QStringLiteral("формат файла поврежден, строки взяты как прочитаны")));
    try {
        WriteNotePdf(LayoutNote(report.Table, MakeNoteInfo(reportName), CurrentNumberFormat()), pdfName);
    } catch (const PlatformError& error) {
        WriteOutput(OutputStream::Err, failed.arg(line.pdf, QString::fromStdString(error.what())));
        return kFailureExitCode;
    }
    return 0;
}

int WriteNoteFromCommandLine(const CommandLine& line, int argc, char* argv[])
{
    const std::string reportName = ArgumentFileName(line.file, argc, argv);
    const std::string pdfName = ArgumentFileName(line.pdf, argc, argv);
    UseWindowlessPlatform();
    // The fonts that measure and draw the note come with the application object.
    QApplication app(argc, argv);
    UseClassicNumbersInLibraries();
    QCoreApplication::setApplicationName(QStringLiteral("zomir"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZOMIR_VERSION));
    RefreshRegionalSettings();
    try {
        return WriteNote(line, reportName, pdfName);
    } catch (const std::bad_alloc&) {
        // Whatever step ran out of memory, the command ends with a message, never an abort.
        WriteOutput(OutputStream::Err, QStringLiteral("zomir: %1: %2\n")
                                           .arg(line.file, QStringLiteral("не хватает памяти; записка не записана")));
        return kFailureExitCode;
    }
}

} // namespace

std::unique_ptr<MainWindow> StartProgram(std::unique_ptr<DialogSet> dialogs)
{
    InstallRegionalSettingsHook();
    InstallQtDialogTexts();
    auto window = std::make_unique<MainWindow>(std::move(dialogs));
    window->show();
    return window;
}

void OpenReportAtStart(MainWindow& window, const std::string& fileName)
{
    QMetaObject::invokeMethod(
        &window,
        [&window, fileName] {
            // Queued before the report window's own loop starts, so the load runs in it with the
            // window showing, and the boxes it may raise stand in front of the window.
            ReportWindow* report = &window.reportWindow();
            QMetaObject::invokeMethod(
                report, [report, fileName] { report->loadReportFrom(fileName); }, Qt::QueuedConnection);
            window.showReport();
        },
        Qt::QueuedConnection);
}

int RunProgram(int argc, char* argv[])
{
    // Read before the application object exists: --help and --version need no display.
    const QStringList arguments = ProgramArguments(argc, argv);
    const CommandLine line = ParseCommandLine(arguments);
    switch (line.action) {
    case CommandLine::Action::ShowHelp:
        WriteOutput(OutputStream::Out, HelpText());
        return 0;
    case CommandLine::Action::ShowVersion:
        WriteOutput(OutputStream::Out, VersionText());
        return 0;
    case CommandLine::Action::UsageError:
        WriteOutput(OutputStream::Err, line.error + QLatin1Char('\n'));
        return kUsageExitCode;
    case CommandLine::Action::WritePdf:
        return WriteNoteFromCommandLine(line, argc, argv);
    case CommandLine::Action::Run:
        break;
    }
    const std::string fileName = line.file.isEmpty() ? std::string() : ArgumentFileName(line.file, argc, argv);

    // COM for the program's thread (nothing without COM), from before the application object
    // to after the windows.
    const sys::ComApartment com;
    QApplication app(argc, argv);
    UseClassicNumbersInLibraries();
    QCoreApplication::setApplicationName(QStringLiteral("zomir"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZOMIR_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(ZOMIR_APP_ID));
    QApplication::setWindowIcon(ProgramIcon());
    const std::unique_ptr<MainWindow> window = StartProgram(std::make_unique<PlatformDialogSet>());
    if (!fileName.empty())
        OpenReportAtStart(*window, fileName);
    const int code = app.exec();
    // A failed export's reference to the spreadsheet application goes while COM is still there.
    ExcelApp = Variant();
    return code;
}

} // namespace zomir
