// SPDX-License-Identifier: MIT
// What the process takes from the system it starts in and gives back to it: its command line
// as text, a file name as the core's system calls take it, and its standard output and error
// streams. Each platform implements this header in one file (ProcessPosix.cpp,
// ProcessWindows.cpp).
#pragma once
#include <QString>
#include <QStringList>
#include <string>

namespace zomir {

// The command line as text, the program's name first. On Windows it is read from the
// process's own (UTF-16) command line, so that a name in any script reaches the program
// whatever the system's code page.
QStringList ProgramArguments(int argc, char* argv[]);

// The name of a file given on the command line (`file`, one of `arguments`) in the bytes the
// core's file calls take: on POSIX the argument's own bytes, which stay the file's name even
// where they are no text in the locale's encoding; on Windows its UTF-8.
std::string ArgumentFileName(const QString& file, const QStringList& arguments, int argc, char* argv[]);

// A name from a window (a file dialog) in the bytes the core's file calls take.
std::string SystemFileName(const QString& name);

enum class OutputStream { Out, Err };

// Writes the text to the standard output or error stream, whole and at once. A Windows window
// program started from a console has no streams of its own: it writes to the console of the
// process that started it, and to its streams where the caller redirected them (a pipe, a
// file).
void WriteOutput(OutputStream stream, const QString& text);

} // namespace zomir
