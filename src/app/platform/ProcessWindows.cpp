// SPDX-License-Identifier: MIT
#include "platform/Process.h"

#include <windows.h>

namespace zomir {

namespace {

// Whether the handle leads anywhere: a console, a pipe or a file (not a console's handle
// left over from a parent whose console the process is not attached to).
bool Usable(HANDLE handle)
{
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// The stream's handle: the one the process was given (a pipe, a file, a console), else the
// console of the parent process, attached once. Null when there is none (started from
// Explorer).
HANDLE StreamHandle(OutputStream stream)
{
    const DWORD which = stream == OutputStream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
    HANDLE handle = GetStdHandle(which);
    if (Usable(handle))
        return handle;
    static const bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
    if (!attached)
        return nullptr;
    handle = GetStdHandle(which);
    if (Usable(handle))
        return handle;
    // Attached, but the standard handles were left as they were: the console's own output.
    static const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE)
        return nullptr;
    SetStdHandle(which, console);
    return console;
}

} // namespace

void WriteOutput(OutputStream stream, const QString& text)
{
    HANDLE handle = StreamHandle(stream);
    if (handle == nullptr || text.isEmpty())
        return;
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        // A console shows UTF-16 whatever its code page.
        const std::wstring wide = text.toStdWString();
        DWORD written = 0;
        WriteConsoleW(handle, wide.data(), DWORD(wide.size()), &written, nullptr);
        return;
    }
    // A pipe or a file gets UTF-8, as on the other systems.
    const QByteArray bytes = text.toUtf8();
    DWORD written = 0;
    WriteFile(handle, bytes.constData(), DWORD(bytes.size()), &written, nullptr);
}

void UseWindowlessPlatform()
{
    // Windows' own platform draws into no window until one is shown.
}

} // namespace zomir
