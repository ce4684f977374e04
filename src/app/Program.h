// SPDX-License-Identifier: MIT
// Program start: the program-wide calculation record and the seven windows, created once
// each in a fixed order and destroyed at exit.
#pragma once
#include "calc/CalcRecord.h"

namespace zomir {

class MainWindow;
class ResultsWindow;
class DeviceDialog;
class PointNameDialog;
class ReportWindow;
class DeleteAllDialog;
class AboutDialog;

extern MainWindow* mainWindow;
extern ResultsWindow* resultsWindow;
extern DeviceDialog* deviceDialog;
extern PointNameDialog* pointNameDialog;
extern ReportWindow* reportWindow;
extern DeleteAllDialog* deleteAllDialog;
extern AboutDialog* aboutDialog;

// The record of the last calculation and of the protective device.
CalcRecord& Calc();

// Creates the seven windows in order (the main window first) with a fresh record.
void CreateWindows();
void DestroyWindows();

// Everything before the event loop, once the application object exists: the regional
// settings and their change hook, the windows, the main window shown.
void StartProgram();

} // namespace zomir
