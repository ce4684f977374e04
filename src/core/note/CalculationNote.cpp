// SPDX-License-Identifier: MIT
#include "note/CalculationNote.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <type_traits>
#include <variant>

#include "calc/ProtectionReach.h"
#include "network/NetworkDiagram.h"
#include "network/NetworkTree.h"
#include "network/SharedLine.h"
#include "note/Notation.h"
#include "note/TitleBlock.h"
#include "note/WindowTexts.h"

namespace zomir {

namespace {

// Lays the calculation note out as a list of page pictures, without drawing anything itself. Texts
// are measured and wrapped into bands, strips with coordinates of their own; bands are gathered
// into blocks, and the pager shifts them to their place on a page and opens new pages as room runs
// out. The portrait part holds the title, the method and the points whose inputs are known; the
// landscape part holds the report table. A part has to be started before its typesetter is made,
// since the page's orientation sets the width, and the pages are numbered last, when their count
// is known.
constexpr double kMarginLeft = kNoteMarginLeft;
constexpr double kMarginRight = kNoteMarginRight;
constexpr double kMarginTop = kNoteMarginTop;
constexpr double kMarginBottom = kNoteMarginBottom;

constexpr double kTitleSize = 14;
constexpr double kHeadingSize = 12;
constexpr double kLineGap = 2;       // between two lines of text
constexpr double kSectionGap = 8;    // before a heading inside a block
constexpr double kBlockGap = 14;     // between two blocks
constexpr double kCellPadding = 3;   // inside a table's cell, each side
constexpr double kIndent = 12;       // the captions under a heading
// A width compared with its room: a text measured at a scaled size may be a hair wider.
constexpr double kSlack = 1e-6;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRule{0x60, 0x60, 0x60};
constexpr Rgb kHeadingFill{0xEE, 0xEE, 0xEE};

const char* const kTitle = "Расчет токов однофазного короткого замыкания";
const char* const kNoInputsMark = "*";
const char* const kDeviceAsShownMark = "**";
const char* const kDeviceAsShownText =
    "значения аппарата защиты приведены так, как их показывает отчет: они не следуют из полей диалога "
    "аппарата защиты";

// Measures at any size: `metrics` is for kNoteFontSize and scales with the size.
class Measure {
public:
    // Keeps a reference, so the metrics must outlive this object and whatever is built on it.
    explicit Measure(const TextMetrics& metrics) : metrics_(metrics) {}

    double Width(const std::string& text, bool bold, double size) const
    {
        // Widths scale linearly with the size: a text 100 wide at kNoteFontSize counts as 50 at
        // half that size.
        return metrics_.Width(text, bold) * size / kNoteFontSize;
    }
    double Ascent(double size) const { return metrics_.Ascent * size / kNoteFontSize; }
    double Descent(double size) const { return metrics_.Descent * size / kNoteFontSize; }
    // Only the ascent and descent scale; the gap stays the same at any size.
    double Line(double size) const { return Ascent(size) + Descent(size) + kLineGap; }

private:
    const TextMetrics& metrics_;
};

// The length of the UTF-8 character that starts at `at`.
std::size_t CharLength(const std::string& text, std::size_t at)
{
    std::size_t length = 1;
    // Continuation bytes have the form 10xxxxxx. "Л" is D0 9B, and 9B & C0 is 80, so its length is
    // 2. The result is at least 1 even on a stray continuation byte, so a loop that steps by it
    // moves on.
    while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

// How far a line's width may stand from the sum of its words' and spaces' widths, for each
// space, as a share of the size: the kerning of a letter against a space (in Times New Roman
// and its substitutes a few hundredths of the size, and narrower).
constexpr double kKerningAcrossSpace = 0.1;

// The lines of `text` that fit `width`: broken at spaces, and a word wider than the line
// between its characters. A line growing word by word is measured whole only where the sum of
// its words' widths, give or take the kerning across its spaces, comes near the room: the
// lines break where measuring every growing line would break them.
std::vector<std::string> Wrap(const std::string& text, double width, bool bold, double size, const Measure& measure)
{
    auto fits = [&](const std::string& line) { return measure.Width(line, bold, size) <= width + kSlack; };
    std::vector<std::string> lines;
    std::string line;
    double lineWidth = 0;  // the line's width as summed, within `uncertainty` of its measure
    double uncertainty = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty()) {
            const double summed = lineWidth + measure.Width(" ", bold, size) + measure.Width(word, bold, size);
            const double within = uncertainty + kKerningAcrossSpace * size;
            if (summed + within <= width) {
                line += ' ';
                line += word;
                lineWidth = summed;
                uncertainty = within;
                continue;
            }
            if (summed - within <= width + kSlack) {
                std::string joined = line + ' ' + word;
                const double measured = measure.Width(joined, bold, size);
                if (measured <= width + kSlack) {
                    line = std::move(joined);
                    lineWidth = measured;
                    uncertainty = 0;
                    continue;
                }
            }
        } else if (fits(word)) {
            line = word;
            lineWidth = measure.Width(word, bold, size);
            uncertainty = 0;
            continue;
        }
        if (!line.empty())
            lines.push_back(line);
        line.clear();
        // The word alone, cut between characters where even it is too wide.
        for (std::size_t c = 0; c < word.size();) {
            const std::size_t length = CharLength(word, c);
            const std::string longer = line + word.substr(c, length);
            if (!line.empty() && !fits(longer)) {
                lines.push_back(line);
                line = word.substr(c, length);
            } else {
                line = longer;
            }
            c += length;
        }
        lineWidth = measure.Width(line, bold, size);
        uncertainty = 0;
    }
    if (!line.empty() || lines.empty())
        lines.push_back(line);
    return lines;
}

// Turns a band's own coordinates into page coordinates by moving the primitive in place; sizes and
// radii stay as they are. The last branch takes every other kind of primitive to have a point
// named At, so a new kind without one fails to compile here until it gets its own branch.
void Shift(Primitive& item, double dx, double dy)
{
    auto move = [&](PicturePoint& p) {
        p.X += dx;
        p.Y += dy;
    };
    std::visit(
        [&](auto& primitive) {
            using T = std::decay_t<decltype(primitive)>;
            if constexpr (std::is_same_v<T, LinePrimitive>) {
                move(primitive.From);
                move(primitive.To);
            } else if constexpr (std::is_same_v<T, PolylinePrimitive> || std::is_same_v<T, PolygonPrimitive>) {
                for (PicturePoint& p : primitive.Points)
                    move(p);
            } else if constexpr (std::is_same_v<T, RectPrimitive>) {
                primitive.Rect.X += dx;
                primitive.Rect.Y += dy;
            } else if constexpr (std::is_same_v<T, CirclePrimitive>) {
                move(primitive.Centre);
            } else {
                move(primitive.At);
            }
        },
        item);
}

// A strip across the page: its primitives measured from the strip's top and the left margin.
struct Band {
    // Set by whoever builds the band and not derived from the items: the pager advances by this
    // value alone, so items reaching below it would run into the next band.
    double Height = 0;
    std::vector<Primitive> Items;
};

// Bands that stay together on one page.
struct Block {
    std::vector<Band> Bands;

