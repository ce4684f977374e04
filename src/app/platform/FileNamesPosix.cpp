// SPDX-License-Identifier: MIT
#include "platform/FileNames.h"

#include <QFile>

namespace zomir {

std::string CoreFileName(const QString& name)
{
    return QFile::encodeName(name).toStdString();
}

QString QtFileName(const std::string& name)
{
    return QFile::decodeName(QByteArray::fromStdString(name));
}

QStringList ProgramArguments(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Finds the argument by decoding argv the way ProgramArguments does and returns the original
// bytes. The search runs backwards and skips the program name; of several equal texts the last
// wins. Without a match the text is encoded again.
std::string ArgumentFileName(const QString& argument, int argc, char* argv[])
{
    for (int i = argc - 1; i > 0; --i) {
        if (QString::fromLocal8Bit(argv[i]) == argument)
            return argv[i];
    }
    return argument.toLocal8Bit().toStdString();
}

} // namespace zomir
