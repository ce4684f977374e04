// SPDX-License-Identifier: MIT
// The system seam on Windows (Win32, built with mingw-w64). File names are UTF-8 in the core
// and UTF-16 here, at the system's edge; error codes are the system's own (GetLastError).
#include "system/System.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <locale.h>
#include <knownfolders.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <random>
#include <thread>

namespace zomir::sys {

namespace {

// ---- texts at the system's edge -------------------------------------------------------

std::wstring Wide(std::string_view text)
{
    if (text.empty())
        return {};
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

std::string Narrow(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), size, nullptr,
                          nullptr);
    return narrow;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// A handle closed when it goes out of scope.
class Handle {
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { Close(); }
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE Get() const { return handle_; }
    void Close()
    {
        if (Valid())
            ::CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_;
};

std::string TrimmedMessage(std::wstring text)
{
    // "The system cannot find the file specified.\r\n" reads like the POSIX texts without the
    // line end and the full stop.
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
        text.pop_back();
    if (!text.empty() && text.back() == L'.')
        text.pop_back();
    return Narrow(text);
}

std::wstring SystemMessage(DWORD code, WORD language)
{
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
        language, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text;
    if (length != 0 && buffer != nullptr)
        text.assign(buffer, length);
    if (buffer != nullptr)
        ::LocalFree(buffer);
    return text;
}

// The Windows code for a C library errno, for a temporary file opener that reports its
// failure the C library's way.
ErrorCode FromErrno(int error)
{
    switch (error) {
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case EACCES:
    case EPERM:
        return ERROR_ACCESS_DENIED;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case ENOENT:
        return ERROR_PATH_NOT_FOUND;
    case ENOSPC:
        return ERROR_DISK_FULL;
    case EMFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    default:
        return ERROR_CANNOT_MAKE;
    }
}

} // namespace

// ---- errors ----------------------------------------------------------------------------

namespace {
// "The requested file operation failed because the storage quota was exceeded"
// (ERROR_DISK_QUOTA_EXCEEDED, missing from mingw-w64's headers).
constexpr ErrorCode kDiskQuotaExceeded = 1295;
} // namespace

ErrorKind KindOfError(ErrorCode code)
{
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_DEV_NOT_EXIST:
        return ErrorKind::NotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_NETWORK_ACCESS_DENIED:
        return ErrorKind::AccessDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case kDiskQuotaExceeded:
        return ErrorKind::DiskFull;
    case kNotRegularFile:
        return ErrorKind::NotRegularFile;
    case kFileTooLarge:
        return ErrorKind::TooLarge;
    default:
        return ErrorKind::Other;
    }
}

std::string ErrorText(ErrorCode code)
{
    const auto dword = static_cast<DWORD>(code);
    std::wstring text = SystemMessage(dword, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    if (text.empty())
        text = SystemMessage(dword, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT));
    std::string trimmed = TrimmedMessage(std::move(text));
    return trimmed.empty() ? "error " + std::to_string(code) : trimmed;
}

// ---- files -----------------------------------------------------------------------------

namespace {

// Opens an existing file or folder for its attributes only: any sharing, links followed.
HANDLE OpenForAttributes(const std::wstring& path)
{
    return ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

} // namespace

bool PathExists(const std::string& path)
{
    const std::wstring wide = Wide(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return true;
    // A link exists when what it names does.
    Handle target(OpenForAttributes(wide));
    return target.Valid();
}

ErrorCode ReadWholeFile(const std::string& path, std::string& bytes, std::uint64_t largest)
{
    bytes.clear();
    // A folder is refused with ERROR_ACCESS_DENIED, as Windows refuses to open one as a file.
    Handle file(::CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.Valid())
        return static_cast<ErrorCode>(::GetLastError());
    // A pipe, a console or another device may never end: refused before any read.
    if (::GetFileType(file.Get()) != FILE_TYPE_DISK)
        return kNotRegularFile;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.Get(), &size))
        return static_cast<ErrorCode>(::GetLastError());
    if (static_cast<std::uint64_t>(size.QuadPart) > largest)
        return kFileTooLarge;
    if (size.QuadPart > 0)
        bytes.reserve(static_cast<std::size_t>(size.QuadPart));
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr)) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF)
                break;
            bytes.clear();
            return static_cast<ErrorCode>(error);
        }
        if (got == 0)
            break;
        // A file that grows while it is read stops at the bound all the same.
        if (got > largest - bytes.size()) {
            bytes.clear();
            return kFileTooLarge;
        }
        bytes.append(buffer, got);
    }
    return 0;
}

