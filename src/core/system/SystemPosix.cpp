// SPDX-License-Identifier: MIT
// The system seam on POSIX (Linux with the GNU C library).
#include "system/System.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <locale.h>
#include <pwd.h>
#include <random>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace zomir::sys {

// ---- errors ----------------------------------------------------------------------------

ErrorKind KindOfError(ErrorCode code)
{
    switch (code) {
    case ENOENT:
        return ErrorKind::NotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return ErrorKind::AccessDenied;
    case ENOSPC:
    case EDQUOT:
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
    // The C library's text in English whatever the user's language.
    const char* text = strerrordesc_np(code);
    return text != nullptr ? text : "error " + std::to_string(code);
}

// ---- files -----------------------------------------------------------------------------

bool PathExists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

ErrorCode ReadWholeFile(const std::string& path, std::string& bytes, std::uint64_t largest)
{
    bytes.clear();
    // The kind first, so that a device is not even opened; then once more on the open file,
    // which may have been replaced meanwhile. O_NONBLOCK keeps the open of a pipe without a
    // writer from waiting for one.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno;
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    if (!S_ISREG(info.st_mode))
        return kNotRegularFile;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return errno;
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    if (!S_ISREG(info.st_mode) || static_cast<std::uint64_t>(info.st_size) > largest) {
        ::close(fd);
        return S_ISDIR(info.st_mode) ? EISDIR : !S_ISREG(info.st_mode) ? kNotRegularFile : kFileTooLarge;
    }
    if (info.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            bytes.clear();
            return error;
        }
        if (got == 0)
            break;
        // A file that grows while it is read (or whose size the system does not tell, as in
        // /proc) stops at the bound all the same.
        if (static_cast<std::uint64_t>(got) > largest - bytes.size()) {
            ::close(fd);
            bytes.clear();
            return kFileTooLarge;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return 0;
}

bool SameFile(const std::string& first, const std::string& second)
{
    struct stat a {};
    struct stat b {};
    return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

namespace {

std::string ParentFolder(const std::string& fileName)
{
    const std::size_t slash = fileName.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return fileName.substr(0, slash);
}

// Writes all the bytes; 0 or the error code (ENOSPC when the system takes no more).
ErrorCode WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return ENOSPC;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// Writes a device (or anything else that is not a regular file) as it is: there is nothing to
// keep and nothing to reserve.
ErrorCode WriteDevice(const std::string& fileName, std::string_view bytes)
{
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = WriteAll(fd, bytes);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

// Cuts or extends the file to `size` where a failure has nothing left to report.
void SetLengthAnyway(int fd, std::size_t size)
{
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
        // Nothing more can be done: the save's own error is the one reported.
    }
}

// Writes all the bytes at `offset`; the count written so far in `written`.
ErrorCode WriteAllAt(int fd, std::string_view bytes, off_t offset, std::size_t& written)
{
    written = 0;
    while (written < bytes.size()) {
        const ssize_t done = ::pwrite(fd, bytes.data() + written, bytes.size() - written,
                                      offset + static_cast<off_t>(written));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (done == 0)
            return ENOSPC;
        written += static_cast<std::size_t>(done);
    }
    return 0;
}

// Reads the whole open file from its start; 0 or the error code.
ErrorCode ReadAllAt(int fd, std::string& bytes, std::size_t size)
{
    bytes.resize(size);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t done = ::pread(fd, bytes.data() + got, size - got, static_cast<off_t>(got));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (done == 0)
            break;
        got += static_cast<std::size_t>(done);
    }
    bytes.resize(got);
    return 0;
}

// Writes the target itself, where the folder takes no new file. The file keeps its inode,
// owner and permissions, and its old bytes survive a failure:
// - the new length is reserved first when it is longer (posix_fallocate): a disk without the
//   room refuses the save there, the old length put back should the reservation have grown
//   the file;
// - the new bytes are written over the old ones from the start, the old bytes kept aside; a
//   failed write puts back what it overwrote and the old length;
// - a file that cannot be read (write permission alone) is written only once its new length
//   is reserved, since nothing could be put back.
ErrorCode WriteInPlace(const std::string& fileName, std::string_view bytes)
{
    bool readable = true;
    int fd = ::open(fileName.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) {
        readable = false;
        fd = ::open(fileName.c_str(), O_WRONLY | O_CLOEXEC);
    }
    if (fd < 0)
        return errno;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    const auto oldSize = static_cast<std::size_t>(info.st_size);
    std::string old;
    if (readable) {
        if (const ErrorCode error = ReadAllAt(fd, old, oldSize); error != 0) {
            ::close(fd);
            return error;
        }
    }
    const auto finish = [fd](int error) {
        if (::close(fd) != 0 && error == 0)
            error = errno;
        return error;
    };
    if (bytes.size() > oldSize || !readable) {
        const int reserved = ::posix_fallocate(fd, 0, static_cast<off_t>(std::max(bytes.size(), oldSize)));
        if (reserved != 0 && (!readable || reserved != EOPNOTSUPP)) {
            SetLengthAnyway(fd, oldSize);
            return finish(reserved);
        }
    }
    std::size_t written = 0;
    int error = WriteAllAt(fd, bytes, 0, written);
    if (error == 0 && bytes.size() < oldSize && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
        error = errno;
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (error != 0 && readable) {
        // Back to the old content: the bytes overwritten and the old length. Both fit in the
        // space the old file had.
        std::size_t putBack = 0;
        (void)WriteAllAt(fd, std::string_view(old).substr(0, std::min(written, old.size())), 0, putBack);
        SetLengthAnyway(fd, oldSize);
        (void)::fsync(fd);
    }
    return finish(error);
}

// The folder refuses a new file (no write or search permission on it, or a rule of the file
// system), although an existing file in it may still be writable. A read-only file system
// (EROFS) refuses the file as well and is not among them.
bool FolderRefusesNewFile(int error) { return error == EACCES || error == EPERM; }

// A short name of its own in the target's folder, whatever the length of the target's name:
// ".zomir-" and six random letters or digits.
std::string TemporaryName(const std::string& folder)
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937_64 random(std::random_device{}() ^
                                  static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::string name = folder + "/.zomir-";
    for (int i = 0; i < 6; ++i)
        name += kLetters[random() % (sizeof kLetters - 1)];
    return name;
}

int OpenNewFile(const std::string& path)
{
    // Mode 0666 less the umask, as any new file of the user's.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

// Creates a new file beside the target: a descriptor, or -1 with the errno of the failure.
int CreateTemporary(const std::string& target, const TemporaryFileOpener& open, std::string& tempName)
{
    const std::string folder = ParentFolder(target);
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        tempName = TemporaryName(folder);
        const int fd = open ? open(tempName) : OpenNewFile(tempName);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

ErrorCode SaveWholeFile(const std::string& path, std::string_view bytes, const TemporaryFileOpener& openTemporary)
{
    std::string target = path;
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return EISDIR;
    if (exists && !S_ISREG(existing.st_mode)) {
        // A device such as /dev/full: there is nothing to keep, and renaming over it would
        // replace the device itself.
        return WriteDevice(target, bytes);
    }
    if (exists) {
        // A read-only file stays read-only; a link is followed to the file it names.
        if (::access(target.c_str(), W_OK) != 0)
            return errno;
        if (char* real = ::realpath(target.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    std::string tempName;
    const int fd = CreateTemporary(target, openTemporary, tempName);
    if (fd < 0) {
        const int error = errno;
        // The folder takes no new file, but the file itself may be written: do it in place.
        if (exists && FolderRefusesNewFile(error))
            return WriteInPlace(target, bytes);
        return error;
    }
    int error = WriteAll(fd, bytes);
    if (error == 0 && exists)
        (void)::fchmod(fd, existing.st_mode & 07777);
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(tempName.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(tempName.c_str());
        // Renaming over a file that is not the user's in a folder with the sticky bit (such as
        // /tmp) is refused even when the file itself is writable.
        if (exists && FolderRefusesNewFile(error))
            return WriteInPlace(target, bytes);
        return error;
    }
    return 0;
}

ErrorCode RenameFile(const std::string& from, const std::string& to)
{
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::string NarrowFolderName(const std::string& folder) { return folder; }

// ---- folders ---------------------------------------------------------------------------

namespace {

std::string WithoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        return home;
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr)
        return user->pw_dir;
    return {};
}

std::vector<std::string> EntryNames(int folderFd)
{
    std::vector<std::string> names;
    const int fd = ::dup(folderFd);
    if (fd < 0)
        return names;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return names;
    }
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

std::chrono::system_clock::time_point ChangeTime(const struct stat& info)
{
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::seconds(info.st_mtim.tv_sec) +
                                                                        std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
}

// Opens a subfolder of an open folder without following a link.
int OpenSubfolder(int parentFd, const std::string& name)
{
    return ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Whether the open subfolder and every entry directly in it are older than the limit, and
// none of them is spared.
bool IsOld(int folderFd, std::chrono::system_clock::time_point olderThan,
           const std::function<bool(std::string_view)>& spares)
{
    struct stat info {};
    if (::fstat(folderFd, &info) != 0 || ChangeTime(info) >= olderThan)
        return false;
    for (const std::string& name : EntryNames(folderFd)) {
        if (spares && spares(name))
            return false;
        if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || ChangeTime(info) >= olderThan)
            return false;
    }
    return true;
}

// Removes everything in the open folder: links and files are unlinked, subfolders emptied
// the same way (without following links) and removed.
void RemoveContents(int folderFd, int depth)
{
    for (const std::string& name : EntryNames(folderFd)) {
        struct stat info {};
        if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(info.st_mode)) {
            if (depth >= 16)
                continue;
            const int sub = OpenSubfolder(folderFd, name);
            if (sub < 0)
                continue;
            RemoveContents(sub, depth + 1);
            ::close(sub);
            ::unlinkat(folderFd, name.c_str(), AT_REMOVEDIR);
        } else {
            ::unlinkat(folderFd, name.c_str(), 0);
        }
    }
}

} // namespace

std::string UserCacheFolder()
{
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && xdg[0] == '/')
        return WithoutTrailingSlashes(xdg);
    const std::string home = HomeFolder();
    if (home.empty())
        return {};
    return WithoutTrailingSlashes(home) + "/.cache";
}

FolderError MakePrivateFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0700) != 0) {
        int error = errno;
        const std::size_t slash = path.rfind('/');
        if (error == ENOENT && slash != std::string::npos && slash > 0) {
            if (FolderError parent = MakePrivateFolder(path.substr(0, slash)); parent.code != 0)
                return parent;
            error = ::mkdir(path.c_str(), 0700) == 0 ? 0 : errno;
        }
        if (error != 0 && error != EEXIST)
            return {error, path};
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {errno, path};
    if (!S_ISDIR(info.st_mode))
        return {ENOTDIR, path};
    return {};
}

std::string MakeUniquePrivateFolder(const std::string& parent, ErrorCode& error)
{
    std::string pattern = parent + "/XXXXXX";
    // mkdtemp makes the folder with mode 0700.
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = errno;
        return {};
    }
    error = 0;
    return pattern;
}

void RemoveOldSubfolders(const std::string& folder, std::chrono::system_clock::time_point olderThan,
                         const std::string& keep, const std::function<bool(std::string_view entryName)>& spares)
{
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return;
    struct stat kept {};
    const bool hasKept = !keep.empty() && ::stat(keep.c_str(), &kept) == 0;
    for (const std::string& name : EntryNames(folderFd)) {
        const int sub = OpenSubfolder(folderFd, name);
        if (sub < 0)
            continue;  // a link, a plain file, or gone meanwhile
        struct stat info {};
        const bool isKept = hasKept && ::fstat(sub, &info) == 0 && info.st_dev == kept.st_dev && info.st_ino == kept.st_ino;
        if (!isKept && IsOld(sub, olderThan, spares)) {
            RemoveContents(sub, 0);
            ::close(sub);
            ::unlinkat(folderFd, name.c_str(), AT_REMOVEDIR);
        } else {
            ::close(sub);
        }
    }
    ::close(folderFd);
}

// ---- programs --------------------------------------------------------------------------

bool ProgramOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (dir.empty())
            dir = ".";
        const std::string candidate = dir + "/" + program;
        struct stat st {};
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos)
            return false;
        start = end + 1;
    }
}

