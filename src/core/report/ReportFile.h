// SPDX-License-Identifier: MIT
// The okz report file: one line per report row, "|" before and after each of the twelve
// cells, CR LF at the end of a line, Windows-1251 on disk (the table holds UTF-8).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/FileBytes.h"
#include "common/MessageSink.h"
#include "common/NumberText.h"
#include "report/ReportModel.h"
#include "report/ReportTable.h"

namespace zomir {

// The bytes of a report file for a table: every row from row 0 to the last row that has a
// name, a named row as "|" + twelve cells each followed by "|", a row without a name as an
// empty line, each line ending in CR LF. No named row: no bytes.
std::string ReportFileBytes(const ReportTable& table);

// A report file as read: the rows of its lines (UTF-8 cells) and whether any line is damaged
// (its count of separator entries is not a multiple of 14, or it is not empty and has no "|"
// at all: no report's line looks like that, a plain text's lines do).
struct ReportFileContent {
    std::vector<ReportRow> Rows;
    bool Damaged = false;
    std::optional<DocumentParticulars> Particulars;  // a project's; an okz file has none
};

// Splits the bytes into lines (CR LF, a lone LF or a lone CR end a line; a last line without
// an end counts) and each line into its cells. A cell whose bounding separators are missing
// is empty. Any bytes are accepted.
ReportFileContent ParseReportFile(std::string_view bytes);

// Replaces the table with the rows read: all cells cleared, the row count max(14, lines),
// then line i into row i; the table's particulars become the file's (none for an okz file).
void ApplyReportFile(ReportModel& model, ReportFileContent content);

// The file operations. Failures raise InOutError with the platform's text. Saving replaces
// the file safely (SaveFileBytes): a failed save leaves an existing file as it was.
void SaveReportFile(const ReportTable& table, const std::string& fileName,
                    const TemporaryFileOpener& openTemporary = {});
ReportFileContent LoadReportFile(const std::string& fileName);

// The two kinds of report file: the okz file (the table alone) and the Zomir project
// (the table and how its points were calculated, report/ProjectFile.h).
enum class ReportFileFormat { Okz, Project };

// A file dialog as the save and load operations use it: true and the chosen name (in the
// file system's encoding) when the user confirmed, false when the dialog was cancelled.
class FileDialog {
public:
    virtual ~FileDialog() = default;
    virtual bool Execute(std::string& fileName) = 0;
    // The kind of file that the dialog's chosen type stands for, after Execute.
    virtual ReportFileFormat ChosenFormat() const { return ReportFileFormat::Okz; }
};

bool FileExists(const std::string& fileName);

// The format a save writes: that of the name's extension (".okz" or ".zomir", in any case),
// else that of the type chosen in the dialog.
ReportFileFormat FormatForSave(const std::string& fileName, ReportFileFormat chosen);

// Whether a row written to a file has details that an okz file cannot keep.
bool TableHasDetails(const ReportTable& table);

// What "Записать в файл..." did.
struct ReportWriteResult {
    bool Saved = false;
    ReportFileFormat Format = ReportFileFormat::Okz;
    // An okz file was written for a table whose points have details: it keeps only the cells.
    bool DetailsLeftOut = false;
};

// "Записать в файл...": asks for a name (again after a refused overwrite question) and saves
// in the format of the name or of the chosen type.
ReportWriteResult WriteReportFile(const ReportTable& table, FileDialog& saveDialog, MessageSink& messages);
// The same for the report: once the file is written the report counts as saved (an okz file
// that leaves the points' inputs out too: it keeps every row's cells).
ReportWriteResult WriteReportFile(ReportModel& model, FileDialog& saveDialog, MessageSink& messages);

// What came of the question before a report that is not saved is closed or replaced.
struct UnsavedReportOutcome {
    bool GoOn = true;           // the caller may close or replace the report
    ReportWriteResult Written;  // the save that "Да" made, if it made one
};

// Before the report is closed or replaced. A report that holds nothing unsaved goes on without
// a word; otherwise the question "Отчет не записан в файл. Записать его?": "Да" saves as
// "Записать в файл..." does and goes on once the file is written, stays when the save dialog
// is cancelled (a failed save raises InOutError, which ends the caller's action too); "Нет"
// goes on, "Отмена" stays.
UnsavedReportOutcome SettleUnsavedReport(ReportModel& model, FileDialog& saveDialog, MessageSink& messages);
// "Загрузить файл...": asks for a name (again after a refused damaged-file question) and
// replaces the table with the file's rows. The table changes only when the file was read.
// A report file of either kind as read: an okz file's rows (Damaged when a line is), or a
// project's (IsProjectFile) rows with its points recalculated with `format`'s separators. A
// project that does not read leaves Rows empty and Refusal holding its message. Failures to
// read raise InOutError with the platform's text.
struct AnyReportFileContent {
    ReportFileContent Content;
    std::string Refusal;
    int RecalculatedRows = 0;  // of a project: ProjectContent::RecalculatedRows
};
// The file is read whole (ReadReportFileBytes: a pipe or a device, and a file of more than
// kLargestReportFile bytes, are refused before any byte is read); a file that wants more memory
// than there is raises InOutError(kOutOfMemoryText).
AnyReportFileContent ReadAnyReportFile(const std::string& fileName, const NumberFormat& format);
// The same on bytes already read, `fileName` telling a project by its extension.
AnyReportFileContent ParseAnyReportFile(const std::string& fileName, std::string_view bytes,
                                        const NumberFormat& format);

// A project (IsProjectFile) that does not read shows its message and leaves the table as it
// was; its points are recalculated with `format`'s separators. A report read from its file
// counts as saved. Returns how many rows of a loaded project took recalculated cells
// (RecalculatedRows); 0 for an okz file and when nothing was loaded.
int LoadReportFileInto(ReportModel& model, FileDialog& openDialog, MessageSink& messages,
                       const NumberFormat& format = {});

// What the report window's status bar says after a load whose rows took recalculated cells;
// empty for none.
std::string RecalculatedRowsText(int rows);

} // namespace zomir
