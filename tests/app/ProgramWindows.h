// SPDX-License-Identifier: MIT
// The program's windows in tests: one main window per test, made as the program makes it but
// with the test's dialogs (ScriptedDialogSet), and the windows it owns reached through it.
#pragma once
#include <memory>

#include "AboutDialog.h"
#include "DeleteAllDialog.h"
#include "DeviceDialog.h"
#include "Launch.h"
#include "MainWindow.h"
#include "PointNameDialog.h"
#include "ReportWindow.h"
#include "ResultsWindow.h"
#include "ScriptedDialogSet.h"

namespace zomir::test {

inline std::unique_ptr<MainWindow>& ProgramWindow()
{
    static std::unique_ptr<MainWindow> window;
    return window;
}

// As the executable starts: the regional settings hook, the main window shown.
inline void StartWindows()
{
    ProgramWindow() = StartProgram(std::make_unique<ScriptedDialogSet>());
}

// The main window alone, not shown.
inline void CreateWindows()
{
    ProgramWindow() = std::make_unique<MainWindow>(std::make_unique<ScriptedDialogSet>());
}

inline void DestroyWindows()
{
    ProgramWindow().reset();
}

inline MainWindow* mainWindow()
{
    return ProgramWindow().get();
}
// The dialogs of the program made last; they go with its main window.
inline ScriptedDialogSet& Dialogs()
{
    return dynamic_cast<ScriptedDialogSet&>(mainWindow()->dialogs());
}
inline ResultsWindow* resultsWindow()
{
    return &mainWindow()->resultsWindow();
}
inline DeviceDialog* deviceDialog()
{
    return &mainWindow()->deviceDialog();
}
inline PointNameDialog* pointNameDialog()
{
    return &mainWindow()->pointNameDialog();
}
inline ReportWindow* reportWindow()
{
    return &mainWindow()->reportWindow();
}
inline DeleteAllDialog* deleteAllDialog()
{
    return &reportWindow()->deleteAllDialog();
}
inline AboutDialog* aboutDialog()
{
    return &mainWindow()->aboutDialog();
}
inline const CalcRecord& Calc()
{
    return mainWindow()->record();
}

} // namespace zomir::test