bool SameFile(const std::string& first, const std::string& second)
{
    Handle a(OpenForAttributes(Wide(first)));
    Handle b(OpenForAttributes(Wide(second)));
    BY_HANDLE_FILE_INFORMATION ia{};
    BY_HANDLE_FILE_INFORMATION ib{};
    return a.Valid() && b.Valid() && ::GetFileInformationByHandle(a.Get(), &ia) &&
           ::GetFileInformationByHandle(b.Get(), &ib) && ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
           ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

namespace {

// The folder of a file name, with the separator that the name uses; "." for a bare name.
std::string ParentFolder(const std::string& fileName)
{
    const std::size_t slash = fileName.find_last_of("/\\");
    if (slash == std::string::npos)
        return fileName.size() >= 2 && fileName[1] == ':' ? fileName.substr(0, 2) : ".";
    // Keep the root's separator: "C:\", "\".
    if (slash == 0 || (slash == 2 && fileName[1] == ':'))
        return fileName.substr(0, slash + 1);
    return fileName.substr(0, slash);
}

std::string JoinName(const std::string& folder, const std::string& name)
{
    if (folder.empty() || IsSeparator(folder.back()) || (folder.size() == 2 && folder[1] == ':'))
        return folder + name;
    return folder + (folder.find('\\') != std::string::npos ? "\\" : "/") + name;
}

std::string RandomLetters(int count)
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937_64 random(std::random_device{}() ^
                                  static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::string letters;
    for (int i = 0; i < count; ++i)
        letters += kLetters[random() % (sizeof kLetters - 1)];
    return letters;
}

// Writes all the bytes; 0 or the error code (ERROR_DISK_FULL when the system takes no more).
ErrorCode WriteAll(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr))
            return static_cast<ErrorCode>(::GetLastError());
        if (written == 0)
            return ERROR_DISK_FULL;
        bytes.remove_prefix(written);
    }
    return 0;
}

// Writes a device (NUL, a console) as it is: there is nothing to keep and nothing to reserve.
ErrorCode WriteDevice(const std::wstring& fileName, std::string_view bytes)
{
    Handle file(::CreateFileW(fileName.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid())
        return static_cast<ErrorCode>(::GetLastError());
    return WriteAll(file.Get(), bytes);
}

// Moves the file's end to `size` (longer: allocated, not sparse); 0 or the error code.
ErrorCode SetLength(HANDLE file, std::uint64_t size)
{
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(size);
    if (!::SetFilePointerEx(file, position, nullptr, FILE_BEGIN) || !::SetEndOfFile(file))
        return static_cast<ErrorCode>(::GetLastError());
    return 0;
}

bool Rewind(HANDLE file)
{
    LARGE_INTEGER start{};
    return ::SetFilePointerEx(file, start, nullptr, FILE_BEGIN) != 0;
}

// Writes the target itself, where the folder takes no new file. The file keeps its attributes
// and security, and its old bytes survive a failure: a longer content's length is reserved
// first (SetEndOfFile allocates it: a full disk refuses the save there and the old length comes
// back), the old bytes are kept aside, and a failed write puts back what it overwrote and the
// old length. A file that cannot be read is written only once its new length is reserved.
ErrorCode WriteInPlace(const std::wstring& fileName, std::string_view bytes)
{
    bool readable = true;
    HANDLE opened = ::CreateFileW(fileName.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_ACCESS_DENIED) {
        readable = false;
        opened = ::CreateFileW(fileName.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    Handle file(opened);
    if (!file.Valid())
        return static_cast<ErrorCode>(::GetLastError());
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.Get(), &size))
        return static_cast<ErrorCode>(::GetLastError());
    const auto oldSize = static_cast<std::uint64_t>(size.QuadPart);
    std::string old;
    if (readable) {
        old.resize(static_cast<std::size_t>(oldSize));
        std::size_t got = 0;
        while (got < old.size()) {
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(old.size() - got, 1u << 30));
            DWORD done = 0;
            if (!::ReadFile(file.Get(), old.data() + got, chunk, &done, nullptr))
                return static_cast<ErrorCode>(::GetLastError());
            if (done == 0)
                break;
            got += done;
        }
        old.resize(got);
    }
    if (bytes.size() > oldSize || !readable) {
        if (const ErrorCode error = SetLength(file.Get(), std::max<std::uint64_t>(bytes.size(), oldSize)); error != 0) {
            (void)SetLength(file.Get(), oldSize);
            return error;
        }
    }
    ErrorCode error = Rewind(file.Get()) ? 0 : static_cast<ErrorCode>(::GetLastError());
    std::size_t written = 0;
    while (error == 0 && written < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 30));
        DWORD done = 0;
        if (!::WriteFile(file.Get(), bytes.data() + written, chunk, &done, nullptr))
            error = static_cast<ErrorCode>(::GetLastError());
        else if (done == 0)
            error = ERROR_DISK_FULL;
        written += done;
    }
    if (error == 0 && bytes.size() < oldSize)
        error = SetLength(file.Get(), bytes.size());
    if (error == 0 && !::FlushFileBuffers(file.Get()))
        error = static_cast<ErrorCode>(::GetLastError());
    if (error != 0 && readable && Rewind(file.Get())) {
        // Back to the old content: the bytes overwritten and the old length, which fit in the
        // space the old file had.
        (void)WriteAll(file.Get(), std::string_view(old).substr(0, std::min(written, old.size())));
        (void)SetLength(file.Get(), oldSize);
        (void)::FlushFileBuffers(file.Get());
    }
    return error;
}

