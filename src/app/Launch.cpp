// SPDX-License-Identifier: MIT
#include "Launch.h"

#include <QApplication>
#include <QStringList>
#include <cstdio>

#include "CommandLine.h"
#include "MainWindow.h"
#include "platform/Locale.h"
#include "ReportWindow.h"

// The icons live in the static zomir_app library, which the linker would drop unregistered.
static void RegisterIconResources()
{
    Q_INIT_RESOURCE(windows);
}

namespace zomir {

namespace {

void Print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

QIcon ProgramIcon()
{
    // Each size is a PNG decoded as it is added: read once for the application and the main
    // window alike, and let go with the application object, as pixmaps must be.
    static QIcon icon;
    if (icon.isNull()) {
        RegisterIconResources();
        for (const int size : {16, 24, 32, 48, 64, 128, 256})
            icon.addFile(QStringLiteral(":/icons/zomir-%1.png").arg(size), QSize(size, size));
        qAddPostRoutine([] { icon = QIcon(); });
    }
    return icon;
}

std::unique_ptr<MainWindow> StartProgram()
{
    InstallRegionalSettingsHook();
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
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine line = ParseCommandLine(arguments);
    switch (line.action) {
    case CommandLine::Action::ShowHelp:
        Print(stdout, HelpText());
        return 0;
    case CommandLine::Action::ShowVersion:
        Print(stdout, VersionText());
        return 0;
    case CommandLine::Action::UsageError:
        Print(stderr, line.error + QLatin1Char('\n'));
        return kUsageExitCode;
    case CommandLine::Action::Run:
        break;
    }
    // The name as the process received it: bytes that are no text in the locale's encoding
    // still name the file.
    std::string fileName;
    if (!line.file.isEmpty()) {
        fileName = line.file.toLocal8Bit().toStdString();
        for (int i = argc - 1; i > 0; --i) {
            if (arguments[i] == line.file) {
                fileName = argv[i];
                break;
            }
        }
    }

    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zomir"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZOMIR_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(ZOMIR_APP_ID));
    QApplication::setWindowIcon(ProgramIcon());
    const std::unique_ptr<MainWindow> window = StartProgram();
    if (!fileName.empty())
        OpenReportAtStart(*window, fileName);
    return app.exec();
}

} // namespace zomir