namespace {

std::vector<char*> ArgumentList(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const auto& arg : command)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    return argv;
}

} // namespace

std::optional<std::string> ProgramOutput(const std::vector<std::string>& command)
{
    if (command.empty())
        return std::nullopt;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv = ArgumentList(command);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return std::nullopt;
    }
    std::string output;
    char buffer[512];
    for (;;) {
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got > 0)
            output.append(buffer, static_cast<std::size_t>(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return output;
}

std::string SignalText(int signal)
{
    const char* name = sigdescr_np(signal);
    return name != nullptr ? name : std::string();
}

ProgramRunner::~ProgramRunner() { CollectEnded(); }

void ProgramRunner::CollectEnded()
{
    std::erase_if(running_, [](std::int64_t pid) { return ::waitpid(static_cast<pid_t>(pid), nullptr, WNOHANG) != 0; });
}

ProgramEnd ProgramRunner::Run(const std::vector<std::string>& command, std::chrono::milliseconds wait)
{
    CollectEnded();
    if (command.empty())
        return {ProgramEnd::Kind::NotStarted, ENOENT};
    std::vector<std::string> arguments = command;
    std::vector<char*> argv;
    for (std::string& arg : arguments)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0)
        return {ProgramEnd::Kind::NotStarted, rc};
    // Polling keeps the wait bounded without a signal handler or a second thread.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            if (WIFSIGNALED(status))
                return {ProgramEnd::Kind::Signalled, WTERMSIG(status)};
            return {ProgramEnd::Kind::Exited, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
        }
        if (done < 0 && errno != EINTR)
            return {ProgramEnd::Kind::Unknown, 0};  // collected elsewhere: nothing is known of its end
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    running_.push_back(pid);
    return {ProgramEnd::Kind::Running, 0};
}

