// SPDX-License-Identifier: MIT
// The program as its executable runs it: the command line, the application object with the
// program's name, version, desktop entry and icon, the windows, the event loop, and a report
// file given on the command line opened in the report window.
#pragma once
#include <memory>
#include <string>

namespace zomir {

class DialogSet;
class MainWindow;

// main(): everything from the command line to the end of the event loop; the exit code.
int RunProgram(int argc, char* argv[]);

// Everything before the event loop, once the application object exists: the regional
// settings and their change hook, the main window (which makes the others) shown, owning
// `dialogs`, the set its windows' file and print dialogs come from.
std::unique_ptr<MainWindow> StartProgram(std::unique_ptr<DialogSet> dialogs);

// Once the event loop runs: shows the report window as its menu item does, and inside it
// loads `fileName` (file system encoding) as "Загрузить файл..." would after the open dialog.
void OpenReportAtStart(MainWindow& window, const std::string& fileName);

} // namespace zomir
