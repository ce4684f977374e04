// SPDX-License-Identifier: MIT
// File names between Qt's texts and the core. The core names a file by the bytes the
// system's file calls take: on Linux the name's own bytes as they are on disk (which need not
// be text in the locale's encoding), on Windows its UTF-8, made UTF-16 at the system's edge.
#pragma once
#include <QString>
#include <QStringList>
#include <string>

namespace zomir {

// A name chosen in a dialog or typed, as the core takes it.
std::string CoreFileName(const QString& name);
// The other way: a name the core holds, as a dialog shows it.
QString QtFileName(const std::string& name);

// The program's arguments as texts, read before the application object exists: on Linux
// argv in the locale's encoding, on Windows the system's UTF-16 command line.
QStringList ProgramArguments(int argc, char* argv[]);

// The file named by `argument` (one of ProgramArguments) as the core takes it: on Linux the
// bytes the process received, so that a name that is no text in the locale's encoding still
// names the file; on Windows the argument's UTF-8.
std::string ArgumentFileName(const QString& argument, int argc, char* argv[]);

} // namespace zomir
