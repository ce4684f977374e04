// SPDX-License-Identifier: MIT
// The calculation note: the report laid out once as A4 pages of drawing primitives, in
// points (1/72 inch, origin at the page's top left). The windows draw the pages with QPainter
// onto a PDF file or a printer; nothing here knows how.
//
// What it holds: a title page part (title, program and version, date, the report's file name),
// the method, one block for each point that keeps how it was calculated (the transformer, its
// segments, the contact and arc resistance, the loop with its formula and numbers, the current,
// the device and the verdict, the reach of each segment), and the report table with every row
// of the grid. A block never splits across pages; every primitive stays inside its page.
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

// The pages in order: the title, the method and the points' blocks on A4 portrait pages, the
// report table on A4 landscape pages with its headings repeated on each (made smaller where
// its widest texts need it). Every sheet carries the frame and the title block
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