// The attributes of a replaced file that its new content keeps.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The folder refuses a new file or the rename (no right to add a file to it), although an
// existing file in it may still be writable. A write-protected medium refuses the file as
// well and is not among them.
bool FolderRefusesNewFile(ErrorCode error) { return error == ERROR_ACCESS_DENIED; }

// The system's own exclusive creation of a new file, as a C library descriptor; -1 and the
// error code when it fails.
int OpenNewFile(const std::wstring& path, ErrorCode& error)
{
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = static_cast<ErrorCode>(::GetLastError());
        return -1;
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY | _O_WRONLY);
    if (fd < 0) {
        error = ERROR_TOO_MANY_OPEN_FILES;
        ::CloseHandle(file);
        return -1;
    }
    return fd;
}

// Creates a new file beside the target: a descriptor, or -1 and the error code.
int CreateTemporary(const std::string& target, const TemporaryFileOpener& open, std::string& tempName,
                    ErrorCode& error)
{
    const std::string folder = ParentFolder(target);
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        tempName = JoinName(folder, ".zomir-" + RandomLetters(6));
        int fd = -1;
        if (open) {
            errno = 0;
            fd = open(tempName);
            error = fd < 0 ? FromErrno(errno) : 0;
        } else {
            fd = OpenNewFile(Wide(tempName), error);
        }
        if (fd >= 0 || (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS))
            return fd;
    }
    error = ERROR_FILE_EXISTS;
    return -1;
}

// Writes, flushes and closes the temporary file's descriptor; 0 or the first error code.
ErrorCode WriteTemporary(int fd, std::string_view bytes)
{
    const auto file = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    ErrorCode error = file == INVALID_HANDLE_VALUE ? ERROR_INVALID_HANDLE : WriteAll(file, bytes);
    if (error == 0 && !::FlushFileBuffers(file))
        error = static_cast<ErrorCode>(::GetLastError());
    if (::_close(fd) != 0 && error == 0)
        error = FromErrno(errno);
    return error;
}

// Puts the complete temporary file in the target's place: ReplaceFileW over an existing
// target keeps the target's attributes, security and creation time; a new target, or a file
// system that cannot replace, takes a plain rename.
ErrorCode MoveIntoPlace(const std::wstring& temp, const std::wstring& target, bool exists)
{
    if (exists) {
        if (::ReplaceFileW(target.c_str(), temp.c_str(), nullptr,
                           REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr))
            return 0;
        const DWORD error = ::GetLastError();
        // Refused (rights, sharing, a lock): the target and the temporary file are as they were.
        if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
            error == ERROR_UNABLE_TO_REMOVE_REPLACED)
            return static_cast<ErrorCode>(error);
        // Any other failure (ERROR_UNABLE_TO_MOVE_REPLACEMENT leaves no file under the target's
        // name, or the file system cannot replace): the complete temporary file is renamed.
        if (::GetFileAttributesW(temp.c_str()) == INVALID_FILE_ATTRIBUTES)
            return static_cast<ErrorCode>(error);
    }
    if (!::MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return static_cast<ErrorCode>(::GetLastError());
    return 0;
}

