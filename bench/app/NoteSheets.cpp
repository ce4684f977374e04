// SPDX-License-Identifier: MIT
// The calculation note's sheets for whole-process timings (bench/note-pdf.sh):
//   bench_NoteSheets project OUT.zomir [points]   a realistic project: every point calculated
//                                                  from its inputs, 3 to 6 segments and a device
//   bench_NoteSheets dump PROJECT OUT.txt          the note's primitives as zomir lays them out,
//                                                  each text's start already placed
//   bench_NoteSheets drawtext DUMP OUT.pdf         the primitives onto a QPdfWriter, one
//                                                  QPainter::drawText for each text
//   bench_NoteSheets glyphruns DUMP OUT.pdf        the same, each distinct text shaped once and
//                                                  drawn from its glyph runs
//   bench_NoteSheets preview PROJECT               the note laid out and shown in the print
//                                                  preview: the time until the window answers
// drawtext and glyphruns do no layout work: they show what drawing the same sheets costs in
// Qt alone.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QWidget>
#include <QTextLayout>
#include <QTimer>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "calc/ConductorTable.h"
#include "calc/ShortCircuit.h"
#include "calc/TransformerTable.h"
#include "common/RecordingMessages.h"
#include "device/ProtectiveDevice.h"
#include "NoteOutput.h"
#include "PicturePainter.h"
#include "platform/PrintDialogs.h"
#include "report/PointDetails.h"
#include "report/ProjectFile.h"
#include "report/ReportPoint.h"
#include "TestCircuit.h"

using namespace zomir;

namespace {

// The same sequence on every system (std::mt19937's distributions are not).
class Sequence {
public:
    // Returns a number from 0 to below - 1; below must not be 0, as it divides. The 64-bit state
    // wraps around on overflow, which is well defined for unsigned numbers. The result comes from
    // the upper 31 bits because the low bits of such a generator repeat after short periods.
    std::uint32_t Next(std::uint32_t below)
    {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state_ >> 33) % below;
    }
    // N is taken from the array itself, so the index cannot run past its end. Each call moves the
    // sequence on by one step, so adding or removing a Pick changes everything drawn after it.
    template <typename T, std::size_t N>
    const T& Pick(const T (&items)[N])
    {
        return items[Next(N)];
    }

private:
    // Each Sequence starts from this fixed state, so repeated runs of one build with the same
    // number of points work on the same project and their times can be compared.
    std::uint64_t state_ = 20270102;
};

// One point as an engineer types it: a transformer, a feeder of 3 to 6 segments that grow
// thinner towards the load, the arc's resistance, a breaker or a fuse.
CircuitInput RandomCircuit(Sequence& random)
{
    static const char* const powers[] = {"100", "160", "250", "400", "630", "1000"};
    static const char* const sections[] = {"240", "185", "150", "120", "95", "70", "50", "35",
                                           "25", "16", "10", "6", "4", "2.5"};
    static const char* const lengths[] = {"12", "25", "40", "55", "80", "120", "150", "210", "35.5", "7.2"};
    // Three of the four entries are "нет", so about one segment in four gets "2".
    static const char* const parallels[] = {"нет", "нет", "нет", "2"};
    CircuitInput in = test::DefaultInput();
    in.TransPowerText = random.Pick(powers);
    in.WindKindText = random.Pick(WindKindColumns);
    // Next(4) gives 0 to 3, hence 3 to 6 segments; the sum must stay within kSegmentCount, the
    // size of the input's arrays.
    const int segments = 3 + static_cast<int>(random.Next(4));
    std::size_t section = random.Next(4);
    for (int i = 0; i < segments; ++i) {
        // The index only moves forward, so a section is never thicker than the one before it.
        // Starting at 2 ("150"), a step of 3 leads to 5 ("70"); a step of 0 repeats the section.
        // The bound holds the index at the last entry, "2.5", however many steps follow.
        section = std::min<std::size_t>(std::size(sections) - 1, section + random.Next(4));
        in.FfLineText[i] = sections[section];
        // The same entry or the next thinner one: for "70" this is "70" or "50". At "2.5" the
        // bound leaves only "2.5".
        in.FnLineText[i] = sections[std::min<std::size_t>(std::size(sections) - 1, section + random.Next(2))];
        in.StuffLineText[i] = random.Pick(StuffColumns);
        in.KindPerformLineText[i] = random.Pick(KindPerformColumns);
        in.LengthLineText[i] = random.Pick(lengths);
        in.QuanParLineText[i] = random.Pick(parallels);
    }
    // A whole number from 10 to 49.
    in.RArcText = std::to_string(10 + random.Next(40));
    return in;
}