    double Height() const
    {
        double height = 0;
        for (const Band& band : Bands)
            height += band.Height;
        return height;
    }
    void Add(Band band) { Bands.push_back(std::move(band)); }
    void Add(std::vector<Band> bands)
    {
        for (Band& band : bands)
            Bands.push_back(std::move(band));
    }
    // Blank space is a band without items. It counts in the block's height, and it is placed like
    // the others even where it lands at the top of a page.
    void Space(double height) { Bands.push_back(Band{height, {}}); }
};

// One piece of text in a band.
struct Cell {
    double X = 0;       // from the left margin
    // Also fixes the anchor: middle and end texts are placed against this width.
    double Width = 0;   // the room the text wraps in
    std::string Text;
    TextAnchor Anchor = TextAnchor::Start;
    bool Bold = false;
    Rgb Colour = kBlack;
    double Size = kNoteFontSize;
};

// Turns texts into bands for one page width, so portrait and landscape pages need one each. The
// measure and the format are held by reference and must outlive it.
class Typesetter {
public:
    Typesetter(const Measure& measure, const NumberFormat& format, double width)
        : measure_(measure), format_(format), width_(width)
    {
    }

    const Measure& Fonts() const { return measure_; }
    const NumberFormat& Format() const { return format_; }
    double Width() const { return width_; }

    // Cells side by side, each wrapped in its room; the band is as high as the tallest.
    Band Cells(const std::vector<Cell>& cells, double padding = 0) const
    {
        Band band;
        double height = 0;
        for (const Cell& cell : cells) {
            const std::vector<std::string> lines = Wrap(cell.Text, cell.Width, cell.Bold, cell.Size, measure_);
            // The baseline moves down by the ascent before a line and by the descent and gap after
            // it. The gap follows the last line too, so a cell of n lines is n times Line(size)
            // plus both paddings high, and one-line bands stacked by Paragraph are spaced like the
            // lines of one cell.
            double baseline = padding;
            for (const std::string& line : lines) {
                baseline += measure_.Ascent(cell.Size);
                double x = cell.X;
                // The x of a text is its anchor point. A cell at 10 with a room of 100 puts a
                // start text at 10, a middle one at 60 and an end one at 110.
                if (cell.Anchor == TextAnchor::Middle)
                    x += cell.Width / 2;
                else if (cell.Anchor == TextAnchor::End)
                    x += cell.Width;
                // An empty line draws nothing but still takes its height.
                if (!line.empty()) {
                    TextPrimitive text{{x, baseline}, line, cell.Colour, cell.Anchor, cell.Bold};
                    // Text of the note's normal size carries 0 instead of the number; the pages
                    // themselves are given kNoteFontSize as their font size.
                    text.Size = cell.Size == kNoteFontSize ? 0 : cell.Size;
                    band.Items.emplace_back(std::move(text));
                }
                baseline += measure_.Descent(cell.Size) + kLineGap;
            }
            height = std::max(height, baseline + padding);
        }
        band.Height = height;
        return band;
    }

    // A paragraph across the page, one band a line so that a page may break between them.
    std::vector<Band> Paragraph(const std::string& text, double indent = 0, bool bold = false,
                                double size = kNoteFontSize, Rgb colour = kBlack) const
    {
        std::vector<Band> bands;
        // The lines are already wrapped to this room at this size, so the wrapping inside Cells
        // leaves them whole, one line to a band.
        for (const std::string& line : Wrap(text, width_ - indent, bold, size, measure_))
            bands.push_back(Cells({Cell{indent, width_ - indent, line, TextAnchor::Start, bold, colour, size}}));
        return bands;
    }

    // A caption and its values in columns after it, from `valueX` on or, where the caption is
    // wider, just after it while that leaves the values a quarter of the line.
    Band Values(const std::string& caption, const std::vector<std::string>& values, double valueX,
                Rgb colour = kBlack, bool bold = false) const
    {
        // The caption's end is its indent, its width and a gap of 12. With a line of 500 and
        // valueX 250, a caption 300 wide ends at 324, within the limit of 375, and the values move
        // to 324. One 380 wide would end at 404, so the values stay at 250 and the caption wraps
        // in 250 - 12 - 6 = 232.
        const double captionEnd = kIndent + measure_.Width(caption, false, kNoteFontSize) + 12;
        if (captionEnd > valueX && captionEnd <= 0.75 * width_)
            valueX = captionEnd;
        std::vector<Cell> cells{Cell{kIndent, valueX - kIndent - 6, caption}};
        // The values share the rest of the line equally: three values from 250 on a line of 500
        // get about 83 each, less 6 to keep neighbours apart. The lower bound of 1 avoids a
        // division by zero when there are no values.
        const double room = (width_ - valueX) / static_cast<double>(std::max<std::size_t>(1, values.size()));
        for (std::size_t i = 0; i < values.size(); ++i)
            cells.push_back(Cell{valueX + room * static_cast<double>(i), room - 6, values[i], TextAnchor::Start, bold,
                                 colour});
        return Cells(cells);
    }

private:
    const Measure& measure_;
    const NumberFormat& format_;
    double width_;
};

// A table of text: its columns sized to their widest text, the whole made smaller where it
// is wider than the room.
struct Column {
    std::vector<std::string> Heading;  // one text a line
    TextAnchor Align = TextAnchor::Start;
    double MaxWidth = 0;  // a free text (a name) wraps in at most this much; 0: never wraps
};

struct TableRow {
    std::vector<std::string> Cells;
    Rgb Colour = kBlack;
    std::string Mark;  // drawn at the end of the first cell
};

class Table {
public:
    Table(const Typesetter& set, std::vector<Column> columns, const std::vector<TableRow>& rows, double x,
          double room, bool fill)
        : set_(set), columns_(std::move(columns)), x_(x)
    {
        const Measure& fonts = set.Fonts();
        std::vector<double> natural(columns_.size(), 0);
        for (std::size_t c = 0; c < columns_.size(); ++c)
            for (const std::string& line : columns_[c].Heading)
                natural[c] = std::max(natural[c], fonts.Width(line, true, kNoteFontSize));
        for (const TableRow& row : rows)
            for (std::size_t c = 0; c < columns_.size() && c < row.Cells.size(); ++c) {
                std::string text = row.Cells[c];
                if (c == 0 && !row.Mark.empty())
                    text += " " + row.Mark;
                natural[c] = std::max(natural[c], fonts.Width(text, false, kNoteFontSize));
            }
        for (std::size_t c = 0; c < columns_.size(); ++c)
            if (columns_[c].MaxWidth > 0) {
                double heading = 0;
                for (const std::string& line : columns_[c].Heading)
                    heading = std::max(heading, fonts.Width(line, true, kNoteFontSize));
                natural[c] = std::min(natural[c], std::max(heading, columns_[c].MaxWidth));
            }
        double textWidth = 0;
        for (double w : natural)
            textWidth += w;
        const double padding = 2 * kCellPadding * static_cast<double>(columns_.size());
        double scale = 1;
        if (textWidth + padding > room && textWidth > 0)
            scale = std::max(0.0, room - padding) / textWidth;
        size_ = kNoteFontSize * scale;
        double spare = std::max(0.0, room - padding - textWidth * scale);
        if (!fill)
            spare = 0;
        for (double w : natural)
            widths_.push_back(w * scale + 2 * kCellPadding + spare / static_cast<double>(columns_.size()));
    }

