// SPDX-License-Identifier: MIT
// The process's standard output and error streams, for what the command line asks to print
// (--help, --version, a usage error), and the window system of a run without windows. Each platform implements this header in one file
// (ProcessPosix.cpp, ProcessWindows.cpp).
#pragma once
#include <QString>

namespace zomir {

enum class OutputStream { Out, Err };

// Writes the text to the standard output or error stream, whole and at once. A Windows window
// program started from a console has no streams of its own: it writes to the console of the
// process that started it, and to its streams where the caller redirected them (a pipe, a
// file).
void WriteOutput(OutputStream stream, const QString& text);

// Before the application object of a run that shows no window (the note written as PDF): a
// window system that needs no display where the user named none (Linux: Qt's offscreen
// platform; Windows' own needs none and stays).
void UseWindowlessPlatform();

} // namespace zomir