// The name of the file that a link names (the final path without the "\\?\" that the system
// adds where it is not needed), or the name itself.
std::string FinalName(HANDLE file, const std::string& name)
{
    wchar_t buffer[MAX_PATH * 4];
    const DWORD length = ::GetFinalPathNameByHandleW(file, buffer, static_cast<DWORD>(std::size(buffer)),
                                                     FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0 || length >= std::size(buffer))
        return name;
    std::wstring final(buffer, length);
    if (final.rfind(L"\\\\?\\UNC\\", 0) == 0)
        final = L"\\\\" + final.substr(8);
    else if (final.rfind(L"\\\\?\\", 0) == 0 && final.size() < MAX_PATH + 4)
        final = final.substr(4);
    return Narrow(final);
}

} // namespace

ErrorCode SaveWholeFile(const std::string& path, std::string_view bytes, const TemporaryFileOpener& openTemporary)
{
    std::string target = path;
    std::wstring wideTarget = Wide(target);
    const DWORD attributes = ::GetFileAttributesW(wideTarget.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    // A folder is refused as Windows refuses to open one for writing.
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return ERROR_ACCESS_DENIED;
    // An existing target must be writable: a read-only file, or one that another program
    // holds without sharing, is refused before anything is made.
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return ERROR_ACCESS_DENIED;
    if (exists) {
        Handle file(::CreateFileW(wideTarget.c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.Valid())
            return static_cast<ErrorCode>(::GetLastError());
        if (::GetFileType(file.Get()) != FILE_TYPE_DISK) {
            // A device such as NUL: there is nothing to keep, and replacing it makes no sense.
            file.Close();
            return WriteDevice(wideTarget, bytes);
        }
        // A link is followed to the file it names.
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            target = FinalName(file.Get(), target);
            wideTarget = Wide(target);
        }
    }
    std::string tempName;
    ErrorCode error = 0;
    const int fd = CreateTemporary(target, openTemporary, tempName, error);
    if (fd < 0) {
        // The folder takes no new file, but the file itself may be written: do it in place.
        if (exists && FolderRefusesNewFile(error))
            return WriteInPlace(wideTarget, bytes);
        return error;
    }
    const std::wstring wideTemp = Wide(tempName);
    error = WriteTemporary(fd, bytes);
    // The replaced file's own attributes (hidden, system, archive) go to the new one, whether
    // it replaces or is renamed.
    if (error == 0 && exists)
        ::SetFileAttributesW(wideTemp.c_str(), (attributes & kKeptAttributes) != 0 ? attributes & kKeptAttributes
                                                                                    : FILE_ATTRIBUTE_NORMAL);
    if (error == 0)
        error = MoveIntoPlace(wideTemp, wideTarget, exists);
    if (error != 0) {
        ::DeleteFileW(wideTemp.c_str());
        if (exists && FolderRefusesNewFile(error))
            return WriteInPlace(wideTarget, bytes);
        return error;
    }
    return 0;
}

ErrorCode RenameFile(const std::string& from, const std::string& to)
{
    if (!::MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return static_cast<ErrorCode>(::GetLastError());
    return 0;
}

namespace {

// The text in the ANSI code page, when every letter has its own form there.
std::optional<std::string> InAnsiCodePage(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    BOOL lossy = FALSE;
    const int size = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, &lossy);
    if (size <= 0 || lossy)
        return std::nullopt;
    std::string narrow(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()), narrow.data(), size,
                          nullptr, &lossy);
    return lossy ? std::nullopt : std::optional<std::string>(narrow);
}

} // namespace

std::string NarrowFolderName(const std::string& folder)
{
    const std::wstring wide = Wide(folder);
    if (const auto narrow = InAnsiCodePage(wide))
        return *narrow;
    wchar_t buffer[MAX_PATH * 4];
    const DWORD length = ::GetShortPathNameW(wide.c_str(), buffer, static_cast<DWORD>(std::size(buffer)));
    if (length == 0 || length >= std::size(buffer))
        return {};
    return InAnsiCodePage(std::wstring(buffer, length)).value_or(std::string());
}

// ---- folders ---------------------------------------------------------------------------