    Band Header() const
    {
        std::vector<Cell> cells;
        double x = x_;
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            // These cells only carry the position and room of each column; the heading texts are
            // added below.
            cells.push_back(Cell{x + kCellPadding, widths_[c] - 2 * kCellPadding, {}, TextAnchor::Middle, true,
                                 kBlack, size_});
            x += widths_[c];
        }
        // Each line of a heading is its own text, so that a heading breaks where it is written to.
        Band band;
        // The heading with the most lines sets the height for all; shorter ones start at the top
        // and leave the rest blank.
        std::size_t lines = 0;
        for (const Column& column : columns_)
            lines = std::max(lines, column.Heading.size());
        const Measure& fonts = set_.Fonts();
        band.Height = 2 * kCellPadding + static_cast<double>(lines) * fonts.Line(size_);
        // The filled frame goes in before the texts: painted in list order after them, it would
        // cover them. It also needs the band's height, so that is set first.
        Frame(band, kHeadingFill);
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            double baseline = kCellPadding;
            for (const std::string& line : columns_[c].Heading) {
                baseline += fonts.Ascent(size_);
                TextPrimitive text{{cells[c].X + cells[c].Width / 2, baseline}, line, kBlack, TextAnchor::Middle, true};
                text.Size = Size();
                band.Items.push_back(std::move(text));
                baseline += fonts.Descent(size_) + kLineGap;
            }
        }
        return band;
    }

    // Cells lays out the texts first because the frame needs the finished height; the frame then
    // goes into a new band ahead of them. A row with fewer cells than columns is filled up with
    // empty ones.
    Band Row(const TableRow& row) const
    {
        std::vector<Cell> cells;
        double x = x_;
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            const std::string text = c < row.Cells.size() ? row.Cells[c] : std::string();
            cells.push_back(Cell{x + kCellPadding, widths_[c] - 2 * kCellPadding, text, columns_[c].Align, false,
                                 row.Colour, size_});
            x += widths_[c];
        }
        Band text = set_.Cells(cells, kCellPadding);
        // An empty row is as high as one with text.
        text.Height = std::max(text.Height, 2 * kCellPadding + set_.Fonts().Line(size_));
        // std::get throws on any other kind of primitive; this holds because Cells makes nothing
        // but texts.
        for (Primitive& item : text.Items)
            std::get<TextPrimitive>(item).Size = Size();
        Band band;
        band.Height = text.Height;
        Frame(band, std::nullopt);
        for (Primitive& item : text.Items)
            band.Items.push_back(std::move(item));
        // The mark is a text of its own, aligned to the right edge of the first cell and on the
        // baseline of its first line, so the marks of different rows stand in one column.
        if (!row.Mark.empty()) {
            TextPrimitive mark{{x_ + widths_[0] - kCellPadding, kCellPadding + set_.Fonts().Ascent(size_)}, row.Mark,
                               row.Colour, TextAnchor::End};
            mark.Size = Size();
            band.Items.emplace_back(std::move(mark));
        }
        return band;
    }

private:
    // The exact comparison works because an unscaled table multiplies kNoteFontSize by exactly 1.
    double Size() const { return size_ == kNoteFontSize ? 0 : size_; }

    // Draws one rectangle per column over the full height of the band, so the band's height must
    // be final before the call.
    void Frame(Band& band, std::optional<Rgb> fill) const
    {
        double x = x_;
        for (double width : widths_) {
            RectPrimitive cell{{x, 0, width, band.Height}, fill.has_value(), fill.value_or(Rgb{}), true, {kRule, 0.5}};
            band.Items.push_back(cell);
            x += width;
        }
    }

    const Typesetter& set_;
    std::vector<Column> columns_;
    double x_;
    double size_ = kNoteFontSize;
    std::vector<double> widths_;
};

// The room a framed sheet leaves its text: inside the frame, clear of its lines and of the
// title block.
constexpr double kFramePadding = 5 * kPointsPerMm;
constexpr double kAboveTitleBlock = 3 * kPointsPerMm;
constexpr double kTitleCellPadding = 0.8 * kPointsPerMm;
constexpr double kTitleTextSize = 9;
constexpr double kTitleSmallSize = 7;

// A text centred in a title block's cell, made smaller where the cell is too narrow for it.
void CellText(Picture& page, const Measure& fonts, const TitleCell* cell, const std::string& text, double size,
              bool bold = false, TextAnchor anchor = TextAnchor::Middle)
{
    if (!cell || text.empty())
        return;
    const double room = cell->Rect.Width - 2 * kTitleCellPadding;
    const double width = fonts.Width(text, bold, size);
    if (width > room && width > 0)
        size *= room / width;
    const double ascent = fonts.Ascent(size);
    const double descent = fonts.Descent(size);
    const double baseline = cell->Rect.Y + (cell->Rect.Height + ascent - descent) / 2;
    double x = cell->Rect.X + cell->Rect.Width / 2;
    if (anchor == TextAnchor::Start)
        x = cell->Rect.X + kTitleCellPadding;
    TextPrimitive primitive{{x, baseline}, text, kBlack, anchor, bold};
    primitive.Size = size;
    page.Items.emplace_back(std::move(primitive));
}

// The name's cell: the object above the document's name, each wrapped, the whole made smaller
// until it fits the cell.
void NameText(Picture& page, const Measure& fonts, const TitleCell* cell, const DocumentParticulars& particulars)
{
    if (!cell)
        return;
    const double room = cell->Rect.Width - 2 * kTitleCellPadding;
    for (double size = 11; size > 4; size -= 0.5) {
        std::vector<std::string> lines;
        for (const std::string* text : {&particulars.Object, &particulars.Name})
            if (!text->empty())
                for (std::string& line : Wrap(*text, room, false, size, fonts))
                    lines.push_back(std::move(line));
        const double height = static_cast<double>(lines.size()) * fonts.Line(size);
        bool fits = height <= cell->Rect.Height - 2 * kTitleCellPadding;
        for (const std::string& line : lines)
            fits = fits && fonts.Width(line, false, size) <= room + kSlack;
        if (!fits && size > 4.5)
            continue;
        double baseline = cell->Rect.Y + (cell->Rect.Height - height) / 2;
        for (const std::string& line : lines) {
            baseline += fonts.Ascent(size);
            TextPrimitive text{{cell->Rect.X + cell->Rect.Width / 2, baseline}, line, kBlack, TextAnchor::Middle};
            text.Size = size;
            page.Items.emplace_back(std::move(text));
            baseline += fonts.Descent(size) + kLineGap;
        }
        return;
    }
}