DeviceInput RandomDevice(Sequence& random)
{
    static const char* const rated[] = {"16", "25", "32", "40", "63", "100"};
    static const char* const multiples[] = {"3 (\"A\")", "5 (\"B\")", "10 (\"C\")", "20 (\"D\")"};
    static const char* const fuses[] = {"ППН", "ПН2", "НПН"};
    static const char* const ratings[] = {"16", "25", "32", "63", "100"};
    static const char* const times[] = {"Тср < 5 с", "Тср < 0,4 с"};
    static const char* const factors[] = {"1.1", "1.25", "1.4"};
    // Two draws in three make a breaker, the third a fuse.
    if (random.Next(3) != 0)
        return test::Breaker(random.Pick(rated), random.Pick(multiples), random.Pick(factors));
    return test::Fuse(random.Pick(fuses), random.Pick(ratings), random.Pick(times), random.Pick(factors));
}

// Draws circuits and devices until the wanted number of points has been accepted, then saves them
// in one go. The row number moves on only for an accepted point, so rows and names stay without
// gaps however many draws are refused.
int WriteProject(const std::string& fileName, int points)
{
    const NumberFormat format;
    Sequence random;
    ReportTable table;
    table.SetRowCount(points);
    int row = 0;
    while (row < points) {
        // A combination the tables lack (aluminium of 1.5 mm², an overhead line of 2.5 mm², a
        // fuse rating a type does not make) is typed again, as a user would.
        RecordingMessages messages;
        // Made anew for each attempt, so nothing of a refused circuit or its record carries over
        // into the next one.
        auto details = std::make_shared<PointDetails>();
        details->Circuit = RandomCircuit(random);
        if (Calculate(details->Circuit, details->Record, messages) != CalcOutcome::CalcOk)
            continue;
        details->HasDevice = true;
        details->Device = RandomDevice(random);
        // Needs the record that Calculate has just filled, so the device can only be tried after
        // the circuit. A refusal here drops the circuit too, and both are drawn again.
        if (!CalculateTripCurrent(details->Device, details->Record, messages, format))
            continue;
        ReportRow made = MakeReportRow("Т-" + std::to_string(row + 1), details->Record, format, details);
        table.SetRow(row++, made);
    }
    SaveProjectFile(table, fileName);
    return 0;
}

// One primitive a line, tab-separated, the text last.
//   P width height                                  a new sheet
//   L x1 y1 x2 y2 stroke                            stroke: r g b width style
//   R x y w h filled r g b outlined stroke
//   Y n x y ... stroke                              polyline
//   G n x y ... r g b                               polygon
//   C x y radius r g b outlined stroke
//   T x y angle scale bold r g b text               x, y: the baseline's start
void WriteStroke(std::ostream& out, const Stroke& s)
{
    // The casts make the channels and the style come out as numbers: a byte-sized channel would be
    // written as a character. ReadPen takes the fields back in this order: colour, width, style.
    out << '\t' << int(s.Colour.Red) << '\t' << int(s.Colour.Green) << '\t' << int(s.Colour.Blue) << '\t' << s.Width
        << '\t' << int(s.Style);
}

void WriteColour(std::ostream& out, const Rgb& c)
{
    out << '\t' << int(c.Red) << '\t' << int(c.Green) << '\t' << int(c.Blue);
}

// The count goes first because other fields follow the points on the same line; ReadPoints could
// not tell otherwise where the points end.
void WritePoints(std::ostream& out, const std::vector<PicturePoint>& points)
{
    out << '\t' << points.size();
    for (const PicturePoint& p : points)
        out << '\t' << p.X << '\t' << p.Y;
}