// ---- documents -------------------------------------------------------------------------

namespace {

// Why xdg-open did not hand the file over, when it ended as `end` says (ended by a signal,
// or exited with a non-zero code).
std::string OpenerFailure(const ProgramEnd& end)
{
    std::string text = "xdg-open ";
    if (end.kind == ProgramEnd::Kind::Signalled) {
        const std::string name = SignalText(end.code);
        text += "was ended by signal " + std::to_string(end.code);
        if (!name.empty())
            text += " (" + name + ")";
        return text;
    }
    const int code = end.kind == ProgramEnd::Kind::Exited ? end.code : -1;
    text += "ended with exit code " + std::to_string(code);
    // The exit codes that xdg-open documents.
    switch (code) {
    case 1: return text + " (error in command line syntax)";
    case 2: return text + " (the file does not exist)";
    case 3: return text + " (a required tool could not be found)";
    case 4: return text + " (the action failed)";
    default: return text;
    }
}

} // namespace

std::string DocumentLauncher::Open(const std::string& path)
{
    const ProgramEnd end = programs_.Run({"xdg-open", path}, wait_);
    switch (end.kind) {
    case ProgramEnd::Kind::NotStarted:
        return "xdg-open cannot be started (" + ErrorText(end.code) + ")";
    case ProgramEnd::Kind::Exited:
        return end.code == 0 ? std::string() : OpenerFailure(end);
    case ProgramEnd::Kind::Signalled:
        return OpenerFailure(end);
    case ProgramEnd::Kind::Running:  // counts as handed over
    case ProgramEnd::Kind::Unknown:  // collected elsewhere: nothing is known of its end
        break;
    }
    return {};
}

