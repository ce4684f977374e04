// SPDX-License-Identifier: MIT
#include "ui/Program.h"

#include <QtGlobal>

#include "device/DeviceDefenceForm.h"
#include "platform/Locale.h"
#include "report/AskNumberForm.h"
#include "report/DeleteAllReportForm.h"
#include "report/ReportForm.h"
#include "ui/AboutProgramForm.h"
#include "ui/MainForm.h"
#include "ui/ResultForm.h"

// The window resources live in the static zomir_ui library; registering them here keeps the
// linker from dropping them.
static void RegisterWindowResources()
{
    Q_INIT_RESOURCE(windows);
}

namespace zomir {

TMainForm* MainForm = nullptr;
TResultForm* ResultForm = nullptr;
TDeviceDefenceForm* DeviceDefenceForm = nullptr;
TAskNumberForm* AskNumberForm = nullptr;
TReportForm* ReportForm = nullptr;
TDeleteAllReportForm* DeleteAllReportForm = nullptr;
TAboutProgramForm* AboutProgramForm = nullptr;

namespace {
CalcRecord record;
}

CalcRecord& Calc()
{
    return record;
}

void CreateForms()
{
    RegisterWindowResources();
    record = CalcRecord{};
    MainForm = new TMainForm;
    ResultForm = new TResultForm;
    DeviceDefenceForm = new TDeviceDefenceForm;
    AskNumberForm = new TAskNumberForm;
    ReportForm = new TReportForm;
    DeleteAllReportForm = new TDeleteAllReportForm;
    AboutProgramForm = new TAboutProgramForm;
}

void DestroyForms()
{
    delete AboutProgramForm;
    delete DeleteAllReportForm;
    delete ReportForm;
    delete AskNumberForm;
    delete DeviceDefenceForm;
    delete ResultForm;
    delete MainForm;
    AboutProgramForm = nullptr;
    DeleteAllReportForm = nullptr;
    ReportForm = nullptr;
    AskNumberForm = nullptr;
    DeviceDefenceForm = nullptr;
    ResultForm = nullptr;
    MainForm = nullptr;
}

void StartProgram()
{
    InstallRegionalSettingsHook();
    CreateForms();
    MainForm->show();
}

} // namespace zomir