// The frame and the title block of sheet `sheet` (from 1) of `count`.
void StampTitleBlock(Picture& page, const Measure& fonts, const DocumentParticulars& particulars, std::size_t sheet,
                     std::size_t count)
{
    const TitleForm form = sheet == 1 ? TitleForm::First : TitleForm::Following;
    const TitleBlockGeometry g = LayoutTitleBlock(form, page.Width, page.Height);
    for (const LinePrimitive& line : g.Lines)
        page.Items.emplace_back(line);
    const char* const headings[] = {"Изм.", "Кол.уч.", "Лист", "№ док.", "Подп.", "Дата"};
    for (int c = 0; c < 6; ++c)
        CellText(page, fonts, FindTitleCell(g, TitleField::ChangeHeading, c), headings[c], kTitleSmallSize);
    CellText(page, fonts, FindTitleCell(g, TitleField::Designation), particulars.Designation, 14, true);
    CellText(page, fonts, FindTitleCell(g, TitleField::SheetHeading), "Лист", kTitleSmallSize);
    CellText(page, fonts, FindTitleCell(g, TitleField::Sheet), std::to_string(sheet), kTitleTextSize);
    if (form == TitleForm::Following)
        return;
    for (int row = 0; row < kSignatureRows; ++row) {
        const SignatureRow& signature = particulars.Signatures[row];
        CellText(page, fonts, FindTitleCell(g, TitleField::Role, row), signature.Role, kTitleSmallSize, false,
                 TextAnchor::Start);
        CellText(page, fonts, FindTitleCell(g, TitleField::Surname, row), signature.Surname, kTitleSmallSize, false,
                 TextAnchor::Start);
        CellText(page, fonts, FindTitleCell(g, TitleField::Date, row), signature.Date, kTitleSmallSize);
    }
    NameText(page, fonts, FindTitleCell(g, TitleField::Name), particulars);
    CellText(page, fonts, FindTitleCell(g, TitleField::StageHeading), "Стадия", kTitleSmallSize);
    CellText(page, fonts, FindTitleCell(g, TitleField::Stage), particulars.Stage, kTitleTextSize);
    CellText(page, fonts, FindTitleCell(g, TitleField::SheetsHeading), "Листов", kTitleSmallSize);
    CellText(page, fonts, FindTitleCell(g, TitleField::Sheets), std::to_string(count), kTitleTextSize);
    CellText(page, fonts, FindTitleCell(g, TitleField::Organisation), particulars.Organisation, kTitleTextSize);
}

// Lays blocks down the pages, a new page where the next block does not fit; a block taller
// than a whole page breaks between its bands. A framed sheet's text stays inside its frame and
// above its title block; a plain one's inside the margins and above the page number.
class Pager {
public:
    Pager(std::vector<Picture>& pages, const Measure& fonts, const DocumentParticulars* framed)
        : pages_(pages), fonts_(fonts), framed_(framed)
    {
    }

    // The first page of a part of the note, portrait or landscape like the pages after it.
    void Start(bool landscape)
    {
        // The orientation is set first because NewPage takes the page size from it, and the
        // repeated bands are dropped first so that the previous part's header does not appear on
        // this part's page.
        landscape_ = landscape;
        repeated_.clear();
        NewPage();
    }

    // The header bands to repeat at the top of each further page.
    void Repeat(std::vector<Band> bands) { repeated_ = std::move(bands); }

    double Width() const { return PageWidth() - Left() - Right(); }

    void Place(Block block)
    {
        const double height = block.Height();
        // On a fresh page another new page would give no more room, so the block is placed where
        // it is.
        if (height > Room() && !fresh_)
            NewPage();
        for (Band& band : block.Bands) {
            // Comes into play for a block taller than a page, which then continues on the next one
            // between two bands. A single band taller than a fresh page is put there anyway and
            // runs past the bottom instead of opening pages without end.
            if (band.Height > Room() && !fresh_)
                NewPage();
            Put(std::move(band));
        }
    }

    void Place(Band band)
    {
        Block block;
        block.Add(std::move(band));
        Place(std::move(block));
    }

    void Gap(double height)
    {
        // No gap is left at the top of a page, and elsewhere it is cut to the room left.
        if (!fresh_)
            y_ += std::min(height, Room());
    }

    // The room a sheet after the first leaves its content: its left, top, width and height.
    PictureRect FollowingArea(bool landscape) const
    {
        const double width = landscape ? kNoteLongSide : kNoteShortSide;
        const double height = landscape ? kNoteShortSide : kNoteLongSide;
        const double bottom = framed_ ? height - (kFrameOtherMm + kNextTitleBlockHeightMm) * kPointsPerMm -
                                            kAboveTitleBlock
                                      : height - kMarginBottom - fonts_.Line(kNoteFontSize) - 6;
        return {Left(), Top(), width - Left() - Right(), bottom - Top()};
    }

    // A picture of FollowingArea's size on a sheet of its own, moved into that room.
    void Sheet(Picture picture, bool landscape)
    {
        landscape_ = landscape;
        repeated_.clear();
        NewPage();
        Picture& page = pages_.back();
        const PictureRect area = FollowingArea(landscape);
        for (Primitive& item : picture.Items) {
            Shift(item, area.X, area.Y);
            page.Items.push_back(std::move(item));
        }
        fresh_ = false;
        y_ = Bottom();
    }

    // The sheets' numbers: in the title blocks of framed sheets, else "Лист N из M" at the
    // bottom right of every page.
    void Number()
    {
        const std::size_t count = pages_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Picture& page = pages_[i];
            if (framed_) {
                StampTitleBlock(page, fonts_, *framed_, i + 1, count);
                continue;
            }
            const std::string text = "Лист " + std::to_string(i + 1) + " из " + std::to_string(count);
            const PicturePoint at{page.Width - kMarginRight,
                                  page.Height - kMarginBottom - fonts_.Descent(kNoteFontSize)};
            page.Items.emplace_back(TextPrimitive{at, text, kBlack, TextAnchor::End});
        }
    }

private:
    double PageWidth() const { return landscape_ ? kNoteLongSide : kNoteShortSide; }
    double PageHeight() const { return landscape_ ? kNoteShortSide : kNoteLongSide; }
    double Left() const { return framed_ ? kFrameLeftMm * kPointsPerMm + kFramePadding : kMarginLeft; }
    double Right() const { return framed_ ? kFrameOtherMm * kPointsPerMm + kFramePadding : kMarginRight; }
    double Top() const { return framed_ ? kFrameOtherMm * kPointsPerMm + kFramePadding : kMarginTop; }
    // The content ends above the title block, or above the page number's line.
    double Bottom() const
    {
        if (!framed_)
            return PageHeight() - kMarginBottom - fonts_.Line(kNoteFontSize) - 6;
        const double block = pages_.size() == 1 ? kFirstTitleBlockHeightMm : kNextTitleBlockHeightMm;
        return PageHeight() - (kFrameOtherMm + block) * kPointsPerMm - kAboveTitleBlock;
    }
    double Room() const { return Bottom() - y_; }

    void NewPage()
    {
        Picture page;
        page.Width = PageWidth();
        page.Height = PageHeight();
        page.Title = kTitle;
        page.FontFamily = kNoteFont;
        page.FontSize = kNoteFontSize;
        pages_.push_back(std::move(page));
        y_ = Top();
        fresh_ = true;
        for (const Band& band : repeated_)
            Put(band);
        fresh_ = true;
    }

    void Put(Band band)
    {
        Picture& page = pages_.back();
        for (Primitive& item : band.Items) {
            Shift(item, Left(), y_);
            page.Items.push_back(std::move(item));
        }
        y_ += band.Height;
        fresh_ = false;
    }

    std::vector<Picture>& pages_;
    const Measure& fonts_;
    const DocumentParticulars* framed_;  // null: plain sheets
    bool landscape_ = false;
    std::vector<Band> repeated_;
    double y_ = 0;
    // True while the current page holds nothing but repeated headers.
    bool fresh_ = true;
};