namespace {

bool IsAbsolute(const std::string& path)
{
    return (path.size() >= 3 && path[1] == ':' && IsSeparator(path[2])) ||
           (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]));
}

std::string WithoutTrailingSeparators(std::string path)
{
    while (path.size() > 1 && IsSeparator(path.back()) && !(path.size() == 3 && path[1] == ':'))
        path.pop_back();
    return path;
}

std::string Environment(const wchar_t* name)
{
    const wchar_t* value = ::_wgetenv(name);
    return value != nullptr ? Narrow(value) : std::string();
}

std::chrono::system_clock::time_point TimeOf(const FILETIME& time)
{
    // FILETIME counts 100 ns since 1601-01-01; the system clock, since 1970-01-01.
    constexpr std::int64_t kFrom1601To1970 = 116444736000000000LL;
    const std::int64_t ticks =
        (static_cast<std::int64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime) - kFrom1601To1970;
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::nanoseconds(ticks * 100)));
}

bool IsDotName(const wchar_t* name)
{
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

// The entries directly in a folder, as the folder lists them (a link's own attributes and
// times, never its target's).
std::vector<WIN32_FIND_DATAW> Entries(const std::wstring& folder)
{
    std::vector<WIN32_FIND_DATAW> entries;
    WIN32_FIND_DATAW data{};
    const HANDLE find =
        ::FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE)
        return entries;
    do {
        if (!IsDotName(data.cFileName))
            entries.push_back(data);
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    return entries;
}

bool IsRealFolder(const WIN32_FIND_DATAW& entry)
{
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

// Holds a folder that is not a link: it cannot be renamed or replaced by a link while the
// handle is open. Invalid when the name is a link or no folder.
HANDLE HoldFolder(const std::wstring& path)
{
    HANDLE folder = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (folder == INVALID_HANDLE_VALUE)
        return folder;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(folder, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        ::CloseHandle(folder);
        return INVALID_HANDLE_VALUE;
    }
    return folder;
}

// Whether two open handles name the same file (same volume, same file index).
bool SameFile(HANDLE a, HANDLE b)
{
    BY_HANDLE_FILE_INFORMATION x{};
    BY_HANDLE_FILE_INFORMATION y{};
    return ::GetFileInformationByHandle(a, &x) && ::GetFileInformationByHandle(b, &y) &&
           x.dwVolumeSerialNumber == y.dwVolumeSerialNumber && x.nFileIndexHigh == y.nFileIndexHigh &&
           x.nFileIndexLow == y.nFileIndexLow;
}

// Whether the subfolder and every entry directly in it are older than the limit, and none of
// them is spared.
bool IsOld(const std::wstring& folder, const WIN32_FIND_DATAW& self, std::chrono::system_clock::time_point olderThan,
           const std::function<bool(std::string_view)>& spares)
{
    if (TimeOf(self.ftLastWriteTime) >= olderThan)
        return false;
    for (const WIN32_FIND_DATAW& entry : Entries(folder)) {
        if (spares && spares(Narrow(entry.cFileName)))
            return false;
        if (TimeOf(entry.ftLastWriteTime) >= olderThan)
            return false;
    }
    return true;
}

void RemoveFile(const std::wstring& path, DWORD attributes)
{
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
        ::SetFileAttributesW(path.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    ::DeleteFileW(path.c_str());
}

// Removes everything in the folder: links (to files or folders) and files are removed
// themselves, subfolders emptied the same way and removed.
void RemoveContents(const std::wstring& folder, int depth)
{
    for (const WIN32_FIND_DATAW& entry : Entries(folder)) {
        const std::wstring path = folder + L"\\" + entry.cFileName;
        if (IsRealFolder(entry)) {
            if (depth >= 16)
                continue;
            Handle held(HoldFolder(path));
            if (!held.Valid())
                continue;
            RemoveContents(path, depth + 1);
            held.Close();
            ::RemoveDirectoryW(path.c_str());
        } else if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            ::RemoveDirectoryW(path.c_str());  // a link to a folder: only the link goes
        } else {
            RemoveFile(path, entry.dwFileAttributes);
        }
    }
}

} // namespace

std::string UserCacheFolder()
{
    // %LOCALAPPDATA% when it is an absolute path, else the system's known folder for it.
    if (const std::string local = Environment(L"LOCALAPPDATA"); IsAbsolute(local))
        return WithoutTrailingSeparators(local);
    wchar_t* known = nullptr;
    std::string folder;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DONT_VERIFY, nullptr, &known)) &&
        known != nullptr)
        folder = WithoutTrailingSeparators(Narrow(known));
    ::CoTaskMemFree(known);
    return folder;
}

