// SPDX-License-Identifier: MIT
// Windows passes argv in the ANSI code page, which holds no Cyrillic letter on a Western
// system and loses whatever it cannot hold: the arguments come from the UTF-16 command line.
#include "platform/FileNames.h"

#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

namespace zomir {

std::string CoreFileName(const QString& name)
{
    return name.toStdString();
}

QString QtFileName(const std::string& name)
{
    return QString::fromStdString(name);
}

QStringList ProgramArguments(int, char*[])
{
    QStringList arguments;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr)
        return arguments;
    for (int i = 0; i < count; ++i)
        arguments << QString::fromWCharArray(wide[i]);
    LocalFree(wide);
    return arguments;
}

std::string ArgumentFileName(const QString& argument, int, char*[])
{
    return argument.toStdString();
}

} // namespace zomir
