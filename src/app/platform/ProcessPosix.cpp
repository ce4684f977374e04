// SPDX-License-Identifier: MIT
#include "platform/Process.h"

#include <QtGlobal>
#include <cstdio>

namespace zomir {

// Writes text as UTF-8 to stdout or stderr, flushed at once, and selects Qt's offscreen platform
// through the environment.
void WriteOutput(OutputStream stream, const QString& text)
{
    std::FILE* file = stream == OutputStream::Out ? stdout : stderr;
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), file);
    std::fflush(file);
}

void UseWindowlessPlatform()
{
    // A variable set to nothing counts as unset.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace zomir