std::string Grouped(double value, const NumberFormat& format)
{
    return FormatGrouped(value, 2, format);
}

// What the note has said once and need not repeat: the winding schemes whose program text it
// has given beside their designation.
struct Notation {
    std::set<std::string> SchemesExplained;

    std::string Scheme(const std::string& scheme)
    {
        const std::string designation = SchemeDesignation(scheme);
        if (designation == scheme || !SchemesExplained.insert(scheme).second)
            return designation;
        return designation + " (в программе " + scheme + ")";
    }
};

Block TitleBlock(const Typesetter& set, const NoteInfo& info)
{
    Block block;
    // The wrapped title becomes one centred band per line; the text is the same one that every
    // page carries as its title.
    for (const std::string& line : Wrap(kTitle, set.Width(), true, kTitleSize, set.Fonts()))
        block.Add(set.Cells({Cell{0, set.Width(), line, TextAnchor::Middle, true, kBlack, kTitleSize}}));
    block.Space(kSectionGap);
    const double valueX = 90;
    block.Add(set.Values("Программа:", {info.Program + " " + info.Version}, valueX));
    block.Add(set.Values("Дата:", {info.Date}, valueX));
    if (!info.FileName.empty())
        block.Add(set.Values("Отчет:", {info.FileName}, valueX));
    return block;
}

// The section headings, numbered as the note's contents run.
const char* const kInputsHeading = "1 Исходные данные";
const char* const kMethodHeading = "2 Методика расчета";
const char* const kPointsHeading = "3 Расчет по точкам";
const char* const kResultsHeading = "4 Результаты";
const char* const kConclusionsHeading = "5 Выводы";


std::string TripCurrentText(double tokSR, const NumberFormat& format)
{
    return "Iср=" + FormatGeneral(tokSR, format) + " А";
}

// The points that keep their inputs, with the transformer and the line each is fed by: each
// distinct transformer (power and scheme) and each distinct line (the transformer and all six
// segments, field for field, as SameLine compares them) once, numbered in the order the rows
// first show them.
struct InputsIndex {
    struct Point {
        std::string Name;
        const PointDetails* Details = nullptr;
        int Transformer = 0;  // from 0
        int Line = 0;
    };
    std::vector<Point> Points;
    std::vector<const PointDetails*> Transformers;  // the first point of each
    std::vector<const PointDetails*> Lines;
    std::vector<int> LineTransformer;
    std::vector<std::vector<std::string>> LinePoints;  // the names of the points on each line
};

// Texts joined with a separator no field can hold, so that equal keys mean equal fields.
std::string FieldsKey(const CircuitInput& in, int depth)
{
    std::string key = in.TransPowerText + '\x1f' + in.WindKindText;
    for (int i = 0; i < depth; ++i)
        for (const std::string* field : {&in.FfLineText[i], &in.FnLineText[i], &in.StuffLineText[i],
                                         &in.KindPerformLineText[i], &in.LengthLineText[i], &in.QuanParLineText[i]})
            key += '\x1f' + *field;
    return key;
}

// The index of `in` among `known`, added when it is new; the key only narrows the search,
// SameLine decides.
int Distinct(std::vector<const PointDetails*>& known, std::multimap<std::string, int>& keys, const PointDetails& in,
             int depth)
{
    const std::string key = FieldsKey(in.Circuit, depth);
    for (auto [at, end] = keys.equal_range(key); at != end; ++at)
        if (SameLine(known[at->second]->Circuit, in.Circuit, depth))
            return at->second;
    known.push_back(&in);
    keys.emplace(key, static_cast<int>(known.size()) - 1);
    return static_cast<int>(known.size()) - 1;
}

InputsIndex IndexInputs(const ReportTable& table)
{
    InputsIndex index;
    std::multimap<std::string, int> transformerKeys;
    std::multimap<std::string, int> lineKeys;
    for (int r = 0; r < table.RowCount(); ++r) {
        const ReportRow& row = table.Row(r);
        if (row.Cells[0].empty() || !row.Details)
            continue;
        InputsIndex::Point point{row.Cells[0], row.Details.get(), 0, 0};
        point.Transformer = Distinct(index.Transformers, transformerKeys, *row.Details, kTransformerPosition);
        const std::size_t lines = index.Lines.size();
        point.Line = Distinct(index.Lines, lineKeys, *row.Details, kSegmentCount);
        if (index.Lines.size() > lines) {
            index.LineTransformer.push_back(point.Transformer);
            index.LinePoints.emplace_back();
        }
        index.LinePoints[point.Line].push_back(point.Name);
        index.Points.push_back(std::move(point));
    }
    return index;
}

std::string TransformerName(int index) { return "Т" + std::to_string(index + 1); }
std::string LineName(int index) { return "Л" + std::to_string(index + 1); }

