// SPDX-License-Identifier: MIT
#include "export/WorkbookFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "common/PlatformError.h"

namespace zomir {

namespace {

// Texts of the C library in English whatever the user's language: the platform's error texts
// are English.
std::string ErrorDescription(int error)
{
    const char* text = strerrordesc_np(error);
    return text != nullptr ? text : "error " + std::to_string(error);
}

[[noreturn]] void ThrowFolderError(const std::string& path, int error)
{
    throw AutomationError("Cannot create the workbook folder " + path + ": " + ErrorDescription(error));
}

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        return home;
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr)
        return user->pw_dir;
    return {};
}

// Makes the folder, and the folders above it, unless they exist (a link to a folder counts
// as one); each folder made has mode 0700.
void MakeFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0700) != 0) {
        int error = errno;
        const std::size_t slash = path.rfind('/');
        if (error == ENOENT && slash != std::string::npos && slash > 0) {
            MakeFolder(path.substr(0, slash));
            error = ::mkdir(path.c_str(), 0700) == 0 ? 0 : errno;
        }
        if (error != 0 && error != EEXIST)
            ThrowFolderError(path, error);
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        ThrowFolderError(path, errno);
    if (!S_ISDIR(info.st_mode))
        ThrowFolderError(path, ENOTDIR);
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
// none of them is an open document's lock file.
bool IsOld(int folderFd, std::chrono::system_clock::time_point olderThan)
{
    struct stat info {};
    if (::fstat(folderFd, &info) != 0 || ChangeTime(info) >= olderThan)
        return false;
    for (const std::string& name : EntryNames(folderFd)) {
        if (name.rfind(".~lock.", 0) == 0)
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

std::string WithoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

std::string WorkbookCacheFolder()
{
    std::string cache;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && xdg[0] == '/') {
        cache = WithoutTrailingSlashes(xdg);
    } else {
        const std::string home = HomeFolder();
        if (home.empty())
            throw AutomationError("Cannot create the workbook folder: the home folder is unknown");
        cache = WithoutTrailingSlashes(home) + "/.cache";
    }
    MakeFolder(cache);
    MakeFolder(cache + "/zomir");
    MakeFolder(cache + "/zomir/workbooks");
    return cache + "/zomir/workbooks";
}

void RemoveOldWorkbookFolders(const std::string& cacheFolder, std::chrono::system_clock::time_point olderThan,
                              const std::string& keep)
{
    const int cacheFd = ::open(cacheFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (cacheFd < 0)
        return;
    struct stat kept {};
    const bool hasKept = !keep.empty() && ::stat(keep.c_str(), &kept) == 0;
    for (const std::string& name : EntryNames(cacheFd)) {
        const int sub = OpenSubfolder(cacheFd, name);
        if (sub < 0)
            continue;  // a link, a plain file, or gone meanwhile
        struct stat info {};
        const bool isKept = hasKept && ::fstat(sub, &info) == 0 && info.st_dev == kept.st_dev && info.st_ino == kept.st_ino;
        if (!isKept && IsOld(sub, olderThan)) {
            RemoveContents(sub, 0);
            ::close(sub);
            ::unlinkat(cacheFd, name.c_str(), AT_REMOVEDIR);
        } else {
            ::close(sub);
        }
    }
    ::close(cacheFd);
}

std::string MakeWorkbookFolder(const std::string& keep)
{
    const std::string cache = WorkbookCacheFolder();
    RemoveOldWorkbookFolders(cache, std::chrono::system_clock::now() - kWorkbookKeepTime, keep);
    std::string pattern = cache + "/XXXXXX";
    // mkdtemp makes the folder with mode 0700: only this user can read the workbooks.
    if (::mkdtemp(pattern.data()) == nullptr)
        ThrowFolderError(cache, errno);
    return pattern;
}

} // namespace zomir
