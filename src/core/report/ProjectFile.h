// SPDX-License-Identifier: MIT
// The Zomir project file (*.zomir): the report as UTF-8 JSON. Beside each row's twelve cells as
// the grid shows them it keeps, for a point that has them, the texts the point was calculated
// from (the circuit's fields, the device dialog's fields and whether the device was confirmed).
// The computed values are not stored: loading recalculates them from those texts. A project
// whose note was given its particulars keeps them in a member of their own, "document"; a
// project without it reads as one whose report has none.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/FileBytes.h"
#include "common/NumberText.h"
#include "report/ReportTable.h"

namespace zomir {

// The newest format version this program writes; it reads every version up to it. Version 2
// adds the device's part as shown (a row's "deviceAsShown"); a project without it is written as
// version 1, which older programs read. The particulars ("document") do not change the
// version: they are an optional member that a reader of version 1 passes over.
inline constexpr int kProjectFormatVersion = 2;

// The bytes of a project for a table: the rows from row 0 to the last row with a name (as the
// okz file has them) and the particulars where the table has them, pretty-printed JSON ending
// with a line end.
std::string ProjectFileBytes(const ReportTable& table);

enum class ProjectStatus {
    Read,     // the rows are in Rows
    Empty,    // no bytes, or blanks only
    Foreign,  // not a Zomir project: not JSON at all, or JSON of something else
    Damaged,  // a Zomir project, or JSON that may have been one, that cannot be read whole
    Newer,    // a project of a format version newer than this program's
    // JSON that no project can be, refused before any of its values is built: more than
    // 8 million values (a project of 25,000 points holds 1.8 million), or more than 64 levels
    // of nesting (a project has 6)
    TooManyValues,
    TooDeep,
};

struct ProjectContent {
    ProjectStatus Status = ProjectStatus::Damaged;
    int Version = 0;  // the file's format version, where it gives one
    std::vector<ReportRow> Rows;
    // Rows whose stored cells showed other values than their inputs give: they took the
    // recalculated cells. Cells that differ only by the saving user's separators do not count.
    int RecalculatedRows = 0;
    std::optional<DocumentParticulars> Particulars;  // a member "document" that reads whole
};

// Reads a project. A point with inputs gets its record recalculated from them with `format`'s
// separators and no messages, and its cells from that record (the name stays); inputs that no
// longer calculate make the file damaged. So does
// a cell that no report holds: one with a "|", a line end or a character outside
// Windows-1251, which the okz file could not write. Any bytes are accepted.
ProjectContent ParseProjectFile(std::string_view bytes, const NumberFormat& format);

// The message that a load which did not read shows; empty for ProjectStatus::Read.
std::string ProjectStatusMessage(const ProjectContent& content);

// A file name ending in ".zomir", in any case.
bool HasProjectExtension(const std::string& fileName);
// Whether a load takes the file for a project: by its name, or by its first character other
// than a blank or the UTF-8 byte order mark, "{", which no okz file begins with.
bool IsProjectFile(const std::string& fileName, std::string_view bytes);

// The file operations. Failures raise InOutError with the platform's text. Saving replaces
// the file safely, as the okz file's save does (SaveFileBytes).
void SaveProjectFile(const ReportTable& table, const std::string& fileName,
                     const TemporaryFileOpener& openTemporary = {});
ProjectContent LoadProjectFile(const std::string& fileName, const NumberFormat& format);

} // namespace zomir