// Lays the note out once and writes its primitives as text, so that DrawDump can draw the same
// sheets without any layout of its own. Anchors are resolved here, while the fonts are at hand to
// measure with.
int WriteDump(const std::string& projectName, const std::string& dumpName)
{
    const NoteReport report = ReadReportForNote(projectName, NumberFormat{});
    if (!report.Refusal.empty()) {
        std::fprintf(stderr, "%s\n", report.Refusal.c_str());
        return 1;
    }
    const std::vector<Picture> pages = LayoutNote(report.Table, MakeNoteInfo(projectName), NumberFormat{});
    std::ofstream out(dumpName);
    // 17 significant digits bring a double back unchanged when it is read, so the drawn sheets do
    // not shift by rounding.
    out.precision(17);
    for (const Picture& page : pages) {
        const QFont plain = PictureFont(page.FontFamily.c_str(), page.FontSize);
        const QFont bold = PictureFont(page.FontFamily.c_str(), page.FontSize, true);
        // The sheet's line also carries the font's size and family, from which DrawDump makes its
        // fonts. The family comes last because its name may hold spaces.
        out << "P\t" << page.Width << '\t' << page.Height << '\t' << page.FontSize << '\t' << page.FontFamily << '\n';
        for (const Primitive& item : page.Items) {
            if (const auto* line = std::get_if<LinePrimitive>(&item)) {
                out << "L\t" << line->From.X << '\t' << line->From.Y << '\t' << line->To.X << '\t' << line->To.Y;
                WriteStroke(out, line->Pen);
            } else if (const auto* rect = std::get_if<RectPrimitive>(&item)) {
                out << "R\t" << rect->Rect.X << '\t' << rect->Rect.Y << '\t' << rect->Rect.Width << '\t'
                    << rect->Rect.Height << '\t' << rect->Filled;
                WriteColour(out, rect->Fill);
                out << '\t' << rect->Outlined;
                WriteStroke(out, rect->Pen);
            } else if (const auto* polyline = std::get_if<PolylinePrimitive>(&item)) {
                out << 'Y';
                WritePoints(out, polyline->Points);
                WriteStroke(out, polyline->Pen);
            } else if (const auto* polygon = std::get_if<PolygonPrimitive>(&item)) {
                out << 'G';
                WritePoints(out, polygon->Points);
                WriteColour(out, polygon->Fill);
            } else if (const auto* circle = std::get_if<CirclePrimitive>(&item)) {
                out << "C\t" << circle->Centre.X << '\t' << circle->Centre.Y << '\t' << circle->Radius;
                WriteColour(out, circle->Fill);
                out << '\t' << circle->Outlined;
                WriteStroke(out, circle->Pen);
            } else if (const auto* text = std::get_if<TextPrimitive>(&item)) {
                // A size of 0 or less stands for the page's own font size. A text of size 8 on a
                // page of size 10 gets the scale 0.8.
                const double scale = text->Size > 0 ? text->Size / page.FontSize : 1.0;
                QFont font = text->Bold ? bold : plain;
                // Without hinting the advances grow in proportion to the size, so a width measured
                // at the page's size can be multiplied by the scale. DrawDump sets the same
                // preference; otherwise its texts could be wider or narrower than measured here.
                font.setHintingPreference(QFont::PreferNoHinting);
                const double width = QFontMetricsF(font).horizontalAdvance(QString::fromStdString(text->Text)) * scale;
                // How far the start lies from the anchor along the baseline: a text 40 wide starts
                // at -20 when anchored in the middle, at -40 when anchored at its end, and at 0
                // otherwise.
                const double start = text->Anchor == TextAnchor::Middle ? -width / 2
                                     : text->Anchor == TextAnchor::End  ? -width
                                                                        : 0;
                // Along the text's own direction.
                const double angle = text->Angle * 3.14159265358979323846 / 180;
                // The shift follows the turned baseline. With an angle of 90 the cosine is
                // practically 0 and the sine 1, so a start of -20 moves the point 20 up the sheet
                // and leaves x as it was. The sign agrees with QPainter::rotate, where y points
                // down.
                out << "T\t" << text->At.X + start * std::cos(angle) << '\t' << text->At.Y + start * std::sin(angle)
                    << '\t' << text->Angle << '\t' << scale << '\t' << text->Bold;
                WriteColour(out, text->Colour);
                // Last on the line, so that spaces and tabs in it need no escaping. A line break
                // in it would end the primitive early, as the reader takes one line for each.
                out << '\t' << text->Text;
            }
            // A primitive that none of the branches matched would leave an empty line, which
            // DrawDump passes over.
            out << '\n';
        }
    }
    // A failed opening or an earlier failed write stays set in the stream, so one test here stands
    // for a test after each line.
    return out ? 0 : 1;
}

