// SPDX-License-Identifier: MIT
#include "platform/Process.h"

#include <QFile>
#include <cstdio>

namespace zomir {

QStringList ProgramArguments(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

std::string ArgumentFileName(const QString& file, const QStringList& arguments, int argc, char* argv[])
{
    // The last argument that reads as the name: the one the parser took as the file.
    for (int i = argc - 1; i > 0; --i) {
        if (arguments[i] == file)
            return argv[i];
    }
    return SystemFileName(file);
}

std::string SystemFileName(const QString& name)
{
    return QFile::encodeName(name).toStdString();
}

void WriteOutput(OutputStream stream, const QString& text)
{
    std::FILE* file = stream == OutputStream::Out ? stdout : stderr;
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), file);
    std::fflush(file);
}

} // namespace zomir
