// SPDX-License-Identifier: MIT
// The command line: `zomir [FILE.okz]`, `zomir --pdf OUT.pdf FILE`, `--help`, `--version`.
// Qt's own options (-platform, -style, -display …) are accepted and left to the application
// object.
#pragma once
#include <QString>
#include <QStringList>

namespace zomir {

struct CommandLine {
    enum class Action {
        Run,          // start as usual, then open File in the report window when it is set
        ShowHelp,     // print HelpText() to stdout, exit 0
        ShowVersion,  // print VersionText() to stdout, exit 0
        UsageError,   // print Error (one line) to stderr, exit kUsageExitCode
        WritePdf,     // write the calculation note of File to Pdf without a window, exit
    };
    Action action = Action::Run;
    QString file;   // the report to open; empty: none
    QString pdf;    // WritePdf: the PDF file to write
    QString error;  // one line without its line end
};

constexpr int kUsageExitCode = 2;
// The note could not be written: its report unread, its PDF unwritten (a line on stderr).
constexpr int kFailureExitCode = 1;

// `arguments` as the process received them, the program's name first.
CommandLine ParseCommandLine(const QStringList& arguments);

// Each ends with a line end.
QString HelpText();
QString VersionText();

} // namespace zomir