FolderError MakePrivateFolder(const std::string& path)
{
    const std::wstring wide = Wide(path);
    if (!::CreateDirectoryW(wide.c_str(), nullptr)) {
        DWORD error = ::GetLastError();
        const std::size_t slash = path.find_last_of("/\\");
        const bool hasParent = slash != std::string::npos && slash > 0 && !(slash == 2 && path[1] == ':');
        if (error == ERROR_PATH_NOT_FOUND && hasParent) {
            if (FolderError parent = MakePrivateFolder(path.substr(0, slash)); parent.code != 0)
                return parent;
            error = ::CreateDirectoryW(wide.c_str(), nullptr) ? 0 : ::GetLastError();
        }
        if (error != 0 && error != ERROR_ALREADY_EXISTS)
            return {static_cast<ErrorCode>(error), path};
    }
    // A link to a folder counts as the folder (its attributes carry the folder's flag).
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return {static_cast<ErrorCode>(::GetLastError()), path};
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return {ERROR_ALREADY_EXISTS, path};
    return {};
}

std::string MakeUniquePrivateFolder(const std::string& parent, ErrorCode& error)
{
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string folder = parent + "/" + RandomLetters(6);
        if (::CreateDirectoryW(Wide(folder).c_str(), nullptr)) {
            error = 0;
            return folder;
        }
        error = static_cast<ErrorCode>(::GetLastError());
        if (error != ERROR_ALREADY_EXISTS)
            return {};
    }
    return {};
}

void RemoveOldSubfolders(const std::string& folder, std::chrono::system_clock::time_point olderThan,
                         const std::string& keep, const std::function<bool(std::string_view entryName)>& spares)
{
    const std::wstring wideFolder = Wide(folder);
    Handle kept(keep.empty() ? INVALID_HANDLE_VALUE : OpenForAttributes(Wide(keep)));
    for (const WIN32_FIND_DATAW& entry : Entries(wideFolder)) {
        if (!IsRealFolder(entry))
            continue;  // a link, a plain file
        const std::wstring path = wideFolder + L"\\" + entry.cFileName;
        Handle held(HoldFolder(path));
        if (!held.Valid())
            continue;  // replaced by a link, or gone meanwhile
        if (kept.Valid() && SameFile(held.Get(), kept.Get()))
            continue;
        if (!IsOld(path, entry, olderThan, spares))
            continue;
        RemoveContents(path, 0);
        held.Close();
        ::RemoveDirectoryW(path.c_str());
    }
}

// ---- programs --------------------------------------------------------------------------

