// SPDX-License-Identifier: MIT
// The calculation note: the report laid out once as A4 pages of drawing primitives, in
// points (1/72 inch, origin at the page's top left). The PDF writer (plot/PdfDocument.h) writes
// the pages as a file, the windows draw them with QPainter onto a printer; nothing here knows how.
//
// What it holds, in sections: the title part (title, program and version, date, the report's
// file name); "1 Исходные данные" with each distinct transformer once (power, scheme, Rт, Xт,
// Zт and their thirds), each distinct line once (the transformer and all six segments' texts)
// with the points it feeds and its segments (kind, material, sections, parallel conductors,
// length, the conductors' per-metre r and x, R and X, the sums), and each point's transformer,
// line, contact and arc resistance and device; "2 Методика расчета" (the loop's sum,
// U = 400/√3 ≈ 231 В, the rule of ПУЭ 1.7.79 and table 1.7.1, what the tables are);
// "3 Расчет по точкам", a compact block for each point with inputs (its feed, the sums with the
// values they add, the current, the device, the verdict), several to a sheet and never split;
// "4 Результаты", the report table's points without the grid's empty rows and with the verdict
// in words; "5 Выводы"; and where points keep inputs, the network's diagram (network/
// NetworkDiagram.h) fitted into the frame's room of landscape sheets, last, since it shows the
// currents and verdicts of the sections before it. Every primitive stays inside its page.
#pragma once
#include <string>
#include <vector>

#include "common/NumberText.h"
#include "plot/Picture.h"
#include "plot/ReachPicture.h"
#include "report/ReportTable.h"

namespace zomir {

// A4 in points.
inline constexpr double kNoteShortSide = 595.28;
inline constexpr double kNoteLongSide = 841.89;

// The margins of a plain sheet, in points: every primitive stays inside them, the page
// number's line included.
inline constexpr double kNoteMarginLeft = 20 * 72 / 25.4;
inline constexpr double kNoteMarginRight = 10 * 72 / 25.4;
inline constexpr double kNoteMarginTop = 15 * 72 / 25.4;
inline constexpr double kNoteMarginBottom = 15 * 72 / 25.4;

// Every text is in this family; body texts at this size (points), headings at their own Size.
inline constexpr const char* kNoteFont = "Times New Roman";
inline constexpr double kNoteFontSize = 10;

// What the note says about itself.
struct NoteInfo {
    std::string Program;   // "Зомир"
    std::string Version;   // "2.1"
    std::string Date;      // "02.01.2027", the same under every regional setting
    std::string FileName;  // the report's file name as the user sees it; empty when it has none
};

// The pages in order: sections 1 to 3 on A4 portrait pages, the results on A4 landscape pages
// with their headings repeated on each (made smaller where their widest texts need it, a long
// name wrapped in its cell), the conclusions on portrait pages, the diagram's landscape sheets. Every sheet carries the frame and the title block
// (note/TitleBlock.h) filled from the table's particulars (empty cells where it has none) with
// the sheet's number and, on the first, the sheet count; particulars that ask for plain sheets
// get today's margins and "Лист N из M" at the bottom right of every page instead. Each Picture's
// Width x Height is A4 portrait or landscape. Numbers are written with `format`'s
// separators, as the windows write them; typed inputs and cells read from a file too (a "."
// between digits becomes the decimal separator), and straight quotes are written « ». `metrics` measures texts in kNoteFont at
// kNoteFontSize; a text of another size is as wide, scaled by the sizes' ratio.
// Floating-point faults propagate.
std::vector<Picture> LayoutCalculationNote(const ReportTable& table, const NoteInfo& info,
                                           const NumberFormat& format, const TextMetrics& metrics);

} // namespace zomir
