// SPDX-License-Identifier: MIT
#include "Launch.h"

#include <QIconEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <array>
#include <new>

#include <QApplication>
#include <QStringList>

#include "CommandLine.h"
#include "export/SpreadsheetExport.h"
#include "common/PlatformError.h"
#include "MainWindow.h"
#include "NoteOutput.h"
#include "platform/FileNames.h"
#include "platform/Locale.h"
#include "platform/Process.h"
#include "platform/QtDialogTexts.h"
#include "ReportWindow.h"
#include "system/ComApartment.h"
#include "system/System.h"

// The icons live in the static zomir_app library, which the linker would drop unregistered.
static void RegisterIconResources()
{
    Q_INIT_RESOURCE(windows);
}

namespace zomir {

namespace {

// The program's icon, drawn at seven sizes. Each PNG is decoded the first time its size is
// asked for: a window system that shows one or two sizes (or none, offscreen) never decodes
// the large ones, and none is decoded before the first window is drawn.
class ProgramIconEngine : public QIconEngine {
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap drawn = drawing(Fitting(size));
        if (drawn.width() > size.width() || drawn.height() > size.height())
            drawn = drawn.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (mode != QIcon::Normal && QApplication::style()) {
            QStyleOption option;
            option.palette = QApplication::palette();
            drawn = QApplication::style()->generatedIconPixmap(mode, drawn, &option);
        }
        Q_UNUSED(state);
        return drawn;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        drawn.setDevicePixelRatio(ratio);
        const QSize shown = drawn.deviceIndependentSize().toSize();
        painter->drawPixmap(QRect(rect.topLeft() + QPoint((rect.width() - shown.width()) / 2,
                                                           (rect.height() - shown.height()) / 2),
                                  shown),
                            drawn);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min({Fitting(size), size.width(), size.height()});
        return {side, side};
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int side : kSides)
            sizes << QSize(side, side);
        return sizes;
    }

    QIconEngine* clone() const override { return new ProgramIconEngine(*this); }
    QString key() const override { return QStringLiteral("ZomirProgramIcon"); }

private:
    static constexpr std::array<int, 7> kSides{16, 24, 32, 48, 64, 128, 256};

    // The smallest drawing that covers `size`, else the largest.
    static int Fitting(const QSize& size)
    {
        for (const int side : kSides)
            if (side >= size.width() && side >= size.height())
                return side;
        return kSides.back();
    }

    QPixmap drawing(int side)
    {
        const std::size_t index = std::size_t(std::find(kSides.begin(), kSides.end(), side) - kSides.begin());
        if (drawings_[index].isNull())
            drawings_[index] = QPixmap(QStringLiteral(":/icons/zomir-%1.png").arg(side));
        return drawings_[index];
    }

    std::array<QPixmap, kSides.size()> drawings_;
};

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

QIcon ProgramIcon()
{
    // One icon for the application and the main window alike, let go with the application
    // object, as pixmaps must be.
    static QIcon icon;
    if (icon.isNull()) {
        RegisterIconResources();
        icon = QIcon(new ProgramIconEngine);
        qAddPostRoutine([] { icon = QIcon(); });
    }
    return icon;
}

std::unique_ptr<MainWindow> StartProgram()
{
    InstallRegionalSettingsHook();
    InstallQtDialogTexts();
    auto window = std::make_unique<MainWindow>();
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
    const std::unique_ptr<MainWindow> window = StartProgram();
    if (!fileName.empty())
        OpenReportAtStart(*window, fileName);
    const int code = app.exec();
    // A failed export's reference to the spreadsheet application goes while COM is still there.
    ExcelApp = Variant();
    return code;
}

} // namespace zomir
