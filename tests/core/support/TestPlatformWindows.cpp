// SPDX-License-Identifier: MIT
#include "support/TestPlatform.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <psapi.h>

#include <cstdlib>
#include <vector>

namespace zomir::test {

// Implements the platform helpers with the wide-character Windows calls. Names and values arrive
// as UTF-8, pass through Wide or PathOf to UTF-16, and come back through Utf8Of, so the ANSI code
// page plays no part. The functions keep no state of their own between calls.
const char* const kCacheFolderVariable = "LOCALAPPDATA";
const char* const kXlsxLibrary = "libxlsxwriter.dll";
const char* const kCryptoLibrary = "libcrypto";
const char* const kSystemLibrary = "kernel32.dll";
const char* const kSystemLibraryFunction = "GetTickCount";

namespace {

// Goes by way of a path because PathOf decodes UTF-8, whereas building a path from the std::string
// directly would use the ANSI code page.
std::wstring Wide(const std::string& text) { return PathOf(text).wstring(); }

} // namespace

std::optional<std::string> Environment(const std::string& name)
{
    const wchar_t* value = ::_wgetenv(Wide(name).c_str());
    return value != nullptr ? std::optional<std::string>(Utf8Of(std::filesystem::path(value))) : std::nullopt;
}

void SetEnvironment(const std::string& name, const std::optional<std::string>& value)
{
    // An empty value removes the variable.
    ::_wputenv_s(Wide(name).c_str(), value ? Wide(*value).c_str() : L"");
}

bool SetModificationTime(const std::filesystem::path& path, std::chrono::system_clock::time_point when)
{
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder, and
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself instead of its target.
    HANDLE file = ::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // 100 ns since 1601-01-01.
    const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count() / 100 +
                       116444736000000000LL;
    // FILETIME holds the 64-bit count as two 32-bit halves, the low one first.
    FILETIME time{static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(ticks >> 32)};
    // The two null pointers leave the creation and access times as they are.
    const bool set = ::SetFileTime(file, nullptr, nullptr, &time);
    ::CloseHandle(file);
    return set;
}

std::optional<std::string> SystemCp1251ToUtf8(char byte)
{
    wchar_t wide[4] = {};
    // With MB_ERR_INVALID_CHARS an invalid byte makes the call return 0, hence nullopt, instead of
    // yielding a substitute character.
    const int count = ::MultiByteToWideChar(1251, MB_ERR_INVALID_CHARS, &byte, 1, wide, 4);
    if (count <= 0)
        return std::nullopt;
    return Utf8Of(std::filesystem::path(std::wstring(wide, static_cast<std::size_t>(count))));
}

bool LibraryLoaded(const std::string& prefix)
{
    std::vector<HMODULE> modules(1024);
    DWORD needed = 0;
    if (!::EnumProcessModules(::GetCurrentProcess(), modules.data(), static_cast<DWORD>(modules.size() * sizeof(HMODULE)),
                              &needed))
        return false;
    // needed is in bytes and may exceed what the buffer holds, so the smaller count wins: with
    // 8-byte handles, 960 bytes leave 120 modules.
    modules.resize(std::min<std::size_t>(modules.size(), needed / sizeof(HMODULE)));
    for (HMODULE module : modules) {
        wchar_t name[MAX_PATH] = {};
        // A module whose name cannot be read is skipped and the search goes on.
        if (::GetModuleFileNameW(module, name, MAX_PATH) == 0)
            continue;
        // The comparison is case-sensitive and looks only at the file name, not its folder.
        if (Utf8Of(std::filesystem::path(name).filename()).rfind(prefix, 0) == 0)
            return true;
    }
    return false;
}

} // namespace zomir::test
