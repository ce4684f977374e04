// SPDX-License-Identifier: MIT
#include "report/ReportFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "common/CodePage.h"
#include "common/PlatformError.h"

namespace zomir {

namespace {

constexpr char kSeparator = '|';
// Separator entries of a complete line: the line's first "|" counts twice (positions 0 and 1).
constexpr std::size_t kLineEntries = 14;

bool IsAscii(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

void AppendLine(std::string& out, const ReportRow& row)
{
    if (!row.Cells[0].empty()) {
        out += kSeparator;
        for (const std::string& cell : row.Cells) {
            // Number cells are plain ASCII, which both encodings share.
            if (IsAscii(cell))
                out += cell;
            else
                out += Utf8ToCp1251(cell);
            out += kSeparator;
        }
    }
    out += "\r\n";
}

// One line (without its end) into a row. Entries are 1-based positions of "|", with an extra
// entry 0 when the line begins with one; cell k lies between entries k+1 and k+2.
void ParseLine(std::string_view line, ReportFileContent& content)
{
    std::size_t entries[kLineEntries];
    std::size_t count = 0;
    if (!line.empty() && line[0] == kSeparator)
        entries[count++] = 0;
    std::size_t total = count;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != kSeparator)
            continue;
        if (count < kLineEntries)
            entries[count++] = i + 1;
        ++total;
    }
    if (total % kLineEntries != 0)
        content.Damaged = true;
    ReportRow& row = content.Rows.emplace_back();
    for (std::size_t k = 0; k < static_cast<std::size_t>(kReportCols) && k + 2 < count; ++k) {
        const std::size_t from = entries[k + 1];  // 1-based position of the left "|"
        const std::size_t to = entries[k + 2];
        if (to > from + 1) {
            const std::string_view cell = line.substr(from, to - from - 1);
            if (IsAscii(cell))
                row.Cells[k].assign(cell);
            else
                row.Cells[k] = Cp1251ToUtf8(cell);
        }
    }
}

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

[[noreturn]] void ThrowInOutError(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
        throw InOutError("File not found");
    case EACCES:
    case EPERM:
    case EROFS:
        throw InOutError("File access denied");
    case ENOSPC:
    case EDQUOT:
        throw InOutError("Disk full");
    default:
        throw InOutError("I/O error " + std::to_string(errorNumber));
    }
}

std::string ReportFileBytes(const ReportTable& table)
{
    int last = table.RowCount() - 1;
    while (last >= 0 && table.Cell(0, last).empty())
        --last;
    std::string out;
    for (int r = 0; r <= last; ++r)
        AppendLine(out, table.Row(r));
    return out;
}

ReportFileContent ParseReportFile(std::string_view bytes)
{
    ReportFileContent content;
    // Rows are large (twelve strings): reserve them once rather than moving them on growth.
    content.Rows.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        ParseLine(bytes.substr(start, end - start), content);
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return content;
}

void ApplyReportFile(ReportModel& model, ReportFileContent content)
{
    ReportTable& table = model.EditTable();
    for (int r = 0; r < table.RowCount(); ++r)
        table.ClearRow(r);
    const std::size_t lines = content.Rows.size();
    const int rowCount = lines > static_cast<std::size_t>(kReportMinRows)
                             ? (lines > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(lines))
                             : kReportMinRows;
    table.SetRowCount(rowCount);
    for (int i = 0; i < rowCount && static_cast<std::size_t>(i) < lines; ++i)
        table.SetRow(i, std::move(content.Rows[static_cast<std::size_t>(i)]));
    // Notifies the window and lets the current row follow a shorter table.
    model.SetRowCount(rowCount);
}

void SaveReportFile(const ReportTable& table, const std::string& fileName, const TemporaryFileOpener& openTemporary)
{
    const std::string bytes = ReportFileBytes(table);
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
        // The folder takes no new file, but the report itself may be written: do it in place.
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

ReportFileContent LoadReportFile(const std::string& fileName)
{
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        ThrowInOutError(errno);
    std::string bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            ThrowInOutError(error);
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return ParseReportFile(bytes);
}

bool FileExists(const std::string& fileName)
{
    struct stat info {};
    return ::stat(fileName.c_str(), &info) == 0;
}

void WriteReportFile(const ReportTable& table, FileDialog& saveDialog, MessageSink& messages)
{
    std::string fileName;
    for (;;) {
        if (!saveDialog.Execute(fileName))
            return;
        if (FileExists(fileName) && !messages.WarningQuestion("Такой файл уже существует. Переписать файл?"))
            continue;
        SaveReportFile(table, fileName);
        return;
    }
}

void LoadReportFileInto(ReportModel& model, FileDialog& openDialog, MessageSink& messages)
{
    std::string fileName;
    for (;;) {
        if (!openDialog.Execute(fileName))
            return;
        ReportFileContent content = LoadReportFile(fileName);
        if (content.Damaged && !messages.WarningQuestion("Формат файла поврежден. Продолжить загрузку данных?"))
            continue;
        ApplyReportFile(model, std::move(content));
        return;
    }
}

} // namespace zomir