std::string NameList(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

// A table laid down the pages row by row, its header repeated at the top of each further page;
// the heading stays with the header and the first row.
void PlaceTable(Pager& pager, const Table& table, const std::vector<TableRow>& rows, Block heading)
{
    heading.Add(table.Header());
    if (!rows.empty())
        heading.Add(table.Row(rows.front()));
    pager.Place(std::move(heading));
    pager.Repeat({table.Header()});
    for (std::size_t r = 1; r < rows.size(); ++r)
        pager.Place(table.Row(rows[r]));
    pager.Repeat({});
}

// The segments of a line in use, each with its per-metre values from the conductor tables and
// what they give over its length: R = (r0ф + r0н)·L / n, X = (x0ф + x0н)·L / n.
void SegmentsTable(Block& block, const Typesetter& set, const PointDetails& details)
{
    const CircuitInput& in = details.Circuit;
    const CalcRecord& record = details.Record;
    const NumberFormat& format = set.Format();
    const std::vector<int> segments = SegmentsInUse(record);
    if (segments.empty()) {
        block.Add(set.Paragraph(kReachNoSegment, kIndent));
        return;
    }
    const CalculationTexts texts = MakeCalculationTexts(record, in.TransPowerText, format);
    std::vector<Column> columns{
        {{"Уча-", "сток"}, TextAnchor::Start},
        {{"Тип линии"}, TextAnchor::Start, 95},
        {{"Материал", "жилы"}, TextAnchor::Start, 50},
        {{"Сечение", "ф / н, мм²"}, TextAnchor::End},
        {{"Парал.", "проводов,", "шт."}, TextAnchor::End},
        {{"Длина,", "м"}, TextAnchor::End},
        {{"r0ф + r0н,", "мОм/м"}, TextAnchor::End},
        {{"x0ф + x0н,", "мОм/м"}, TextAnchor::End},
        {{"R,", "мОм"}, TextAnchor::End},
        {{"X,", "мОм"}, TextAnchor::End},
    };
    std::vector<TableRow> rows;
    for (const int i : segments)
        rows.push_back(TableRow{{std::to_string(i + 1), in.KindPerformLineText[i], in.StuffLineText[i],
                                 ShownTyped(in.FfLineText[i], format) + " / " + ShownTyped(in.FnLineText[i], format),
                                 in.QuanParLineText[i], ShownTyped(in.LengthLineText[i], format),
                                 FormatGeneral(record.R0Phase[i], format) + " + " +
                                     FormatGeneral(record.R0Neutral[i], format),
                                 FormatGeneral(record.X0Phase[i], format) + " + " +
                                     FormatGeneral(record.X0Neutral[i], format),
                                 texts.RLine[i], texts.XLine[i]},
                                kBlack,
                                {}});
    rows.push_back(TableRow{{"Rл, Xл", "", "", "", "", "", "", "", texts.RLineSum, texts.XLineSum}, kBlack, {}});
    const Table table(set, columns, rows, kIndent, set.Width() - kIndent, false);
    block.Add(table.Header());
    for (const TableRow& row : rows)
        block.Add(table.Row(row));
}

// The device of a point in one cell: its kind, its rating, its setting and its safety factor.
std::string DeviceText(const PointDetails& details, const NumberFormat& format)
{
    if (!details.HasDevice)
        return "не задан";
    const DeviceInput& device = details.Device;
    const CalcRecord& record = details.Record;
    std::string text = ShownTyped(record.TypeDDText, format) + ", " + ShownTyped(record.ToknomText, format);
    if (device.AVSelected)
        text += device.TokNRTicked ? ", ток срабатывания электромагнитного расцепителя " +
                                         ShownTyped(device.TokNRText, format) + " А"
                                   : ", кратность тока срабатывания электромагнитного расцепителя " +
                                         ShownTyped(device.TokNRText, format);
    else
        text += ", нормативное время " + ShownTyped(device.TimePPText, format);
    return text + ", " + ShownTyped(record.KZText, format);
}

// "1 Исходные данные": each distinct transformer once, each distinct line with its segments,
// each point with its transformer, line, contact and arc resistance and device.
void InputsSection(Pager& pager, const Typesetter& set, const InputsIndex& index, Notation& notation)
{
    const NumberFormat& format = set.Format();
    Block heading;
    heading.Add(set.Paragraph(kInputsHeading, 0, true, kHeadingSize));
    heading.Space(kLineGap);
    if (index.Points.empty()) {
        heading.Add(set.Paragraph("В отчете нет точек с исходными данными.", kIndent));
        pager.Place(std::move(heading));
        return;
    }

    // The transformers: the loop takes a third of their three-phase resistances.
    heading.Add(set.Paragraph("1.1 Трансформаторы", 0, true));
    heading.Space(kLineGap);
    const std::vector<Column> transformerColumns{
        {{"Обозна-", "чение"}, TextAnchor::Start},
        {{"Sном,", "кВ·А"}, TextAnchor::End},
        {{"Схема соединения", "обмоток"}, TextAnchor::Start, 150},
        {{"Rт,", "мОм"}, TextAnchor::End},
        {{"Xт,", "мОм"}, TextAnchor::End},
        {{"Zт,", "мОм"}, TextAnchor::End},
        {{"Rт/3,", "мОм"}, TextAnchor::End},
        {{"Xт/3,", "мОм"}, TextAnchor::End},
    };
    std::vector<TableRow> transformers;
    for (std::size_t t = 0; t < index.Transformers.size(); ++t) {
        const PointDetails& details = *index.Transformers[t];
        const CalcRecord& r = details.Record;
        transformers.push_back(TableRow{{TransformerName(static_cast<int>(t)),
                                         ShownTyped(details.Circuit.TransPowerText, format),
                                         notation.Scheme(details.Circuit.WindKindText), FormatGeneral(r.Rt, format),
                                         FormatGeneral(r.Xt, format), Grouped(r.Zt, format),
                                         Grouped(r.Rt / 3, format), Grouped(r.Xt / 3, format)},
                                        kBlack,
                                        {}});
    }
    PlaceTable(pager, Table(set, transformerColumns, transformers, 0, set.Width(), false), transformers,
               std::move(heading));

    // The lines, each with the points it feeds.
    pager.Gap(kSectionGap);
    Block linesHeading;
    linesHeading.Add(set.Paragraph("1.2 Линии", 0, true));
    for (std::size_t l = 0; l < index.Lines.size(); ++l) {
        Block line = l == 0 ? std::move(linesHeading) : Block{};
        line.Space(kLineGap);
        line.Add(set.Paragraph("Линия " + LineName(static_cast<int>(l)) + " от трансформатора " +
                                   TransformerName(index.LineTransformer[l]) + ", точки: " +
                                   NameList(index.LinePoints[l]),
                               kIndent));
        SegmentsTable(line, set, *index.Lines[l]);
        pager.Gap(kLineGap);
        pager.Place(std::move(line));
    }

    // The points.
    pager.Gap(kSectionGap);
    Block pointsHeading;
    pointsHeading.Add(set.Paragraph("1.3 Точки", 0, true));
    pointsHeading.Space(kLineGap);
    const std::vector<Column> pointColumns{
        {{"№ точки"}, TextAnchor::Start, 110},
        {{"Трансфор-", "матор"}, TextAnchor::Start},
        {{"Линия"}, TextAnchor::Start},
        {{"Rпр,", "мОм"}, TextAnchor::End},
        {{"Аппарат защиты"}, TextAnchor::Start, 220},
        {{"Iср,", "А"}, TextAnchor::End},
    };
    std::vector<TableRow> points;
    for (const InputsIndex::Point& point : index.Points) {
        const PointDetails& details = *point.Details;
        points.push_back(TableRow{{point.Name, TransformerName(point.Transformer), LineName(point.Line),
                                   ShownTyped(details.Circuit.RArcText, format), DeviceText(details, format),
                                   HasTripCurrent(details) ? FormatGeneral(details.Record.TokSR, format) : "—"},
                                  kBlack,
                                  {}});
    }
    PlaceTable(pager, Table(set, pointColumns, points, 0, set.Width(), true), points, std::move(pointsHeading));
}

Block MethodBlock(const Typesetter& set)
{
    Block block;
    block.Add(set.Paragraph(kMethodHeading, 0, true, kHeadingSize));
    block.Space(kLineGap);
    const char* const lines[] = {
        "2.1 Ток однофазного короткого замыкания определяется методом петли «фаза-ноль». Сопротивление "
        "петли складывается из трети сопротивления трансформатора току однофазного КЗ, сопротивлений "
        "участков линии (фазного и нулевого проводов) и переходного сопротивления контактов и дуги: "
        "Rф-н = Rт/3 + Rл + Rпр, Xф-н = Xт/3 + Xл, |Zф-н| = √(Rф-н² + Xф-н²).",
        "2.2 Сопротивления участка: Rл = (r0ф + r0н)·L / n, Xл = (x0ф + x0н)·L / n, где r0, x0 — "
        "погонные сопротивления фазной и нулевой жил, L — длина участка, n — число параллельных "
        "проводов.",
        "2.3 Ток однофазного короткого замыкания: Iокз = U / |Zф-н|, где U — фазное напряжение сети "
        "380/220 В: U = 400/√3 ≈ 231 В.",
        "2.4 Проверка автоматического отключения питания по ПУЭ (7-е изд.), п. 1.7.79: время отключения "
        "не превышает указанного в табл. 1.7.1 (0,4 с при фазном напряжении 220 В), а в "
        "распределительных и групповых цепях стационарных электроприемников — 5 с. Аппарат защиты "
        "срабатывает за нормативное время, если Iокз ≥ Iср, где Iср — ток срабатывания с "
        "коэффициентом запаса: для автоматического выключателя — ток срабатывания электромагнитного "
        "расцепителя (Тср < 0,4 с), для плавкого предохранителя — ток плавления вставки за "
        "нормативное время (Тср < 5 с или Тср < 0,4 с).",
        "2.5 Сопротивления трансформаторов току однофазного КЗ приняты по таблице программы для их "
        "мощности и схемы соединения обмоток; погонные сопротивления жил — по таблицам программы для "
        "сечения, материала жилы и типа линии; токи плавления вставок предохранителей — по таблице "
        "программы для типа и номинального тока вставки.",
    };
    for (const char* line : lines)
        block.Add(set.Paragraph(line, kIndent));
    return block;
}

// A point's calculation in a few lines: what feeds it, the loop's sums with the values they
// add, the current, the device's trip current and the verdict.
Block PointBlock(const Typesetter& set, const InputsIndex::Point& point)
{
    const NumberFormat& format = set.Format();
    const PointDetails& details = *point.Details;
    const CalcRecord& record = details.Record;
    const CalculationTexts texts = MakeCalculationTexts(record, details.Circuit.TransPowerText, format);
    const bool fails = FailsToTrip(details);
    const Rgb verdictColour = fails ? kReachWarning : kBlack;
    const double valueX = 110;

    Block block;
    block.Add(set.Paragraph("Точка " + point.Name, 0, true, kHeadingSize, verdictColour));
    const std::string rother = FormatGeneral(record.Rother, format);
    block.Add(set.Values("Питание:", {"трансформатор " + TransformerName(point.Transformer) + ", линия " +
                                          LineName(point.Line) + ", Rпр=" + rother + " мОм"},
                         valueX));
    const std::string rt = Grouped(record.Rt / 3, format);
    const std::string xt = Grouped(record.Xt / 3, format);
    const std::string rsum = Grouped(record.Rsum, format);
    const std::string xsum = Grouped(record.Xsum, format);
    const std::string zsum = Grouped(record.Zsum, format);
    block.Add(set.Paragraph("Rф-н = Rт/3 + Rл + Rпр = " + rt + " + " + texts.RLineSum + " + " + rother + " = " +
                                rsum + " мОм",
                            kIndent));
    block.Add(set.Paragraph("Xф-н = Xт/3 + Xл = " + xt + " + " + texts.XLineSum + " = " + xsum + " мОм", kIndent));
    block.Add(set.Paragraph("|Zф-н| = √(" + rsum + "² + " + xsum + "²) = " + zsum + " мОм", kIndent));
    block.Add(set.Paragraph("Iокз = 231 В / " + zsum + " мОм = " + IokzText(record.Iokz, format) + " А", kIndent));
    block.Add(set.Paragraph(texts.Result, kIndent, true));
    std::string device = "не задан";
    if (details.HasDevice)
        device = DeviceText(details, format) + "; " + TripCurrentText(record.TokSR, format);
    else if (details.DeviceAsShown)
        device = std::string(kDeviceAsShownMark) + " значения как в отчете: " +
                 (record.TokSR > 0 ? TripCurrentText(record.TokSR, format) : std::string("---"));
    block.Add(set.Values("Аппарат защиты:", {device}, valueX));
    std::string verdict = ShownTyped(record.StatusDDText, format);
    if (details.HasDevice || details.DeviceAsShown)
        verdict += " (" + ShownTyped(record.TimeSRText, format) + ")";
    if (!verdict.empty())
        block.Add(set.Values("Состояние:", {verdict}, valueX, verdictColour, true));
    return block;
}

// A number cell as a file may hold it, with either separator and any grouping; none when it
// does not read ("---", empty).
std::optional<double> CellNumber(const std::string& cell)
{
    std::string plain;
    for (std::size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] == ' ')
            continue;
        if (cell.compare(i, 2, "\xC2\xA0") == 0) {
            ++i;
            continue;
        }
        plain += cell[i] == ',' ? '.' : cell[i];
    }
    int errorPos = 0;
    const double value = plain.empty() ? 0 : ParseReal(plain, errorPos);
    if (plain.empty() || errorPos != 0)
        return std::nullopt;
    return value;
}

