// SPDX-License-Identifier: MIT
// What the core needs from the operating system, in the program's own terms: whole files,
// private folders and their pruning, programs started and waited for, shared libraries,
// documents opened with the desktop's program, and the texts of system errors. Everything
// else in the core reaches the system only through here; each platform implements this header
// in one file (SystemPosix.cpp, SystemWindows.cpp). Names of files and folders are UTF-8 on
// every platform (Windows takes them as UTF-16 at its edge) and may use "/" between folders
// on Windows too. No call here raises an exception: failures come back as error codes, and
// the callers turn them into their own errors.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zomir::sys {

// ---- errors ----------------------------------------------------------------------------

// A system error code (errno on POSIX, GetLastError's code on Windows); 0 is no error.
using ErrorCode = int;

// What a failed file operation means to the user.
enum class ErrorKind { NotFound, AccessDenied, DiskFull, NotRegularFile, TooLarge, Other };

// Codes of the seam's own, beyond any the system gives (errno and GetLastError are never
// negative): a name that is not a regular file (a pipe, a device, a socket), and a file
// larger than the reader's bound.
constexpr ErrorCode kNotRegularFile = -1;
constexpr ErrorCode kFileTooLarge = -2;

// NotFound: no such file or folder (Windows: also no such drive or network path);
// AccessDenied: permission denied, operation not permitted, read-only file system (Windows:
// also write-protected, a sharing or lock violation); DiskFull: no space left, quota
// exceeded; NotRegularFile: kNotRegularFile; TooLarge: kFileTooLarge; anything else Other.
ErrorKind KindOfError(ErrorCode code);

// The system's description of the code in English, whatever the user's language
// ("No such file or directory"; on Windows FormatMessage's English text, else its neutral
// one, without the full stop and line end); "error <code>" when the system has none.
std::string ErrorText(ErrorCode code);

// ---- files -----------------------------------------------------------------------------

// Whether anything (a file, a folder, a device) exists under the name; links are followed.
bool PathExists(const std::string& path);

// Reads a whole regular file into `bytes`; 0, or the error code of the failed open or read (a
// folder: EISDIR on POSIX, ERROR_ACCESS_DENIED on Windows). Anything else that is not a regular
// file (a named pipe, a device, a socket) is kNotRegularFile at once: it is opened without
// waiting for a writer (POSIX: O_NONBLOCK) and never read, since it may never end. A file of
// more than `largest` bytes is kFileTooLarge, seen from its size before any byte is read (and
// from the bytes themselves should it grow meanwhile).
ErrorCode ReadWholeFile(const std::string& path, std::string& bytes,
                        std::uint64_t largest = UINT64_MAX);

// Whether two names name one existing file, whatever their spelling: links followed, the same
// device and inode on POSIX, the same volume serial number and file index on Windows. A name
// that names nothing is nobody's file: false.
bool SameFile(const std::string& first, const std::string& second);

// Opens a new file by its full name for a save's temporary copy: a descriptor of the C
// library, or -1 with errno set (on Windows the errno becomes the nearest Windows code:
// EACCES ERROR_ACCESS_DENIED, ENOSPC ERROR_DISK_FULL …). Empty: the system's own exclusive
// creation of a new file that gets the user's default permissions (open(2) with O_CREAT |
// O_EXCL, mode 0666 less the umask, on POSIX; CreateFileW with CREATE_NEW and the folder's
// inherited security on Windows).
using TemporaryFileOpener = std::function<int(const std::string& path)>;

