// SPDX-License-Identifier: MIT
#include "export/WorkbookFolder.h"

#include <string_view>

#include "common/PlatformError.h"
#include "system/System.h"

namespace zomir {

namespace {

[[noreturn]] void ThrowFolderError(const std::string& path, sys::ErrorCode error)
{
    throw AutomationError("Cannot create the workbook folder " + path + ": " + sys::ErrorText(error));
}

// Makes the folder, and the folders above it, unless they exist (a link to a folder counts
// as one); each folder made has mode 0700.
void MakeFolder(const std::string& path)
{
    if (const sys::FolderError failed = sys::MakePrivateFolder(path); failed.code != 0)
        ThrowFolderError(failed.path, failed.code);
}

} // namespace

std::string WorkbookCacheFolder()
{
    const std::string cache = sys::UserCacheFolder();
    if (cache.empty())
        throw AutomationError("Cannot create the workbook folder: the home folder is unknown");
    MakeFolder(cache);
    MakeFolder(cache + "/zomir");
    MakeFolder(cache + "/zomir/workbooks");
    return cache + "/zomir/workbooks";
}

void RemoveOldWorkbookFolders(const std::string& cacheFolder, std::chrono::system_clock::time_point olderThan,
                              const std::string& keep)
{
    // An open document's lock file (".~lock.*") keeps its subfolder.
    sys::RemoveOldSubfolders(cacheFolder, olderThan, keep,
                             [](std::string_view entry) { return entry.rfind(".~lock.", 0) == 0; });
}

std::string MakeWorkbookFolder(const std::string& keep)
{
    const std::string cache = WorkbookCacheFolder();
    RemoveOldWorkbookFolders(cache, std::chrono::system_clock::now() - kWorkbookKeepTime, keep);
    // A private folder: only this user can read the workbooks.
    sys::ErrorCode error = 0;
    std::string folder = sys::MakeUniquePrivateFolder(cache, error);
    if (error != 0)
        ThrowFolderError(cache, error);
    return folder;
}

} // namespace zomir
