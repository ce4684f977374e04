// SPDX-License-Identifier: MIT
// Zomir's start-up as the program runs it (regional settings, the seven windows, the main
// window shown), quitting as soon as the event loop is first idle; timed against
// MinimalWindow by bench/startup.sh.
#include <QApplication>
#include <QTimer>

#include "ui/Program.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    zomir::StartProgram();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    const int code = app.exec();
    zomir::DestroyForms();
    return code;
}