// One T line as read back. The point is already the start of the baseline, so no anchor is kept,
// and the scale applies to the page's font size.
struct DumpText {
    QPointF at;
    double angle = 0;
    double scale = 1;
    bool bold = false;
    QColor colour;
    QString text;
};

// Takes three fields and leaves the stream at the next one. The readers keep no position of their
// own, so they must be called in the order in which the fields were written.
QColor ReadColour(std::istream& in)
{
    int r = 0, g = 0, b = 0;
    in >> r >> g >> b;
    return QColor(r, g, b);
}

QPen ReadPen(std::istream& in)
{
    const QColor colour = ReadColour(in);
    double width = 1;
    int style = 0;
    in >> width >> style;
    QPen pen(colour, width);
    if (style != 0) {
        // Qt counts a dash pattern in pen widths, not in points, hence the division: a dash of 3
        // with a pen of 0.5 becomes 6. The width of a dashed stroke must therefore not be 0. Style
        // 0 never gets here and stays a solid line.
        const DashLengths dash = DashPattern(static_cast<Dash>(style));
        pen.setDashPattern({dash.On / width, dash.Off / width});
        // The default square cap would lengthen each dash by half the pen's width at both ends and
        // narrow the gaps.
        pen.setCapStyle(Qt::FlatCap);
    }
    return pen;
}

QPolygonF ReadPoints(std::istream& in)
{
    std::size_t n = 0;
    in >> n;
    // A count that cannot be read leaves n at 0, and the result is an empty polygon.
    QPolygonF points;
    for (std::size_t i = 0; i < n; ++i) {
        double x = 0, y = 0;
        in >> x >> y;
        points << QPointF(x, y);
    }
    return points;
}

// Each distinct text of a font shaped once, as glyph runs from the text's start.
class GlyphRunCache {
public:
    // The key is the text alone, with one table for plain and one for bold, so a text keeps the
    // font it was first shaped with: one cache serves a single family and size. The returned
    // reference points into the table and may become invalid with the next text added to it, so
    // the runs are to be drawn before the next call.
    const QList<QGlyphRun>& Runs(const QString& text, const QFont& font, bool bold)
    {
        QHash<QString, QList<QGlyphRun>>& runs = bold ? bold_ : plain_;
        auto found = runs.constFind(text);
        if (found != runs.constEnd())
            return *found;
        QTextLayout layout(text, font);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        // Wide enough that the text is never broken. Only one line is created, and anything
        // wrapped past it would be missing from the runs.
        line.setLineWidth(1e9);
        layout.endLayout();
        QList<QGlyphRun> shaped = layout.glyphRuns();
        // The runs come placed at the line's ascent; a text is drawn from its baseline.
        for (QGlyphRun& run : shaped) {
            // positions() returns a copy, so the moved points have to be set back into the run.
            // With an ascent of 9, a glyph on the baseline comes at y = 9 and ends up at 0.
            QList<QPointF> positions = run.positions();
            for (QPointF& p : positions)
                p.ry() -= line.ascent();
            run.setPositions(positions);
        }
        return *runs.insert(text, shaped);
    }

private:
    QHash<QString, QList<QGlyphRun>> plain_;
    QHash<QString, QList<QGlyphRun>> bold_;
};

