// SPDX-License-Identifier: MIT
// Where exported workbooks wait for the spreadsheet program: one folder per user in the XDG
// cache folder, $XDG_CACHE_HOME/zomir/workbooks (~/.cache/zomir/workbooks when that variable
// is unset or not an absolute path), and in it one private subfolder per export, so that each
// workbook keeps its own name ("Книга1.xlsx"). Subfolders older than a day are removed when
// the next export makes its own.
#pragma once
#include <chrono>
#include <string>

namespace zomir {

// How long a handed-over workbook is kept.
inline constexpr std::chrono::hours kWorkbookKeepTime{24};

// The per-user folder of exported workbooks; the folders of its path that do not exist yet
// are made with mode 0700. Raises AutomationError when it cannot be made.
std::string WorkbookCacheFolder();

// Removes from the cache folder every subfolder that was last changed (the subfolder or any
// entry in it, by modification time) before `olderThan`, except the one named `keep` (a
// full path). Symbolic links are never followed: a link is removed as a link inside an old
// subfolder and left alone in the cache folder itself; plain files in the cache folder stay.
// A subfolder that still holds an open document's lock file (".~lock.*") stays too. Errors
// are ignored: what cannot be removed now is tried again at the next export.
void RemoveOldWorkbookFolders(const std::string& cacheFolder, std::chrono::system_clock::time_point olderThan,
                              const std::string& keep = {});

// Removes the old subfolders (older than kWorkbookKeepTime, sparing `keep`) and makes a new
// private subfolder (mode 0700) for one export; returns its path. Raises AutomationError.
std::string MakeWorkbookFolder(const std::string& keep = {});

} // namespace zomir
