// SPDX-License-Identifier: MIT
#include "common/FileBytes.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "common/PlatformError.h"

namespace zomir {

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

void WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw errno;
        }
        if (written == 0)
            throw ENOSPC;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Writes the target itself: truncates it, writes the bytes and flushes them to the disk. The
// file keeps its inode, owner and permissions; a failure half-way leaves it partly written.
void WriteInPlace(const std::string& fileName, std::string_view bytes, bool flush)
{
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        ThrowInOutError(errno);
    int error = 0;
    try {
        WriteAll(fd, bytes);
    } catch (int e) {
        error = e;
    }
    if (error == 0 && flush && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        ThrowInOutError(error);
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

void SaveFileBytes(const std::string& fileName, std::string_view bytes, const TemporaryFileOpener& openTemporary)
{
    std::string target = fileName;
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        ThrowInOutError(EISDIR);
    if (exists && !S_ISREG(existing.st_mode)) {
        // A device such as /dev/full: there is nothing to keep, and renaming over it would
        // replace the device itself.
        WriteInPlace(target, bytes, false);
        return;
    }
    if (exists) {
        // A read-only file stays read-only; a link is followed to the file it names.
        if (::access(target.c_str(), W_OK) != 0)
            ThrowInOutError(errno);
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
        if (exists && FolderRefusesNewFile(error)) {
            WriteInPlace(target, bytes, true);
            return;
        }
        ThrowInOutError(error);
    }
    int error = 0;
    try {
        WriteAll(fd, bytes);
    } catch (int e) {
        error = e;
    }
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
        if (exists && FolderRefusesNewFile(error)) {
            WriteInPlace(target, bytes, true);
            return;
        }
        ThrowInOutError(error);
    }
}

} // namespace zomir