// Reads the dump line by line and draws each primitive at once. A P line has to come before the
// primitives of its sheet: it starts the page, sets the scale and makes the fonts that the
// following lines use. Returns 1 when the dump or the PDF file cannot be opened.
int DrawDump(const std::string& dumpName, const std::string& pdfName, bool glyphRuns)
{
    std::ifstream in(dumpName);
    QFile file(QString::fromStdString(pdfName));
    if (!in || !file.open(QIODevice::WriteOnly))
        return 1;
    // File, writer and painter are declared in this order because each uses the one before it, and
    // they are destroyed in reverse.
    QPdfWriter writer(&file);
    writer.setResolution(1200);
    // With zero margins the painter's origin is the corner of the sheet, which the dump's
    // coordinates count from.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
    QPainter painter;
    GlyphRunCache cache;
    QFont plain, bold;
    bool first = true;
    std::string lineText;
    while (std::getline(in, lineText)) {
        std::istringstream line(lineText);
        char kind = 0;
        line >> kind;
        if (kind == 'P') {
            double width = 0, height = 0, size = 0;
            std::string family;
            line >> width >> height >> size;
            // Drops the tab after the size; getline then takes the rest of the line as the family,
            // spaces included.
            line.get();
            std::getline(line, family);
            const QPageLayout::Orientation turn = width > height ? QPageLayout::Landscape : QPageLayout::Portrait;
            // A page takes the orientation that is set when it begins. painter.begin starts the
            // first page by itself, so newPage is called only from the second sheet on; calling it
            // for the first would leave a blank sheet in front.
            if (first) {
                writer.setPageOrientation(turn);
                painter.begin(&writer);
                painter.setRenderHint(QPainter::Antialiasing, true);
                painter.setRenderHint(QPainter::TextAntialiasing, true);
                first = false;
            } else {
                writer.setPageOrientation(turn);
                writer.newPage();
            }
            // The scale turns points into the writer's units: at 1200 dots an inch one point is
            // 1200 / 72, about 16.7 units. Without the reset each new sheet would multiply its
            // scale by that of the sheet before.
            painter.resetTransform();
            painter.scale(writer.logicalDpiX() / 72.0, writer.logicalDpiY() / 72.0);
            plain = PictureFont(family.c_str(), size);
            bold = PictureFont(family.c_str(), size, true);
            plain.setHintingPreference(QFont::PreferNoHinting);
            bold.setHintingPreference(QFont::PreferNoHinting);
        } else if (kind == 'L') {
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            line >> x1 >> y1 >> x2 >> y2;
            painter.setPen(ReadPen(line));
            painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
        } else if (kind == 'R') {
            double x = 0, y = 0, w = 0, h = 0;
            bool filled = false, outlined = false;
            line >> x >> y >> w >> h >> filled;
            const QColor fill = ReadColour(line);
            line >> outlined;
            // The colour, the flag and the pen are read whether or not the rectangle uses them, as
            // their fields are on each R line.
            const QPen pen = ReadPen(line);
            const QRectF r(x, y, w, h);
            if (filled && outlined) {  // as zomir draws a head cell: one rectangle
                painter.setPen(pen);
                painter.setBrush(fill);
                painter.drawRect(r);
            } else if (filled) {
                painter.fillRect(r, fill);
            } else if (outlined) {
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(r);
            }
        } else if (kind == 'Y') {
            const QPolygonF points = ReadPoints(line);
            QPen pen = ReadPen(line);
            // The default bevel join would cut off the corners of a curve drawn with a thick pen.
            pen.setJoinStyle(Qt::RoundJoin);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawPolyline(points);
        } else if (kind == 'G') {
            const QPolygonF points = ReadPoints(line);
            painter.setPen(Qt::NoPen);
            painter.setBrush(ReadColour(line));
            painter.drawPolygon(points);
        } else if (kind == 'C') {
            double x = 0, y = 0, radius = 0;
            bool outlined = false;
            line >> x >> y >> radius;
            const QColor fill = ReadColour(line);
            line >> outlined;
            const QPen pen = ReadPen(line);
            // drawEllipse outlines with whatever pen is set, so a circle without an outline needs
            // NoPen, not just the absence of a new pen.
            painter.setPen(outlined ? pen : QPen(Qt::NoPen));
            painter.setBrush(fill);
            painter.drawEllipse(QPointF(x, y), radius, radius);
        } else if (kind == 'T') {
            DumpText text;
            double x = 0, y = 0;
            line >> x >> y >> text.angle >> text.scale >> text.bold;
            text.at = QPointF(x, y);
            text.colour = ReadColour(line);
            // Skips only the one tab before the text, so that spaces at the text's own start are
            // kept.
            line.get();
            std::string rest;
            std::getline(line, rest);
            text.text = QString::fromStdString(rest);
            const QFont& font = text.bold ? bold : plain;
            // Keeps this text's shift, turn and scale away from the primitives that follow.
            painter.save();
            // The shift comes first, so the text turns and scales about its own start, which stays
            // where the dump put it. The scale is applied to the painter and not to the font, as
            // the width was measured in WriteDump.
            painter.translate(text.at);
            painter.rotate(text.angle);
            if (text.scale != 1)
                painter.scale(text.scale, text.scale);
            painter.setPen(text.colour);
            if (glyphRuns) {
                // Glyph runs carry their own font, so the painter's font is set only for drawText.
                for (const QGlyphRun& run : cache.Runs(text.text, font, text.bold))
                    painter.drawGlyphRun(QPointF(0, 0), run);
            } else {
                painter.setFont(font);
                painter.drawText(QPointF(0, 0), text.text);
            }
            painter.restore();
        }
    }
    // A dump without a P line never started the painter, and then there is nothing to end.
    if (!first)
        painter.end();
    return 0;
}