bool DesktopOpensType(const std::string&, const std::string& mimeType)
{
    if (!ProgramOnPath("xdg-open"))
        return false;
    const auto handler = ProgramOutput({"xdg-mime", "query", "default", mimeType});
    return handler && handler->find_first_not_of(" \t\r\n") != std::string::npos;
}

// ---- numbers written by the C library --------------------------------------------------

ClassicNumbers::ClassicNumbers()
{
    // The thread's locale as it is, with the numeric part of "C". newlocale takes over the
    // copy it is given, also when it fails (then the copy is freed here).
    const locale_t current = ::uselocale(static_cast<locale_t>(nullptr));
    const locale_t copy = ::duplocale(current);
    if (copy == static_cast<locale_t>(nullptr))
        return;
    const locale_t classic = ::newlocale(LC_NUMERIC_MASK, "C", copy);
    if (classic == static_cast<locale_t>(nullptr)) {
        ::freelocale(copy);
        return;
    }
    previous_ = static_cast<void*>(::uselocale(classic));
    own_ = static_cast<void*>(classic);
}

ClassicNumbers::~ClassicNumbers()
{
    if (own_ == nullptr)
        return;
    ::uselocale(static_cast<locale_t>(previous_));
    ::freelocale(static_cast<locale_t>(own_));
}

// ---- shared libraries ------------------------------------------------------------------

void* OpenSharedLibrary(const std::string& fileName, std::string& error)
{
    // RTLD_LOCAL: nothing else in the process looks up its names.
    void* handle = ::dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = ::dlerror();
        error = reason != nullptr ? reason : "";
    }
    return handle;
}

void* FindSymbol(void* library, const char* name) { return ::dlsym(library, name); }

void CloseSharedLibrary(void* library) { ::dlclose(library); }

} // namespace zomir::sys
