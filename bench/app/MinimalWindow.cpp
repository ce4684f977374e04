// SPDX-License-Identifier: MIT
// The baseline for the start-up timing: a Qt program that shows one empty window and quits
// as soon as the event loop is first idle (leaving the process there, like StartupProbe).
#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(752, 529);
    window.show();
    QTimer::singleShot(0, &app, [] { std::_Exit(0); });
    return app.exec();
}