// As "Печать..." does it: the pages laid out, then the preview drawn from them; the clock stops
// at the first event the preview's own loop takes after it has shown its sheets.
int TimePreview(const std::string& projectName)
{
    // Started before the project is read, so both printed times include reading it.
    QElapsedTimer clock;
    clock.start();
    const NoteReport report = ReadReportForNote(projectName, NumberFormat{});
    const std::vector<Picture> pages = LayoutNote(report.Table, MakeNoteInfo(projectName), NumberFormat{});
    const double laidOut = clock.nsecsElapsed() / 1e6;
    QWidget owner;
    PlatformPrintDialog dialog(&owner);
    double shown = 0;
    // Set before Execute, which does not return while the preview is open; the timer waits for the
    // preview's own event loop. The time is taken before the window is closed, so closing it is
    // not counted, and the close lets Execute return without a user.
    QTimer::singleShot(0, &owner, [&] {
        shown = clock.nsecsElapsed() / 1e6;
        if (QWidget* preview = QApplication::activeModalWidget())
            preview->close();
    });
    dialog.Execute([&pages](QPrinter& printer) { PaintNotePages(printer, pages); });
    // The second time counts from the same start as the first: 400 and 900 would mean that the
    // preview itself took 500 ms.
    std::printf("%zu sheets: laid out in %.0f ms, the preview answers after %.0f ms\n", pages.size(), laidOut, shown);
    return 0;
}

} // namespace

// Picks the mode by its name and number of arguments, the program's own name counted among them.
// The application object comes first because measuring and drawing text need it as much as the
// preview does. Returns 2 for a wrong call, apart from the 1 of a mode that failed.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // value() gives an empty string for an argument that is not there, so a call without any
    // matches no mode and ends at the usage text.
    const std::string mode = arguments.value(1).toStdString();
    auto argument = [&](int i) { return arguments.value(i).toLocal8Bit().toStdString(); };
    if (mode == "project" && arguments.size() >= 3)
        return WriteProject(argument(2), arguments.size() > 3 ? arguments[3].toInt() : 1001);
    if (mode == "dump" && arguments.size() == 4)
        return WriteDump(argument(2), argument(3));
    if ((mode == "drawtext" || mode == "glyphruns") && arguments.size() == 4)
        return DrawDump(argument(2), argument(3), mode == "glyphruns");
    if (mode == "preview" && arguments.size() == 3)
        return TimePreview(argument(2));
    std::fprintf(stderr, "usage: bench_NoteSheets project OUT.zomir [points] | dump PROJECT OUT.txt |"
                         " drawtext DUMP OUT.pdf | glyphruns DUMP OUT.pdf | preview PROJECT\n");
    return 2;
}
