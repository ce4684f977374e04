// SPDX-License-Identifier: MIT
#include "Program.h"

#include <QtGlobal>

#include "AboutDialog.h"
#include "DeleteAllDialog.h"
#include "DeviceDialog.h"
#include "MainWindow.h"
#include "platform/Locale.h"
#include "PointNameDialog.h"
#include "ReportWindow.h"
#include "ResultsWindow.h"

// The window resources live in the static zomir_ui library; registering them here keeps the
// linker from dropping them.
static void RegisterWindowResources()
{
    // The macro declares a function of the global namespace, so this call has to stay outside
    // namespace zomir.
    Q_INIT_RESOURCE(windows);
}

namespace zomir {

// The seven pointers are null before CreateWindows and again after DestroyWindows.
MainWindow* mainWindow = nullptr;
ResultsWindow* resultsWindow = nullptr;
DeviceDialog* deviceDialog = nullptr;
PointNameDialog* pointNameDialog = nullptr;
ReportWindow* reportWindow = nullptr;
DeleteAllDialog* deleteAllDialog = nullptr;
AboutDialog* aboutDialog = nullptr;

namespace {
// CreateWindows resets this object by assignment, so references handed out by Calc() stay valid.
CalcRecord record;
}

CalcRecord& Calc()
{
    return record;
}

void CreateWindows()
{
    RegisterWindowResources();
    // Reset before the first window is built, so no constructor sees values of an earlier run.
    record = CalcRecord{};
    mainWindow = new MainWindow;
    resultsWindow = new ResultsWindow;
    deviceDialog = new DeviceDialog;
    pointNameDialog = new PointNameDialog;
    reportWindow = new ReportWindow;
    deleteAllDialog = new DeleteAllDialog;
    aboutDialog = new AboutDialog;
}

void DestroyWindows()
{
    // Reverse order of creation, the main window last. Since the pointers are nulled afterwards, a
    // second call deletes nothing.
    delete aboutDialog;
    delete deleteAllDialog;
    delete reportWindow;
    delete pointNameDialog;
    delete deviceDialog;
    delete resultsWindow;
    delete mainWindow;
    aboutDialog = nullptr;
    deleteAllDialog = nullptr;
    reportWindow = nullptr;
    pointNameDialog = nullptr;
    deviceDialog = nullptr;
    resultsWindow = nullptr;
    mainWindow = nullptr;
}

void StartProgram()
{
    InstallRegionalSettingsHook();
    CreateWindows();
    mainWindow->show();
}

} // namespace zomir
