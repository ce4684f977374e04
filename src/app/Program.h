// SPDX-License-Identifier: MIT
// Program start: the program-wide calculation record and the seven windows, created once
// each in a fixed order and destroyed at exit.
#pragma once
#include "calc/CalcRecord.h"

namespace zomir {

class TMainForm;
class TResultForm;
class TDeviceDefenceForm;
class TAskNumberForm;
class TReportForm;
class TDeleteAllReportForm;
class TAboutProgramForm;

extern TMainForm* MainForm;
extern TResultForm* ResultForm;
extern TDeviceDefenceForm* DeviceDefenceForm;
extern TAskNumberForm* AskNumberForm;
extern TReportForm* ReportForm;
extern TDeleteAllReportForm* DeleteAllReportForm;
extern TAboutProgramForm* AboutProgramForm;

// The record of the last calculation and of the protective device.
CalcRecord& Calc();

// Creates the seven windows in order (the main window first) with a fresh record.
void CreateForms();
void DestroyForms();

// Everything before the event loop, once the application object exists: the regional
// settings and their change hook, the windows, the main window shown.
void StartProgram();

} // namespace zomir
