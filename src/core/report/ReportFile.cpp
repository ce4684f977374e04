// SPDX-License-Identifier: MIT
#include "report/ReportFile.h"

#include <algorithm>
#include <climits>
#include <new>
#include <utility>

#include "common/CodePage.h"
#include "common/FileBytes.h"
#include "common/PlatformError.h"
#include "report/FileChoice.h"
#include "report/ProjectFile.h"
#include "system/System.h"

namespace zomir {

namespace {

// Turns a report table into "|"-separated Windows-1251 lines and back, and runs the save and load
// dialogs on top of that. Saving goes from the chosen name to a format, then to the line writer
// here or to the project functions. Loading reads the bytes, lets the name or the first character
// pick the parser, and touches the model only once the content was read and, if damaged, accepted
// by the user. The rows are applied before the model is marked as written, because that mark takes
// a copy of the table as it stands.
constexpr char kSeparator = '|';
// Separator entries of a complete line: the line's first "|" counts twice (positions 0 and 1).
constexpr std::size_t kLineEntries = 14;

// In UTF-8 every byte of a non-ASCII character is 0x80 or above, so this one test serves the
// table's UTF-8 cells and the file's Windows-1251 cells alike. Empty text passes.
bool IsAscii(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

void AppendLine(std::string& out, const ReportRow& row)
{
    // A row without a name becomes a bare line end even if its other cells hold text, so the rows
    // after it keep their positions when read back.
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
    // Left uninitialised: only the entries below count hold positions, and the cell loop reads no
    // others.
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
        // Goes on counting after the array is full, so surplus separators still show in the damage
        // test.
        ++total;
    }
    // A named row has 13 separators and so 14 entries. An empty line has none and passes as an
    // empty row, while text without a "|" also totals 0 and needs the second test.
    if (total % kLineEntries != 0 || (total == 0 && !line.empty()))
        content.Damaged = true;
    ReportRow& row = content.Rows.emplace_back();
    // For "|A|B|" the entries are 0, 1, 3, 5: cell 0 lies between 1 and 3 and is "A", cell 1
    // between 3 and 5 is "B", and the loop stops at k = 2. A damaged line still yields the cells
    // it has.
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

} // namespace

std::string ReportFileBytes(const ReportTable& table)
{
    // Drops the nameless rows at the end; when no row has a name, last reaches -1 and the result
    // is empty.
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
        // Takes CR LF as one line end; otherwise the LF would add an empty row after every line.
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n')
            ++end;
        // Steps over the line end. After a final line end start equals the size, so no extra row
        // is made; after a last line without one it lies beyond it.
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
    // Three lines give kReportMinRows rows, the ones past the third staying cleared; 20 lines give
    // 20.
    const int rowCount = lines > static_cast<std::size_t>(kReportMinRows)
                             ? (lines > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(lines))
                             : kReportMinRows;
    table.SetRowCount(rowCount);
    for (int i = 0; i < rowCount && static_cast<std::size_t>(i) < lines; ++i)
        table.SetRow(i, std::move(content.Rows[static_cast<std::size_t>(i)]));
    table.SetParticulars(std::move(content.Particulars));
    // Notifies the window and lets the current row follow a shorter table.
    model.SetRowCount(rowCount);
}

void SaveReportFile(const ReportTable& table, const std::string& fileName, const TemporaryFileOpener& openTemporary)
{
    SaveFileBytes(fileName, ReportFileBytes(table), openTemporary);
}

ReportFileContent LoadReportFile(const std::string& fileName)
{
    return ParseReportFile(ReadReportFileBytes(fileName));
}

bool FileExists(const std::string& fileName) { return sys::PathExists(fileName); }

ReportFileFormat FormatForSave(const std::string& fileName, ReportFileFormat chosen)
{
    // The typed extension wins over the dialog's type: "a.OKZ" saves as okz even with the project
    // type chosen, while "a.txt" takes the chosen type.
    if (HasProjectExtension(fileName))
        return ReportFileFormat::Project;
    if (fileName.size() >= 4) {
        std::string tail = fileName.substr(fileName.size() - 4);
        for (char& c : tail)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        if (tail == ".okz")
            return ReportFileFormat::Okz;
    }
    return chosen;
}

bool TableHasDetails(const ReportTable& table)
{
    // Details of a nameless row don't count, since the okz lines leave out that row's cells too.
    for (int r = 0; r < table.RowCount(); ++r)
        if (table.Row(r).Details && !table.Cell(0, r).empty())
            return true;
    return false;
}

ReportWriteResult WriteReportFile(const ReportTable& table, FileDialog& saveDialog, MessageSink& messages)
{
    std::string fileName;
    if (!ChooseFileToWrite(saveDialog, messages, fileName))
        return {};
    ReportWriteResult result;
    result.Format = FormatForSave(fileName, saveDialog.ChosenFormat());
    if (result.Format == ReportFileFormat::Project) {
        SaveProjectFile(table, fileName);
    } else {
        SaveReportFile(table, fileName);
        result.DetailsLeftOut = TableHasDetails(table);
    }
    // Reached only after the write returned; a failed save leaves by exception, so the caller
    // never sees Saved for it.
    result.Saved = true;
    return result;
}

ReportWriteResult WriteReportFile(ReportModel& model, FileDialog& saveDialog, MessageSink& messages)
{
    ReportWriteResult result = WriteReportFile(model.Table(), saveDialog, messages);
    // A cancelled dialog leaves the unsaved state as it was.
    if (result.Saved)
        model.MarkWritten();
    return result;
}

UnsavedReportOutcome SettleUnsavedReport(ReportModel& model, FileDialog& saveDialog, MessageSink& messages)
{
    UnsavedReportOutcome outcome;
    if (!model.Unsaved())
        return outcome;
    switch (messages.YesNoCancelQuestion("Отчет не записан в файл. Записать его?")) {
    case MessageSink::Answer::Yes:
        outcome.Written = WriteReportFile(model, saveDialog, messages);
        outcome.GoOn = outcome.Written.Saved;
        break;
    // GoOn starts as true, so "No" needs no assignment and the changes are given up.
    case MessageSink::Answer::No:
        break;
    case MessageSink::Answer::Cancel:
        outcome.GoOn = false;
        break;
    }
    return outcome;
}

AnyReportFileContent ParseAnyReportFile(const std::string& fileName, std::string_view bytes,
                                        const NumberFormat& format)
{
    AnyReportFileContent read;
    if (!IsProjectFile(fileName, bytes)) {
        read.Content = ParseReportFile(bytes);
        return read;
    }
    // Damaged stays false on this path: a project is either taken whole or refused with a message,
    // so the question about loading damaged data can only arise for an okz file.
    ProjectContent project = ParseProjectFile(bytes, format);
    if (project.Status == ProjectStatus::Read) {
        read.Content.Rows = std::move(project.Rows);
        read.RecalculatedRows = project.RecalculatedRows;
        read.Content.Particulars = std::move(project.Particulars);
    } else {
        read.Refusal = ProjectStatusMessage(project);
    }
    return read;
}

AnyReportFileContent ReadAnyReportFile(const std::string& fileName, const NumberFormat& format)
{
    // The try covers parsing as well as reading, since the rows built from the bytes need memory
    // of their own.
    try {
        return ParseAnyReportFile(fileName, ReadReportFileBytes(fileName), format);
    } catch (const std::bad_alloc&) {
        // Within the bound, a file may still want more memory than the process can have.
        throw InOutError(kOutOfMemoryText);
    }
}

int LoadReportFileInto(ReportModel& model, FileDialog& openDialog, MessageSink& messages, const NumberFormat& format)
{
    std::string fileName;
    for (;;) {
        if (!openDialog.Execute(fileName))
            return 0;
        AnyReportFileContent read = ReadAnyReportFile(fileName, format);
        // A refusal ends the load instead of asking for another name.
        if (!read.Refusal.empty()) {
            messages.Message(read.Refusal);
            return 0;
        }
        // Declining opens the dialog again, and fileName still holds the declined name when it is
        // passed in.
        if (read.Content.Damaged && !messages.WarningQuestion("Формат файла поврежден. Продолжить загрузку данных?"))
            continue;
        ApplyReportFile(model, std::move(read.Content));
        model.MarkWritten();
        return read.RecalculatedRows;
    }
}

std::string RecalculatedRowsText(int rows)
{
    if (rows <= 0)
        return {};
    return "Строк пересчитано по исходным данным проекта: " + std::to_string(rows);
}

} // namespace zomir