// Saves a whole file safely; 0, or the error code of the step that failed.
// - A temporary file with a short name of its own (".zomir-" and six letters or digits) is
//   made in the target's folder, written, flushed to the disk and renamed over the target
//   only when complete; a failure removes it and leaves an existing target as it was. A
//   replaced file keeps its permissions (Windows: ReplaceFileW keeps its security and
//   creation time, and its hidden, system and archive attributes stay); a link is followed
//   to the file it names.
// - An existing target must be writable (its own error code otherwise; Windows: a read-only
//   file is ERROR_ACCESS_DENIED, one another program holds without sharing
//   ERROR_SHARING_VIOLATION); a folder is refused (EISDIR; Windows: ERROR_ACCESS_DENIED, as
//   Windows refuses to open one) and a target that is not a regular file (a device) is
//   written in place.
// - When the folder takes no new file or refuses the rename (EACCES, EPERM; Windows:
//   ERROR_ACCESS_DENIED) but the target exists, the target is written in place and flushed:
//   it keeps its permissions. Its old bytes survive a failure: the space of a longer content
//   is reserved before any byte is written (a full disk refuses the save there, the file
//   untouched), and a write that still fails puts back the old bytes it overwrote and the old
//   length. A file that cannot be read for its old bytes is written in place only once its
//   new length is reserved.
ErrorCode SaveWholeFile(const std::string& path, std::string_view bytes, const TemporaryFileOpener& openTemporary);

// Renames a file, replacing the file that has the new name if there is one; 0 or the error
// code. (rename(2) on POSIX, MoveFileExW on Windows.)
ErrorCode RenameFile(const std::string& from, const std::string& to);

// The name of an existing folder as the narrow file functions of the C library take it
// (fopen, for a library that opens files itself): the name itself on POSIX; on Windows, whose
// narrow names are in the ANSI code page, the name in that code page, or the folder's short
// name when a letter has no form there. Empty when there is none.
std::string NarrowFolderName(const std::string& folder);

// ---- folders ---------------------------------------------------------------------------

// The per-user cache folder without a trailing slash. POSIX: $XDG_CACHE_HOME when it is an
// absolute path, otherwise the home folder's ".cache" ($HOME when absolute, else the user
// database's). Windows: %LOCALAPPDATA% when it is an absolute path, otherwise the system's
// known folder for local application data. Empty when the folder is unknown. Nothing is made.
std::string UserCacheFolder();

// A failed folder operation: the error code and the folder it concerns.
struct FolderError {
    ErrorCode code = 0;
    std::string path;
};

// Makes the folder and the missing folders above it, each private to the user (mode 0700 on
// POSIX; on Windows the folder's inherited security, the user's profile being private
// already); an existing folder, or a link to one, counts as made. `code` is 0 when the folder
// is there. ENOTDIR (Windows: ERROR_ALREADY_EXISTS) when the name is taken by something else.
FolderError MakePrivateFolder(const std::string& path);

// Makes a new private folder (as MakePrivateFolder) with a unique name of six letters or
// digits in `parent`, joined with "/"; its path, or the error code in `error`.
std::string MakeUniquePrivateFolder(const std::string& parent, ErrorCode& error);

// Removes from `folder` every subfolder that, like every entry directly in it, was last
// modified (its own modification time, links not followed) before `olderThan`, except the
// folder `keep` (the same folder, whatever the path it is named by) and any subfolder that
// holds an entry for which `spares(entryName)` is true. A removed subfolder is emptied first,
// its own subfolders likewise to a depth of 16. Links are never followed: a link is removed
// as a link inside a removed subfolder and left alone in `folder` itself; plain files in
// `folder` stay. Errors are ignored: what cannot be removed stays.
void RemoveOldSubfolders(const std::string& folder, std::chrono::system_clock::time_point olderThan,
                         const std::string& keep, const std::function<bool(std::string_view entryName)>& spares);

// ---- programs --------------------------------------------------------------------------

// Whether a program of that name can be started from the search path: POSIX: $PATH, or
// "/usr/local/bin:/usr/bin:/bin" when unset, a regular, executable file; Windows: as
// CreateProcess searches (the program's folder, the current folder, the system folders,
// %PATH%), ".exe" added to a name without an extension.
bool ProgramOnPath(const std::string& program);

// Runs a program found on the search path with its arguments (command[0] is the program),
// without a shell (Windows: the arguments quoted as the C runtime splits a command line),
// with no input and its errors discarded, and waits for it to end. Its output, or nullopt
// when it cannot be started or ends with anything but exit code 0.
std::optional<std::string> ProgramOutput(const std::vector<std::string>& command);

// How a started program ended, as far as the wait saw.
struct ProgramEnd {
    enum class Kind {
        NotStarted,  // code: the error code of the start
        Exited,      // code: the exit code
        Signalled,   // code: the signal that ended it (never on Windows)
        Running,     // still running when the wait was over
        Unknown,     // its end was collected elsewhere
    };
    Kind kind = Kind::Unknown;
    int code = 0;
};