enum class Verdict { Trips, FailsToTrip, NoDevice };

// A row's verdict: from its inputs where it keeps them, else from its Iокз and Iср cells.
Verdict RowVerdict(const ReportRow& row)
{
    if (row.Details) {
        if (!HasTripCurrent(*row.Details))
            return Verdict::NoDevice;
        return FailsToTrip(*row.Details) ? Verdict::FailsToTrip : Verdict::Trips;
    }
    const std::optional<double> iokz = CellNumber(row.Cells[9]);
    const std::optional<double> tokSR = CellNumber(row.Cells[10]);
    if (!iokz || !tokSR || *tokSR <= 0)
        return Verdict::NoDevice;
    return *iokz < *tokSR ? Verdict::FailsToTrip : Verdict::Trips;
}

const char* VerdictText(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Trips:
        return "срабатывает";
    case Verdict::FailsToTrip:
        return "не срабатывает";
    case Verdict::NoDevice:
        break;
    }
    return "аппарат не задан";
}

// "4 Результаты": the report's points, a row each (the grid's empty rows left out), with the
// verdict in words for a black-and-white print.
void ReportTableBlocks(Pager& pager, const Typesetter& set, const ReportTable& table)
{
    std::vector<Column> columns;
    for (int c = 0; c < kReportCols; ++c) {
        const ReportHeading& heading = kReportHeadings[c];
        columns.push_back(Column{{heading.Name, heading.Unit}, c == 0 ? TextAnchor::Start : TextAnchor::End,
                                 c == 0 ? 150.0 : 0.0});
    }
    columns.push_back(Column{{"Аппарат", "защиты"}, TextAnchor::Start});
    std::vector<TableRow> rows;
    bool anyWithoutInputs = false;
    bool anyDeviceAsShown = false;
    for (int r = 0; r < table.RowCount(); ++r) {
        const ReportRow& row = table.Row(r);
        if (row.Cells[0].empty())
            continue;
        TableRow out{{}, kBlack, {}};
        // The name as typed; the values with the user's separators, as a file read may not have them.
        for (int c = 0; c < kReportCols; ++c)
            out.Cells.push_back(c == 0 ? row.Cells[0] : ShownTyped(row.Cells[c], set.Format()));
        const Verdict verdict = RowVerdict(row);
        out.Cells.push_back(VerdictText(verdict));
        if (!row.Details) {
            out.Mark = kNoInputsMark;
            anyWithoutInputs = true;
        } else if (!row.Cells[0].empty() && row.Details->DeviceAsShown) {
            out.Mark = kDeviceAsShownMark;
            anyDeviceAsShown = true;
        }
        if (verdict == Verdict::FailsToTrip)
            out.Colour = kReachWarning;
        rows.push_back(std::move(out));
    }
    const Table layout(set, columns, rows, 0, set.Width(), true);

    Block heading;
    heading.Add(set.Paragraph(kResultsHeading, 0, true, kHeadingSize));
    heading.Space(kLineGap);
    if (rows.empty()) {
        heading.Add(set.Paragraph("В отчете нет точек.", kIndent));
        pager.Place(std::move(heading));
        return;
    }
    PlaceTable(pager, layout, rows, std::move(heading));
    if (anyWithoutInputs || anyDeviceAsShown) {
        Block legend;
        legend.Space(kLineGap);
        if (anyWithoutInputs)
            legend.Add(set.Paragraph(std::string(kNoInputsMark) +
                                     " — исходные данные точки неизвестны (точка загружена из файла отчета)"));
        if (anyDeviceAsShown)
            legend.Add(set.Paragraph(std::string(kDeviceAsShownMark) + " — " + kDeviceAsShownText));
        pager.Place(legend);
    }
}

