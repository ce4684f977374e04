// SPDX-License-Identifier: MIT
// The calculation note on paper and in PDF: the core lays the report out as A4 pages of
// primitives in points, measured with the note's font as Qt draws it; this draws those pages
// onto a printer or a PDF writer, one device page for each, turned as the page is.
#pragma once
#include <QByteArray>
#include <QFont>
#include <string>
#include <vector>

#include "common/NumberText.h"
#include "note/CalculationNote.h"
#include "plot/Picture.h"
#include "report/ReportTable.h"

class QPagedPaintDevice;
class QPrinter;

namespace zomir {

// kNoteFont at kNoteFontSize, as the note's texts are measured and drawn.
QFont NoteFont();

// What the note says about itself: "Зомир", the program's version, today's date as the user's
// regional settings write it, and the report file's name without its folder (empty: none).
NoteInfo MakeNoteInfo(const std::string& reportFileName);

// The note's pages, measured in NoteFont(). Floating-point faults propagate.
std::vector<Picture> LayoutNote(const ReportTable& table, const NoteInfo& info, const NumberFormat& format);

// Draws the pages onto a device that pages (QPdfWriter, QPrinter), one device page for each,
// A4 portrait or landscape as the page's width and height are, a point of the page to a point
// of the paper. The device's paint rectangle must start at the paper's corner (full page).
void PaintNotePages(QPagedPaintDevice& device, const std::vector<Picture>& pages);

// Prints the pages onto a printer or its preview: one A4 portrait job, each page on a sheet of
// its own, a point of the page to a point of the paper; a landscape page is drawn turned a
// quarter counter-clockwise onto its sheet, its top along the sheet's left edge. A printer
// takes its paper's size and orientation for the whole job when it starts (Qt refuses a
// change while it prints, and its preview shows what the printer gets), so the pages cannot
// turn the paper the way they turn a PDF file's. The printer must print full page.
void PrintNotePages(QPrinter& printer, const std::vector<Picture>& pages);

// The pages as a PDF document titled `title` (no pages: one blank page).
QByteArray NotePdf(const std::vector<Picture>& pages, const QString& title);

// Writes the note's PDF to the file, safely replacing a file of that name (SaveFileBytes).
// Failures raise InOutError with the platform's text.
void WriteNotePdf(const std::vector<Picture>& pages, const std::string& fileName);

// The report for a note written from the command line, read as "Загрузить файл..." reads it:
// a Zomir project (by its name or its first character) with how its points were calculated,
// recalculated with `format`'s separators, else an okz file's rows, a damaged one taken as it
// reads. A project that does not read gives the message the window would show.
struct NoteReport {
    ReportTable Table;
    bool Damaged = false;  // an okz file with damaged lines
    std::string Refusal;   // a project that did not read: why; empty when read
};
// Failures to read raise InOutError with the platform's text.
NoteReport ReadReportForNote(const std::string& fileName, const NumberFormat& format);

} // namespace zomir