namespace {

// The full name of a program found as CreateProcess would find it (the program's folder, the
// current folder, the system folders, then %PATH%; ".exe" added when the name has no
// extension); empty when there is none.
std::wstring FindProgram(const std::string& program)
{
    const std::wstring name = Wide(program);
    wchar_t buffer[MAX_PATH * 4];
    const DWORD length =
        ::SearchPathW(nullptr, name.c_str(), L".exe", static_cast<DWORD>(std::size(buffer)), buffer, nullptr);
    if (length == 0 || length >= std::size(buffer))
        return {};
    const DWORD attributes = ::GetFileAttributesW(buffer);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return {};
    return std::wstring(buffer, length);
}

// One argument quoted by the rules that the C runtime's command line parser undoes.
void AppendQuoted(std::wstring& line, const std::wstring& argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    for (std::size_t i = 0;; ++i) {
        std::size_t backslashes = 0;
        while (i < argument.size() && argument[i] == L'\\') {
            ++i;
            ++backslashes;
        }
        if (i == argument.size()) {
            line.append(backslashes * 2, L'\\');
            break;
        }
        if (argument[i] == L'"') {
            line.append(backslashes * 2 + 1, L'\\');
            line += L'"';
        } else {
            line.append(backslashes, L'\\');
            line += argument[i];
        }
    }
    line += L'"';
}

std::wstring CommandLine(const std::vector<std::string>& command)
{
    std::wstring line;
    for (const std::string& argument : command) {
        if (!line.empty())
            line += L' ';
        AppendQuoted(line, Wide(argument));
    }
    return line;
}

struct Started {
    ErrorCode error = 0;
    HANDLE process = nullptr;
};

// Starts the program, no shell, with the given standard handles (all three or none); the
// handles passed are inherited, nothing else is.
Started Start(const std::vector<std::string>& command, HANDLE input, HANDLE output, HANDLE errors)
{
    if (command.empty())
        return {ERROR_FILE_NOT_FOUND, nullptr};
    const std::wstring program = FindProgram(command[0]);
    if (program.empty())
        return {ERROR_FILE_NOT_FOUND, nullptr};
    std::wstring line = CommandLine(command);
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    HANDLE inherited[3] = {input, output, errors};
    std::vector<char> attributeBuffer;
    const bool redirect = input != nullptr;
    DWORD flags = 0;
    if (redirect) {
        SIZE_T size = 0;
        ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        attributeBuffer.resize(size);
        startup.lpAttributeList = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributeBuffer.data());
        if (!::InitializeProcThreadAttributeList(startup.lpAttributeList, 1, 0, &size))
            return {static_cast<ErrorCode>(::GetLastError()), nullptr};
        const std::size_t count = output == errors ? 2 : 3;
        ::UpdateProcThreadAttribute(startup.lpAttributeList, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                    count * sizeof(HANDLE), nullptr, nullptr);
        startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
        startup.StartupInfo.hStdInput = input;
        startup.StartupInfo.hStdOutput = output;
        startup.StartupInfo.hStdError = errors;
        flags = EXTENDED_STARTUPINFO_PRESENT | CREATE_NO_WINDOW;
    }
    PROCESS_INFORMATION info{};
    const BOOL started = ::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, redirect ? TRUE : FALSE,
                                          flags | CREATE_UNICODE_ENVIRONMENT, nullptr, nullptr,
                                          &startup.StartupInfo, &info);
    const DWORD error = started ? 0 : ::GetLastError();
    if (redirect)
        ::DeleteProcThreadAttributeList(startup.lpAttributeList);
    if (!started)
        return {static_cast<ErrorCode>(error), nullptr};
    ::CloseHandle(info.hThread);
    return {0, info.hProcess};
}

HANDLE OpenNullDevice(DWORD access)
{
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return ::CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0, nullptr);
}

} // namespace

bool ProgramOnPath(const std::string& program) { return !FindProgram(program).empty(); }

std::optional<std::string> ProgramOutput(const std::vector<std::string>& command)
{
    if (command.empty())
        return std::nullopt;
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inheritable, 0))
        return std::nullopt;
    Handle reader(readEnd);
    Handle writer(writeEnd);
    ::SetHandleInformation(reader.Get(), HANDLE_FLAG_INHERIT, 0);
    Handle input(OpenNullDevice(GENERIC_READ));
    Handle errors(OpenNullDevice(GENERIC_WRITE));
    if (!input.Valid() || !errors.Valid())
        return std::nullopt;
    const Started started = Start(command, input.Get(), writer.Get(), errors.Get());
    writer.Close();
    input.Close();
    errors.Close();
    if (started.process == nullptr)
        return std::nullopt;
    Handle process(started.process);
    std::string output;
    char buffer[4096];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(reader.Get(), buffer, sizeof buffer, &got, nullptr) || got == 0)
            break;
        output.append(buffer, got);
    }
    ::WaitForSingleObject(process.Get(), INFINITE);
    DWORD exitCode = 1;
    if (!::GetExitCodeProcess(process.Get(), &exitCode) || exitCode != 0)
        return std::nullopt;
    return output;
}

// Windows ends programs without signals.
std::string SignalText(int) { return {}; }

ProgramRunner::~ProgramRunner()
{
    // Closing a handle leaves its program running.
    for (const std::int64_t process : running_)
        ::CloseHandle(reinterpret_cast<HANDLE>(static_cast<intptr_t>(process)));
}

void ProgramRunner::CollectEnded()
{
    std::erase_if(running_, [](std::int64_t process) {
        const auto handle = reinterpret_cast<HANDLE>(static_cast<intptr_t>(process));
        if (::WaitForSingleObject(handle, 0) == WAIT_TIMEOUT)
            return false;
        ::CloseHandle(handle);
        return true;
    });
}

