// SPDX-License-Identifier: MIT
// The calculation note on paper and in PDF: the core lays the report out as A4 pages of
// primitives in points, measured by the advances of the note's fonts, and writes them as a PDF
// file with those fonts embedded (plot/PdfDocument.h); this hands the core the fonts as Qt has
// them, and draws the same pages onto a printer, each glyph at the same advance.
#pragma once
#include <QByteArray>
#include <QFont>
#include <memory>
#include <string>
#include <vector>

#include "common/NumberText.h"
#include "note/CalculationNote.h"
#include "plot/FontChain.h"
#include "plot/Picture.h"
#include "report/ReportTable.h"

class QPagedPaintDevice;
class QPrinter;

namespace zomir {

// kNoteFont at kNoteFontSize, as the note's texts are measured and drawn: unhinted, each glyph
// at its advance (no kerning, no shaping), as the PDF file places them.
QFont NoteFont();

// The fonts the note's texts are set in, read once from Qt's font system: NoteFont() and its
// bold, each followed by the fonts Qt falls back to for the characters of the note's notation
// that it lacks, and by DejaVu. Each glyph's advance is the one Qt draws it with at
// kNoteFontSize, so that the layout, the PDF file and the printer agree. Empty chains where
// the note's font has no TrueType outlines: the note is then measured and drawn by Qt alone.
std::shared_ptr<const TextFonts> NoteTextFonts();

// What the note says about itself: "Зомир", the program's version, today's date as the user's
// regional settings write it, and the report file's name without its folder (empty: none).
NoteInfo MakeNoteInfo(const std::string& reportFileName);

// The note's pages, measured in NoteTextFonts() (else in NoteFont()). Floating-point faults
// propagate.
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

// The pages as a PDF document titled `title` (no pages: one blank page), written by the core
// in NoteTextFonts(); by Qt's PDF writer where those are empty.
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