// The system's English name of a signal ("Killed"); empty when it has none (always on
// Windows).
std::string SignalText(int signal);

// Starts programs and waits a bounded time for each. Programs still running after the wait
// are left running, never killed; their ends are collected on a later start and when the
// runner is destroyed (Windows: their handles are closed then).
class ProgramRunner {
public:
    ProgramRunner() = default;
    ProgramRunner(const ProgramRunner&) = delete;
    ProgramRunner& operator=(const ProgramRunner&) = delete;
    ~ProgramRunner();

    // Runs a program found on the search path with its arguments (command[0] is the program),
    // without a shell, and waits up to `wait` for it to end.
    ProgramEnd Run(const std::vector<std::string>& command, std::chrono::milliseconds wait);

private:
    void CollectEnded();
    std::vector<std::int64_t> running_;
};

// ---- documents -------------------------------------------------------------------------

// Opens files with the desktop's default program for their type, without a shell.
// - POSIX: runs "xdg-open <path>" and waits up to `wait` for it to end. One still running
//   after the wait counts as having handed the file over (without a desktop environment
//   xdg-open runs the program itself and ends only when the user closes it); such openers are
//   collected on a later call and when the launcher is destroyed, never killed.
// - Windows: the shell's "open" verb (ShellExecuteExW) without any box of its own; it returns
//   once the program is started, so `wait` is not used.
class DocumentLauncher {
public:
    explicit DocumentLauncher(std::chrono::milliseconds wait) : wait_(wait) {}

    // Empty when the file was handed over, else why not, in English: on POSIX "xdg-open
    // cannot be started (<error text>)", "xdg-open ended with exit code 4 (the action
    // failed)" (with the meanings that xdg-open documents for its codes 1 to 4), "xdg-open was
    // ended by signal 9 (Killed)"; on Windows the error text of the code (ErrorText).
    std::string Open(const std::string& path);

private:
    [[maybe_unused]] std::chrono::milliseconds wait_;
    ProgramRunner programs_;
};

// Whether the desktop has a default program for files of the type. POSIX: "xdg-open" is on
// the search path and "xdg-mime query default <mimeType>" names a program. Windows: the
// extension (".xlsx") has a command for the "open" verb in the file associations.
bool DesktopOpensType(const std::string& extension, const std::string& mimeType);

// ---- numbers written by the C library --------------------------------------------------

// While it lives, the C library's printf and strtod family on the calling thread write and
// read numbers with "." (the "C" numeric locale), whatever the process's numeric locale is;
// the other categories (the character set, messages) stay as they are. For a library that
// writes numbers into a file with printf: an .xlsx writer under a Russian LC_NUMERIC would
// write "3,43", which a spreadsheet reads as 3. POSIX: a thread locale of its own
// (uselocale), other threads untouched. Windows: a per-thread locale of the program's C
// runtime for the duration (_configthreadlocale), which a library linked to the same runtime
// follows.
class ClassicNumbers {
public:
    ClassicNumbers();
    ~ClassicNumbers();
    ClassicNumbers(const ClassicNumbers&) = delete;
    ClassicNumbers& operator=(const ClassicNumbers&) = delete;

private:
    void* previous_ = nullptr;  // POSIX: the thread's locale before
    void* own_ = nullptr;       // POSIX: the locale in force, freed at the end
    int threadMode_ = 0;        // Windows: the thread's locale mode before
    std::string numeric_;       // Windows: the thread's numeric locale before
};

// ---- shared libraries ------------------------------------------------------------------

// Loads a shared library by its file name (as the system's loader searches for it; Windows:
// the program's folder and the system's folders, not the current folder), its names resolved
// at once and private to it; nullptr and the loader's reason in `error` (possibly empty; on
// Windows the file name and the error's text) when it cannot be loaded.
void* OpenSharedLibrary(const std::string& fileName, std::string& error);
// The address of a symbol of a loaded library; nullptr when it has none.
void* FindSymbol(void* library, const char* name);
void CloseSharedLibrary(void* library);

} // namespace zomir::sys
