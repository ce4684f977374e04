// SPDX-License-Identifier: MIT
// Whole files written at once (the report, pictures of plots) and the report files read at
// once. Failures raise InOutError with the platform's text.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "system/System.h"

namespace zomir {

// Opens a new file by its full name for a save's temporary copy: a descriptor, or -1 with
// errno set. Empty: the system's own (on POSIX open(2) with O_CREAT | O_EXCL and mode 0666
// less the umask; on Windows CreateFileW with CREATE_NEW).
using TemporaryFileOpener = sys::TemporaryFileOpener;

// Writes a temporary file with a short name of its own (".zomir-" and six letters) in the
// target's folder, flushes it to the disk and renames it over the target only when it is
// complete, so a failed save leaves an existing file as it was; a replaced file keeps its
// permissions. When the folder takes no new file (EACCES, EPERM; Windows ERROR_ACCESS_DENIED)
// but the target exists and is writable, the target is written in place and flushed: it keeps
// its permissions, but a crash or a full disk during that write can leave it truncated or
// partly written. A target that is not a regular file (a device) is written in place.
// (sys::SaveWholeFile)
void SaveFileBytes(const std::string& fileName, std::string_view bytes, const TemporaryFileOpener& openTemporary = {});

// The largest report file of either kind that is read. A project of 25,000 rows, every one a
// point with its inputs, takes 58 MB, and an okz file of as many rows far less; four times
// that still reads in a second or two, and its parse stays well inside the memory of a 32-bit
// address space. A larger file is no report, and reading it would only exhaust the memory.
inline constexpr std::uint64_t kLargestReportFile = 256u * 1024 * 1024;

// The bytes of a report file. A name that is not a regular file (a pipe, a device) and a file
// larger than kLargestReportFile are refused before any byte is read (kNotRegularFileText,
// kFileTooLargeText); other failures raise the platform's InOutError.
std::string ReadReportFileBytes(const std::string& fileName);

} // namespace zomir