// "Выводы": which points meet the rule, and for each that does not the reach of its segments:
// the longest line that still trips in time and by how much the line is too long.
Block ConclusionsBlock(const Typesetter& set, const ReportTable& table)
{
    const NumberFormat& format = set.Format();
    std::vector<std::string> passing;
    std::vector<std::string> withoutDevice;
    Block block;
    block.Add(set.Paragraph(kConclusionsHeading, 0, true, kHeadingSize));
    block.Space(kLineGap);
    std::vector<Band> failing;
    for (int r = 0; r < table.RowCount(); ++r) {
        const ReportRow& row = table.Row(r);
        if (row.Cells[0].empty() || !row.Details)
            continue;
        const PointDetails& details = *row.Details;
        const CalcRecord& record = details.Record;
        if (!HasTripCurrent(details)) {
            withoutDevice.push_back(row.Cells[0]);
            continue;
        }
        if (!FailsToTrip(details)) {
            passing.push_back(row.Cells[0]);
            continue;
        }
        for (Band& band : set.Paragraph("Точка " + row.Cells[0] + ": Iокз = " + IokzText(record.Iokz, format) +
                                            " А < Iср = " + FormatGeneral(record.TokSR, format) +
                                            " А, аппарат защиты не срабатывает за нормативное время.",
                                        kIndent, true))
            failing.push_back(std::move(band));
        for (const int segment : SegmentsInUse(record)) {
            const ProtectionReach reach = FindProtectionReach(record, segment);
            const ReachTexts texts = MakeReachTexts(reach, format);
            std::string line = SegmentName(segment) + ": " + texts.Reach;
            if (reach.Outcome == ReachOutcome::Reach)
                line += "; " + texts.Margin;
            for (Band& band : set.Paragraph(line, 2 * kIndent))
                failing.push_back(std::move(band));
        }
    }
    auto list = [](const std::vector<std::string>& names) {
        std::string text;
        for (const std::string& name : names)
            text += (text.empty() ? "" : ", ") + name;
        return text + ".";
    };
    if (!passing.empty())
        block.Add(set.Paragraph("Аппарат защиты срабатывает за нормативное время (Iокз ≥ Iср) в точках: " +
                                    list(passing),
                                kIndent));
    if (!failing.empty()) {
        block.Add(set.Paragraph("Аппарат защиты не срабатывает за нормативное время в точках ниже; для каждой "
                                "указана предельная длина участков линии:",
                                kIndent));
        block.Add(std::move(failing));
    }
    if (!withoutDevice.empty())
        block.Add(set.Paragraph("Аппарат защиты не задан в точках: " + list(withoutDevice), kIndent));
    if (passing.empty() && block.Bands.size() == 2 && withoutDevice.empty())
        block.Add(set.Paragraph("В отчете нет точек с исходными данными.", kIndent));
    return block;
}

DocumentParticulars NoParticulars()
{
    DocumentParticulars none;
    none.Name.clear();
    for (SignatureRow& row : none.Signatures)
        row = SignatureRow{};
    return none;
}

} // namespace

std::vector<Picture> LayoutCalculationNote(const ReportTable& table, const NoteInfo& info,
                                           const NumberFormat& format, const TextMetrics& metrics)
{
    const Measure fonts(metrics);
    std::vector<Picture> pages;
    // A report without particulars (an okz report) gets the frame with its cells left empty.
    const DocumentParticulars particulars = table.Particulars().value_or(NoParticulars());
    Pager pager(pages, fonts, particulars.Frame ? &particulars : nullptr);
    const InputsIndex index = IndexInputs(table);

    pager.Start(false);
    const Typesetter portrait(fonts, format, pager.Width());
    pager.Place(TitleBlock(portrait, info));
    pager.Gap(kBlockGap);
    Notation notation;
    InputsSection(pager, portrait, index, notation);
    pager.Gap(kBlockGap);
    pager.Place(MethodBlock(portrait));

    // The points' blocks follow one another down the sheets, several to a sheet.
    pager.Gap(kBlockGap);
    Block pointsHeading;
    pointsHeading.Add(portrait.Paragraph(kPointsHeading, 0, true, kHeadingSize));
    pointsHeading.Space(kLineGap);
    if (index.Points.empty())
        pointsHeading.Add(portrait.Paragraph("В отчете нет точек с исходными данными.", kIndent));
    for (std::size_t p = 0; p < index.Points.size(); ++p) {
        Block block = p == 0 ? std::move(pointsHeading) : Block{};
        if (p > 0)
            pager.Gap(kSectionGap);
        block.Add(PointBlock(portrait, index.Points[p]).Bands);
        pager.Place(std::move(block));
    }
    if (index.Points.empty())
        pager.Place(std::move(pointsHeading));

    pager.Start(true);
    const Typesetter landscape(fonts, format, pager.Width());
    ReportTableBlocks(pager, landscape, table);

    pager.Start(false);
    pager.Place(ConclusionsBlock(portrait, table));

    // The network's diagram comes last: it shows the currents and verdicts of the sections
    // before it, and the text sections keep their numbers whether a report has a network or not.
    const NetworkTree tree = BuildNetwork(table);
    if (!tree.Points.empty()) {
        const PictureRect area = pager.FollowingArea(true);
        DiagramSheet sheet;
        sheet.Width = area.Width;
        sheet.Height = area.Height;
        sheet.FontFamily = kNoteFont;
        sheet.FontSize = kNoteFontSize;
        // The diagram speaks the note's notation and calls its sheets by the note's numbers;
        // the frame's title block or the page's "Лист N из M" numbers them.
        DiagramStyle style;
        style.Scheme = SchemeDesignation;
        style.FirstSheet = static_cast<int>(pages.size()) + 1;
        style.SheetCount = false;
        for (Picture& diagram : LayoutNetworkDiagram(tree, sheet, metrics, format, style))
            pager.Sheet(std::move(diagram), true);
    }

    pager.Number();
    return pages;
}

} // namespace zomir