ProgramEnd ProgramRunner::Run(const std::vector<std::string>& command, std::chrono::milliseconds wait)
{
    CollectEnded();
    const Started started = Start(command, nullptr, nullptr, nullptr);
    if (started.process == nullptr)
        return {ProgramEnd::Kind::NotStarted, started.error};
    const auto millis = static_cast<DWORD>(std::clamp<long long>(wait.count(), 0, INFINITE - 1));
    switch (::WaitForSingleObject(started.process, millis)) {
    case WAIT_OBJECT_0: {
        DWORD exitCode = 0;
        const bool known = ::GetExitCodeProcess(started.process, &exitCode);
        ::CloseHandle(started.process);
        if (!known)
            return {ProgramEnd::Kind::Unknown, 0};
        return {ProgramEnd::Kind::Exited, static_cast<int>(exitCode)};
    }
    case WAIT_TIMEOUT:
        running_.push_back(static_cast<std::int64_t>(reinterpret_cast<intptr_t>(started.process)));
        return {ProgramEnd::Kind::Running, 0};
    default:
        ::CloseHandle(started.process);
        return {ProgramEnd::Kind::Unknown, 0};
    }
}

// ---- documents -------------------------------------------------------------------------

namespace {

// COM for the calling thread while the object lives, as the shell's calls ask; a thread
// that already has it keeps it as it was.
class ComForThread {
public:
    ComForThread() : result_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ComForThread(const ComForThread&) = delete;
    ComForThread& operator=(const ComForThread&) = delete;
    ~ComForThread()
    {
        if (SUCCEEDED(result_))
            ::CoUninitialize();
    }

private:
    HRESULT result_;
};

std::wstring WithBackslashes(std::wstring path)
{
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

} // namespace

std::string DocumentLauncher::Open(const std::string& path)
{
    ComForThread com;
    const std::wstring file = WithBackslashes(Wide(path));
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = file.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (::ShellExecuteExW(&info))
        return {};
    return ErrorText(static_cast<ErrorCode>(::GetLastError()));
}

bool DesktopOpensType(const std::string& extension, const std::string&)
{
    ComForThread com;
    DWORD length = 0;
    const HRESULT result = ::AssocQueryStringW(ASSOCF_INIT_IGNOREUNKNOWN, ASSOCSTR_COMMAND, Wide(extension).c_str(),
                                               L"open", nullptr, &length);
    // S_FALSE: the length of the command, which is there.
    return (result == S_OK || result == S_FALSE) && length > 1;
}

// ---- numbers written by the C library --------------------------------------------------

ClassicNumbers::ClassicNumbers()
{
    // The program never sets the C runtime's locale, so it is "C" already; should anything
    // have set it, this thread alone goes back to "C" numbers for the duration.
    threadMode_ = ::_configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
    const char* numeric = ::setlocale(LC_NUMERIC, nullptr);
    numeric_ = numeric != nullptr ? numeric : "C";
    if (numeric_ != "C")
        ::setlocale(LC_NUMERIC, "C");
}

ClassicNumbers::~ClassicNumbers()
{
    if (numeric_ != "C")
        ::setlocale(LC_NUMERIC, numeric_.c_str());
    if (threadMode_ == _DISABLE_PER_THREAD_LOCALE)
        ::_configthreadlocale(_DISABLE_PER_THREAD_LOCALE);
}

// ---- shared libraries ------------------------------------------------------------------

void* OpenSharedLibrary(const std::string& fileName, std::string& error)
{
    // The program's folder and the system's folders, not the current folder; no box about a
    // missing library.
    DWORD oldMode = 0;
    ::SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &oldMode);
    HMODULE library = ::LoadLibraryExW(Wide(fileName).c_str(), nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    const DWORD code = library == nullptr ? ::GetLastError() : 0;
    ::SetThreadErrorMode(oldMode, nullptr);
    if (library == nullptr)
        error = fileName + ": " + ErrorText(static_cast<ErrorCode>(code));
    return reinterpret_cast<void*>(library);
}

void* FindSymbol(void* library, const char* name)
{
    const FARPROC symbol = ::GetProcAddress(static_cast<HMODULE>(library), name);
    return reinterpret_cast<void*>(reinterpret_cast<intptr_t>(symbol));
}

void CloseSharedLibrary(void* library) { ::FreeLibrary(static_cast<HMODULE>(library)); }

} // namespace zomir::sys
