// SPDX-License-Identifier: MIT
#include <QApplication>

#include "ui/MainForm.h"
#include "ui/Program.h"

// Creates the forms after QApplication, which widgets require, and destroys them while it still
// exists.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    zomir::CreateForms();
    zomir::MainForm->show();
    const int code = app.exec();
    zomir::DestroyForms();
    return code;
}
