// SPDX-License-Identifier: MIT
// Zomir's start-up as the program runs it (regional settings, the main window made and shown;
// the other windows are made when first opened), quitting as soon as the event loop is first idle; timed against
// MinimalWindow by bench/startup.sh.
#include <QApplication>
#include <QTimer>
#include <cstdlib>

#include "Launch.h"
#include "MainWindow.h"
#include "platform/DialogSet.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const auto window = zomir::StartProgram(std::make_unique<zomir::PlatformDialogSet>());
    // Start-up ends at the first idle; the process leaves there, without the teardown at exit
    // (the windows, the file dialogs' threads), which is not part of starting.
    QTimer::singleShot(0, &app, [] { std::_Exit(0); });
    return app.exec();
}
