// SPDX-License-Identifier: MIT
// The baseline for the start-up timing: a Qt program that shows one empty window and quits
// as soon as the event loop is first idle.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(752, 529);
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
