// SPDX-License-Identifier: MIT
// The calculation note's layout for reports of 1, 14 and 200 points, with and without the
// points' inputs, with a long name, a cell wider than the page and points that fail, in both
// kinds of separators: every primitive stays inside its page's margins and a table's text
// inside its cell, a point's block never breaks across pages and holds every input and value
// of its point as the windows write them, the report table shows every cell of the grid under
// its headings; framed sheets carry the frame and title block with the sheet's number and the
// sheet count in their cells, plain ones say "Лист N из M" at their right.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "calc/ConductorTable.h"
#include "calc/ProtectionReach.h"
#include "calc/ShortCircuit.h"
#include "common/RecordingMessages.h"
#include "device/ProtectiveDevice.h"
#include "FixedMetrics.h"
#include "network/NetworkDiagram.h"
#include "note/CalculationNote.h"
#include "note/TitleBlock.h"
#include "note/WindowTexts.h"
#include "report/ReportPoint.h"
#include "ProjectFixtures.h"
#include "TestCircuit.h"

using namespace zomir;
using namespace zomir::test;

namespace {

// Tolerance for coordinates, so that rounding in summed widths and heights doesn't count as
// leaving a page or cell.
constexpr double kEps = 1e-6;

// The decimal separator comes first, the thousand separator second. The one in `kCommas` is a
// no-break space, two bytes in UTF-8, so separators have to be handled as strings and not as
// single characters.
const NumberFormat kDots{".", ","};
const NumberFormat kCommas{",", "\xC2\xA0"};

const char* const kSections[] = {"16", "25", "35", "50", "70", "95"};

// TooBig trips at 1100 A, NeverTrips at 11000 A: more than any length of line lets through.
enum class Device { None, Breaker, Fuse, TooBig, NeverTrips };

// One point calculated by the program's own operations: `segments` cable segments in use, the
// last one `length` metres long.
PointDetailsPtr Calculated(int segments, const char* length, Device device, const NumberFormat& format)
{
    auto details = std::make_shared<PointDetails>();
    CircuitInput& in = details->Circuit;
    in = DefaultInput();
    for (int i = 0; i < segments; ++i) {
        in.FfLineText[i] = kSections[5 - i];
        in.FnLineText[i] = kSections[4 - std::min(i, 4)];
        in.StuffLineText[i] = i % 2 ? kCu : kAl;
        in.KindPerformLineText[i] = i % 2 ? kPvc : kPaper;
        in.LengthLineText[i] = i + 1 == segments ? length : "20";
        in.QuanParLineText[i] = i == 0 ? "2" : "нет";
    }
    RecordingMessages messages;
    EXPECT_EQ(Calculate(in, details->Record, messages), CalcOutcome::CalcOk);
    AlertDeviceDefence(details->Record);
    if (device != Device::None) {
        details->HasDevice = true;
        details->Device = device == Device::Breaker ? Breaker("16", "10 (\"C\")", "1.1")
                          : device == Device::Fuse   ? Fuse("ППН", "63", "Тср < 5 с", "1")
                          : device == Device::TooBig ? Breaker("100", "10 (\"C\")", "1.1")
                                                     : Breaker("1000", "10 (\"C\")", "1.1");
        EXPECT_TRUE(CalculateTripCurrent(details->Device, details->Record, messages, format));
    }
    EXPECT_TRUE(messages.entries.empty());
    return details;
}

struct NoteCase {
    const char* name;
    int points;
    bool inputs;           // the points keep their inputs (else: read from an okz file)
    int withoutInputsEvery;  // with inputs, every n-th point has none (0: none lacks them)
    bool longName;         // the second point's name is long enough to wrap
    NumberFormat format;
    bool wideCell = false;  // a cell read from a file is wider than the landscape page
    bool plain = false;     // "без рамки": the particulars ask for plain sheets
};

std::ostream& operator<<(std::ostream& out, const NoteCase& c) { return out << c.name; }

std::string PointName(const NoteCase& c, int i)
{
    // The long name goes to the second point, so it takes a case of at least two points to show
    // it.
    if (c.longName && i == 1)
        return "Щит ЩР-1 на вводе в здание котельной, третья секция шин, присоединение насоса подпитки "
               "теплосети, кабель по эстакаде вдоль северной стены и далее в лотке";
    return "Т" + std::to_string(i + 1);
}

// `all`: every point's details, those the table does not keep too.
ReportTable MakeReport(const NoteCase& c, std::vector<PointDetailsPtr>* all = nullptr)
{
    ReportTable table;
    table.SetRowCount(std::max(kReportMinRows, c.points));
    for (int i = 0; i < c.points; ++i) {
        // Every fourth point has a long last segment and a device too big to trip.
        const Device device = i % 4 == 3 ? Device::TooBig : static_cast<Device>(i % 3);
        const char* length = i % 4 == 3 ? "900" : "45";
        const PointDetailsPtr details = Calculated(1 + i % kSegmentCount, length, device, c.format);
        if (all)
            all->push_back(details);
        ReportRow row = MakeReportRow(PointName(c, i), details->Record, c.format);
        const bool keeps = c.inputs && (c.withoutInputsEvery == 0 || i % c.withoutInputsEvery != 1);
        if (keeps)
            row.Details = details;
        table.SetRow(i, row);
    }
    if (c.wideCell && c.points > 0)
        table.SetCell(11, 0, std::string(200, 'W'));
    if (c.plain) {
        DocumentParticulars particulars;
        particulars.Frame = false;
        table.SetParticulars(particulars);
    }
    return table;
}

// The title page shows the first two joined by a space, and the date and the file's path as texts
// of their own.
const NoteInfo kInfo{"Зомир", "2.1", "16.12.2026", "/home/инженер/отчеты/котельная.okz"};

// The orientation tells the two parts of the note apart: the points' blocks stand on portrait
// pages and the report table on landscape ones. Most of the tests below rely on this.
bool Landscape(const Picture& page)
{
    return page.Width > page.Height;
}

// A sheet of the network's diagram.
bool IsDiagram(const Picture& page)
{
    for (const Primitive& item : page.Items)
        if (const auto* text = std::get_if<TextPrimitive>(&item);
            text && text->Bold && text->Text.rfind(kNetworkTitle, 0) == 0)
            return true;
    return false;
}

// A sheet of "4 Результаты".
bool IsResults(const Picture& page)
{
    return Landscape(page) && !IsDiagram(page);
}

// A text with no size of its own has 0 there and is set in the note's normal size.
double SizeOf(const TextPrimitive& text)
{
    return text.Size > 0 ? text.Size : kNoteFontSize;
}

// A text's box as the fake metrics measure it.
PictureRect Box(const TextPrimitive& text)
{
    const TextMetrics metrics = test::SerifMetrics();
    const double scale = SizeOf(text) / kNoteFontSize;
    const double width = metrics.Width(text.Text, text.Bold) * scale;
    double left = text.At.X;
    if (text.Anchor == TextAnchor::Middle)
        left -= width / 2;
    else if (text.Anchor == TextAnchor::End)
        left -= width;
    return {left, text.At.Y - metrics.Ascent * scale, width, (metrics.Ascent + metrics.Descent) * scale};
}

// A sheet with the frame has lines 0.7 mm wide.
bool Framed(const Picture& page)
{
    for (const Primitive& item : page.Items)
        if (const auto* line = std::get_if<LinePrimitive>(&item); line && std::abs(line->Pen.Width - 0.7 * kPointsPerMm) < kEps)
            return true;
    return false;
}

TitleBlockGeometry TitleBlockOf(const Picture& page, bool first)
{
    return LayoutTitleBlock(first ? TitleForm::First : TitleForm::Following, page.Width, page.Height);
}

bool Inside(const PicturePoint& point, const PictureRect& rect)
{
    return point.X > rect.X && point.X < rect.Right() && point.Y > rect.Y && point.Y < rect.Bottom();
}

// The page's texts outside its title block; `first`: the first sheet's.
std::vector<const TextPrimitive*> Texts(const Picture& page, bool first = false)
{
    const bool framed = Framed(page);
    const PictureRect block = TitleBlockOf(page, first).Block;
    std::vector<const TextPrimitive*> texts;
    for (const Primitive& item : page.Items)
        if (const auto* text = std::get_if<TextPrimitive>(&item); text && !(framed && Inside(text->At, block)))
            texts.push_back(text);
    return texts;
}

// The texts in a title block's cell.
std::vector<std::string> CellTexts(const Picture& page, bool first, TitleField field, int index = 0)
{
    // The geometry outlives the cell found in it.
    const TitleBlockGeometry geometry = TitleBlockOf(page, first);
    const TitleCell* cell = FindTitleCell(geometry, field, index);
    std::vector<std::string> texts;
    if (!cell)
        return texts;
    for (const Primitive& item : page.Items)
        if (const auto* text = std::get_if<TextPrimitive>(&item); text && Inside(text->At, cell->Rect))
            texts.push_back(text->Text);
    return texts;
}

// rfind from position 0 can match at the very start alone, which makes it a test for a prefix.
bool IsPageNumber(const TextPrimitive& text)
{
    return text.Text.rfind("Лист ", 0) == 0;
}

// A point's block as the page shows it: its name and its texts, in order.
struct ShownBlock {
    std::string Name;
    std::size_t Page = 0;
    // Point into the pages given to Blocks, which must outlive the block.
    std::vector<const TextPrimitive*> Texts;
};

// Headings are recognised by their look alone. If the layout changes their size, Blocks finds no
// points until the 12 here follows.
bool IsHeadingLine(const TextPrimitive& text)
{
    return text.Bold && text.Size == 12;
}

// The points' blocks of "3 Расчет по точкам"; the texts of its pages outside a block in
// `loose` (the section's heading and what comes before it left out).
std::vector<ShownBlock> Blocks(const std::vector<Picture>& pages, std::vector<std::vector<const TextPrimitive*>>& loose)
{
    std::vector<ShownBlock> blocks;
    loose.assign(pages.size(), {});
    bool inSection = false;
    std::size_t sectionPage = pages.size();
    for (std::size_t p = 0; p < pages.size() && !Landscape(pages[p]); ++p) {
        bool inHeading = false;
        bool inBlock = false;
        for (const TextPrimitive* text : Texts(pages[p], p == 0)) {
            if (IsPageNumber(*text))
                continue;
            if (!inSection) {
                inSection = IsHeadingLine(*text) && text->Text == "3 Расчет по точкам";
                sectionPage = p;
                continue;
            }
            if (IsHeadingLine(*text) && text->Text.rfind("Точка ", 0) == 0) {
                blocks.push_back({text->Text.substr(std::string("Точка ").size()), p, {}});
                inHeading = inBlock = true;
            } else if (inHeading && IsHeadingLine(*text)) {
                blocks.back().Name += " " + text->Text;
            } else {
                inHeading = false;
                if (inBlock)
                    blocks.back().Texts.push_back(text);
                else if (p != sectionPage)
                    loose[p].push_back(text);
            }
        }
    }
    return blocks;
}

// Returns the first match in drawing order, or null. With `part` the wanted text may stand
// anywhere inside a longer one.
const TextPrimitive* Find(const std::vector<const TextPrimitive*>& texts, const std::string& wanted, bool part = false)
{
    for (const TextPrimitive* text : texts)
        if (part ? text->Text.find(wanted) != std::string::npos : text->Text == wanted)
            return text;
    return nullptr;
}

// A typed text as a sheet shows it: with the user's decimal separator, as every number of a
// sheet is written, and « » for straight quotes ("10 (\"C\")" is "10 («C»)").
std::string WithSeparator(std::string text, const NumberFormat& format)
{
    for (bool open = true; text.find('"') != std::string::npos; open = !open)
        text.replace(text.find('"'), 1, open ? "«" : "»");
    for (std::size_t at = 1; at + 1 < text.size(); ++at)
        if (text[at] == '.' && std::isdigit(static_cast<unsigned char>(text[at - 1])) &&
            std::isdigit(static_cast<unsigned char>(text[at + 1])))
            text.replace(at, 1, format.DecimalSeparator);
    return text;
}

// The winding schemes by their Russian designations.
std::string Designation(const std::string& scheme)
{
    if (scheme == "T/Y-0")
        return "Д/Ун-11";
    if (scheme == "Y/Y-0")
        return "У/Ун-0";
    if (scheme == "Y/Z-0")
        return "У/Zн-11";
    return "no designation for " + scheme;
}

// What a point's block must say, each a piece of the block's texts joined (a line wrapped
// between words reads whole): the loop's sums with the values they add, the current, the
// device with its trip current, the verdict.
std::vector<std::string> Expected(const PointDetails& details, const NumberFormat& format)
{
    const CalcRecord& r = details.Record;
    auto grouped = [&](double value) { return FormatGrouped(value, 2, format); };
    auto typed = [&](const std::string& text) { return WithSeparator(text, format); };
    const std::string iokz = FormatGeneral(static_cast<double>(RoundToInt(r.Iokz)), format);
    std::vector<std::string> texts{
        "Rпр=" + FormatGeneral(r.Rother, format) + " мОм",
        "Rф-н = Rт/3 + Rл + Rпр = " + grouped(r.Rt / 3) + " + " + grouped(r.RLineSum) + " + " +
            FormatGeneral(r.Rother, format) + " = " + grouped(r.Rsum) + " мОм",
        "Xф-н = Xт/3 + Xл = " + grouped(r.Xt / 3) + " + " + grouped(r.XLineSum) + " = " + grouped(r.Xsum) + " мОм",
        "|Zф-н| = √(" + grouped(r.Rsum) + "² + " + grouped(r.Xsum) + "²) = " + grouped(r.Zsum) + " мОм",
        "Iокз = 231 В / " + grouped(r.Zsum) + " мОм = " + iokz + " А",
        "Ток однофазного короткого замыкания равен " + iokz + " А",
        r.StatusDDText,
    };
    if (details.HasDevice) {
        for (const std::string& text : {r.TypeDDText, r.ToknomText, r.KZText, r.TimeSRText})
            texts.push_back(typed(text));
        texts.push_back("Iср=" + FormatGeneral(r.TokSR, format) + " А");
        texts.push_back(typed(details.Device.AVSelected ? details.Device.TokNRText : details.Device.TimePPText));
    } else {
        texts.push_back("Аппарат защиты: не задан");
    }
    return texts;
}

// The texts joined by spaces.
std::string Joined(const std::vector<const TextPrimitive*>& texts)
{
    std::string joined;
    for (const TextPrimitive* text : texts)
        joined += (joined.empty() ? "" : " ") + text->Text;
    return joined;
}

// The texts of the sheets outside their title blocks from the heading `from` up to the heading
// `to` (to the end where it is empty); a heading is any bold text.
std::vector<const TextPrimitive*> Section(const std::vector<Picture>& pages, const std::string& from,
                                          const std::string& to)
{
    std::vector<const TextPrimitive*> texts;
    bool in = false;
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (const TextPrimitive* text : Texts(pages[p], p == 0)) {
            if (IsPageNumber(*text))
                continue;
            if (text->Bold && text->Text == from)
                in = true;
            else if (in && !to.empty() && text->Bold && text->Text == to)
                return texts;
            else if (in)
                texts.push_back(text);
        }
    return texts;
}

// A number as a sheet writes it, read back.
double Number(std::string text, const NumberFormat& format)
{
    for (std::size_t at; (at = text.find(format.ThousandSeparator)) != std::string::npos;)
        text.erase(at, format.ThousandSeparator.size());
    if (const std::size_t at = text.find(format.DecimalSeparator); at != std::string::npos)
        text.replace(at, format.DecimalSeparator.size(), ".");
    return std::stod(text);
}

// The sum in a block's line "… = a + b [+ c] = s мОм" adds up within the rounding of its terms.
void ExpectSumAddsUp(const std::string& joined, const std::string& formula, const NumberFormat& format)
{
    const std::size_t at = joined.find(formula);
    ASSERT_NE(at, std::string::npos) << formula;
    const std::size_t end = joined.find(" мОм", at);
    std::string terms = joined.substr(at + formula.size(), end - at - formula.size());
    const std::size_t equals = terms.rfind(" = ");
    const double sum = Number(terms.substr(equals + 3), format);
    terms = terms.substr(0, equals);
    double added = 0;
    int count = 0;
    for (std::size_t from = 0;; ++count) {
        const std::size_t plus = terms.find(" + ", from);
        added += Number(terms.substr(from, plus == std::string::npos ? std::string::npos : plus - from), format);
        if (plus == std::string::npos)
            break;
        from = plus + 3;
    }
    EXPECT_NEAR(added, sum, 0.005 * (count + 2)) << joined.substr(at, end - at);
}

// The device is asked about first, as without one there is no trip current to compare with. A
// fault current equal to the trip current still counts as tripping.
bool Fails(const PointDetails& details)
{
    return details.HasDevice && details.Record.Iokz < details.Record.TokSR;
}

class Note : public testing::TestWithParam<NoteCase> {
protected:
    void SetUp() override
    {
        table_ = MakeReport(GetParam(), &all_);
        pages_ = LayoutCalculationNote(table_, kInfo, GetParam().format, test::SerifMetrics());
        ASSERT_FALSE(pages_.empty());
    }

    ReportTable table_;
    std::vector<PointDetailsPtr> all_;  // every point's, those the table does not keep too
    std::vector<Picture> pages_;
};

TEST_P(Note, EveryPrimitiveInsideItsPagesMargins)
{
    for (std::size_t p = 0; p < pages_.size(); ++p) {
        const Picture& page = pages_[p];
        const bool a4 = (page.Width == kNoteShortSide && page.Height == kNoteLongSide) ||
                        (page.Width == kNoteLongSide && page.Height == kNoteShortSide);
        EXPECT_TRUE(a4) << "page " << p + 1;
        EXPECT_EQ(Framed(page), !GetParam().plain) << "page " << p + 1;
        PictureRect inside{kNoteMarginLeft - kEps, kNoteMarginTop - kEps,
                           page.Width - kNoteMarginLeft - kNoteMarginRight + 2 * kEps,
                           page.Height - kNoteMarginTop - kNoteMarginBottom + 2 * kEps};
        const TitleBlockGeometry title = TitleBlockOf(page, p == 0);
        if (Framed(page)) {
            // Inside the frame; the text above the title block, or inside one of its cells.
            inside = {title.Frame.X - kEps, title.Frame.Y - kEps, title.Frame.Width + 2 * kEps,
                      title.Frame.Height + 2 * kEps};
            for (const Primitive& item : page.Items) {
                const auto* text = std::get_if<TextPrimitive>(&item);
                if (!text)
                    continue;
                const PictureRect box = Box(*text);
                if (!Inside(text->At, title.Block)) {
                    EXPECT_LT(box.Bottom(), title.Block.Y) << "page " << p + 1 << ": " << text->Text;
                    continue;
                }
                bool inCell = false;
                for (const TitleCell& cell : title.Cells)
                    inCell = inCell || (box.X >= cell.Rect.X - kEps && box.Right() <= cell.Rect.Right() + kEps &&
                                        box.Y >= cell.Rect.Y - kEps && box.Bottom() <= cell.Rect.Bottom() + kEps);
                EXPECT_TRUE(inCell) << "page " << p + 1 << ": " << text->Text;
            }
        }
        auto within = [&](const PictureRect& box) {
            return box.X >= inside.X && box.Y >= inside.Y && box.Right() <= inside.Right() &&
                   box.Bottom() <= inside.Bottom();
        };
        std::vector<PictureRect> frames;
        for (const Primitive& item : page.Items)
            if (const auto* rect = std::get_if<RectPrimitive>(&item); rect && rect->Outlined)
                frames.push_back(rect->Rect);
        for (const Primitive& item : page.Items) {
            if (const auto* text = std::get_if<TextPrimitive>(&item)) {
                const PictureRect box = Box(*text);
                EXPECT_TRUE(within(box)) << "page " << p + 1 << ": " << text->Text;
                EXPECT_EQ(text->Angle, 0);
                // A table's text stays inside its cell.
                for (const PictureRect& frame : frames)
                    if (text->At.X > frame.X && text->At.X < frame.Right() && text->At.Y > frame.Y &&
                        text->At.Y < frame.Bottom()) {
                        EXPECT_TRUE(box.X >= frame.X - kEps && box.Right() <= frame.Right() + kEps &&
                                    box.Y >= frame.Y - kEps && box.Bottom() <= frame.Bottom() + kEps)
                            << "page " << p + 1 << ": " << text->Text;
                    }
            } else if (const auto* rect = std::get_if<RectPrimitive>(&item)) {
                EXPECT_TRUE(within(rect->Rect)) << "page " << p + 1;
            } else if (const auto* line = std::get_if<LinePrimitive>(&item)) {
                EXPECT_TRUE(within({std::min(line->From.X, line->To.X), std::min(line->From.Y, line->To.Y),
                                    std::abs(line->To.X - line->From.X), std::abs(line->To.Y - line->From.Y)}));
            }
        }
    }
}

TEST_P(Note, EverySheetNumbered)
{
    const std::string count = std::to_string(pages_.size());
    for (std::size_t p = 0; p < pages_.size(); ++p) {
        const bool first = p == 0;
        const std::vector<const TextPrimitive*> texts = Texts(pages_[p], first);
        const TextPrimitive* number = Find(texts, "Лист " + std::to_string(p + 1) + " из " + count);
        if (!GetParam().plain) {
            // The sheet's number under "Лист" of form 5 or 6, the sheet count under "Листов" of
            // form 5 alone; no page number outside the title block.
            EXPECT_EQ(number, nullptr) << "page " << p + 1;
            EXPECT_EQ(CellTexts(pages_[p], first, TitleField::Sheet), std::vector<std::string>{std::to_string(p + 1)});
            EXPECT_EQ(CellTexts(pages_[p], first, TitleField::SheetHeading), std::vector<std::string>{"Лист"});
            EXPECT_EQ(CellTexts(pages_[p], first, TitleField::Sheets),
                      first ? std::vector<std::string>{count} : std::vector<std::string>{});
            continue;
        }
        ASSERT_NE(number, nullptr) << "page " << p + 1;
        EXPECT_EQ(number->Anchor, TextAnchor::End);
        EXPECT_NEAR(number->At.X, pages_[p].Width - kNoteMarginRight, kEps);
        // Below everything else on the page.
        for (const TextPrimitive* text : texts) {
            if (text != number) {
                EXPECT_LT(Box(*text).Bottom(), Box(*number).Y) << text->Text;
            }
        }
    }
}

TEST_P(Note, PointsWholeOnTheirPagesWithEveryValue)
{
    const NoteCase& c = GetParam();
    std::vector<std::vector<const TextPrimitive*>> loose;
    const std::vector<ShownBlock> blocks = Blocks(pages_, loose);

    // The title on the first sheet; the method with its norms before the points.
    ASSERT_FALSE(Landscape(pages_.front()));
    const std::vector<const TextPrimitive*> first = Texts(pages_.front(), true);
    EXPECT_NE(Find(first, "Расчет токов однофазного короткого замыкания"), nullptr);
    EXPECT_NE(Find(first, "Зомир 2.1"), nullptr);
    EXPECT_NE(Find(first, kInfo.Date), nullptr);
    EXPECT_NE(Find(first, kInfo.FileName), nullptr);
    const std::string method = Joined(Section(pages_, "2 Методика расчета", "3 Расчет по точкам"));
    for (const char* norm : {"Rф-н = Rт/3 + Rл + Rпр", "U = 400/√3 ≈ 231 В", "ПУЭ (7-е изд.), п. 1.7.79",
                             "табл. 1.7.1", "Iокз ≥ Iср", "Rл = (r0ф + r0н)·L / n"})
        EXPECT_NE(method.find(norm), std::string::npos) << norm;

    // Several blocks to a sheet, none split: a sheet of points holds nothing outside a block.
    for (std::size_t p = 0; p < loose.size(); ++p)
        EXPECT_TRUE(loose[p].empty()) << "page " << p + 1 << " begins with " << loose[p].front()->Text;
    std::size_t sheetsOfPoints = 0;
    for (std::size_t b = 0; b < blocks.size(); ++b)
        sheetsOfPoints += b == 0 || blocks[b].Page != blocks[b - 1].Page;
    if (blocks.size() >= 20) {
        EXPECT_LE(sheetsOfPoints * 3, blocks.size()) << "fewer than three points to a sheet";
    }

    std::size_t next = 0;
    for (int i = 0; i < table_.RowCount(); ++i) {
        const ReportRow& row = table_.Row(i);
        if (row.Cells[0].empty() || !row.Details)
            continue;
        ASSERT_LT(next, blocks.size());
        const ShownBlock& block = blocks[next++];
        EXPECT_EQ(block.Name, row.Cells[0]);
        const std::string joined = Joined(block.Texts);
        for (const std::string& text : Expected(*row.Details, c.format))
            EXPECT_NE(joined.find(text), std::string::npos) << block.Name << ": " << text << "\n" << joined;
        ExpectSumAddsUp(joined, "Rф-н = Rт/3 + Rл + Rпр = ", c.format);
        ExpectSumAddsUp(joined, "Xф-н = Xт/3 + Xл = ", c.format);
        // A failing point says so in the warning colour.
        const Rgb colour = Fails(*row.Details) ? kReachWarning : Rgb{};
        const TextPrimitive* status = Find(block.Texts, row.Details->Record.StatusDDText, true);
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->Colour, colour) << block.Name;
    }
    EXPECT_EQ(next, blocks.size()) << "a point without inputs has a block";
}

// "1 Исходные данные": each distinct transformer once with its resistances, each distinct line
// once with the points it feeds and its segments (the per-metre values of the conductor tables,
// R and X over the length, sums that add up), each point with its transformer, line, contact
// and arc resistance and device.
TEST_P(Note, InputDataOnceWithTheirValues)
{
    const NumberFormat& format = GetParam().format;
    auto typed = [&](const std::string& text) { return WithSeparator(text, format); };
    auto grouped = [&](double value) { return FormatGrouped(value, 2, format); };
    const std::string inputs = Joined(Section(pages_, "1 Исходные данные", "2 Методика расчета"));
    const std::vector<const TextPrimitive*> transformers = Section(pages_, "1.1 Трансформаторы", "1.2 Линии");

    std::vector<std::string> transformerKeys;
    std::vector<std::string> lineKeys;
    auto indexOf = [](std::vector<std::string>& keys, const std::string& key) {
        const auto at = std::find(keys.begin(), keys.end(), key);
        if (at != keys.end())
            return static_cast<int>(at - keys.begin());
        keys.push_back(key);
        return static_cast<int>(keys.size()) - 1;
    };
    for (int i = 0; i < table_.RowCount(); ++i) {
        const ReportRow& row = table_.Row(i);
        if (row.Cells[0].empty() || !row.Details)
            continue;
        const CircuitInput& in = row.Details->Circuit;
        const CalcRecord& r = row.Details->Record;
        std::string line = in.TransPowerText + "|" + in.WindKindText;
        const int t = indexOf(transformerKeys, line);
        for (int s = 0; s < kSegmentCount; ++s)
            line += "|" + in.FfLineText[s] + "|" + in.FnLineText[s] + "|" + in.StuffLineText[s] + "|" +
                    in.KindPerformLineText[s] + "|" + in.LengthLineText[s] + "|" + in.QuanParLineText[s];
        const bool newLine = static_cast<std::size_t>(indexOf(lineKeys, line)) + 1 == lineKeys.size();
        const int l = static_cast<int>(std::find(lineKeys.begin(), lineKeys.end(), line) - lineKeys.begin());
        const std::string T = "Т" + std::to_string(t + 1);
        const std::string L = "Л" + std::to_string(l + 1);

        // The transformer's row, its scheme with the program's text the first time.
        const std::string rest = " " + FormatGeneral(r.Rt, format) + " " + FormatGeneral(r.Xt, format) + " " +
                                 grouped(r.Zt) + " " + grouped(r.Rt / 3) + " " + grouped(r.Xt / 3);
        const std::string start = T + " " + typed(in.TransPowerText) + " " + Designation(in.WindKindText);
        EXPECT_TRUE(inputs.find(start + " (в программе " + in.WindKindText + ")" + rest) != std::string::npos ||
                    inputs.find(start + rest) != std::string::npos)
            << start + rest;

        // The line with the points it feeds, each segment's row and the sums.
        const std::string caption = "Линия " + L + " от трансформатора " + T + ", точки: ";
        const std::size_t at = inputs.find(caption);
        ASSERT_NE(at, std::string::npos) << caption;
        const std::size_t end = std::min(inputs.find("Линия Л", at + 1), inputs.find("1.3 Точки", at));
        const std::string section = inputs.substr(at, end - at);
        EXPECT_NE(section.find(row.Cells[0]), std::string::npos) << section;
        if (newLine) {
            double rSum = 0;
            for (const int s : SegmentsInUse(r)) {
                // The per-metre values as the conductor tables give them for the section.
                RecordingMessages messages;
                CalcRecord phase;
                CalcRecord neutral;
                LookupConductor(in.FfLineText[s], in.StuffLineText[s], in.KindPerformLineText[s], phase, messages);
                LookupConductor(in.FnLineText[s], in.StuffLineText[s], in.KindPerformLineText[s], neutral, messages);
                const std::string r0 = FormatGeneral(phase.R0, format) + " + " + FormatGeneral(neutral.R0, format);
                const std::string x0 = FormatGeneral(phase.X0, format) + " + " + FormatGeneral(neutral.X0, format);
                const std::string cells = std::to_string(s + 1) + " " + in.KindPerformLineText[s] + " " +
                                          in.StuffLineText[s] + " " + typed(in.FfLineText[s]) + " / " +
                                          typed(in.FnLineText[s]) + " " + in.QuanParLineText[s] + " " +
                                          typed(in.LengthLineText[s]) + " " + r0 + " " + x0 + " " +
                                          grouped(r.RLine[s]) + " " + grouped(r.XLine[s]);
                EXPECT_NE(section.find(cells), std::string::npos) << cells << "\n" << section;
                // R redone from what the row shows: (r0ф + r0н)·L / n.
                const double n = in.QuanParLineText[s] == "нет" ? 1 : std::stod(in.QuanParLineText[s]);
                const double redone = (Number(FormatGeneral(phase.R0, format), format) +
                                       Number(FormatGeneral(neutral.R0, format), format)) *
                                      Number(typed(in.LengthLineText[s]), format) / n;
                EXPECT_NEAR(redone, Number(grouped(r.RLine[s]), format), 0.005 + 1e-9) << cells;
                rSum += Number(grouped(r.RLine[s]), format);
            }
            EXPECT_NE(section.find("Rл, Xл " + grouped(r.RLineSum) + " " + grouped(r.XLineSum)), std::string::npos)
                << section;
            EXPECT_NEAR(rSum, Number(grouped(r.RLineSum), format), 0.005 * (SegmentsInUse(r).size() + 1));
        }

        // The point's row.
        const std::string point = row.Cells[0] + " " + T + " " + L + " " + typed(in.RArcText) + " ";
        EXPECT_NE(inputs.find(point), std::string::npos) << point;
    }
    // Each once: as many rows of transformers and captions of lines as there are distinct ones.
    std::size_t transformerRows = 0;
    for (const TextPrimitive* text : transformers)
        transformerRows += text->Text.rfind("Т", 0) == 0 && text->Text.size() > 2 &&
                           std::all_of(text->Text.begin() + 2, text->Text.end(), [](char c) { return std::isdigit(c); });
    EXPECT_EQ(transformerRows, transformerKeys.size());
    std::size_t lineCaptions = 0;
    for (std::size_t at = inputs.find("Линия Л"); at != std::string::npos; at = inputs.find("Линия Л", at + 1))
        ++lineCaptions;
    EXPECT_EQ(lineCaptions, lineKeys.size());
}

TEST_P(Note, ReportTableHoldsEveryCellUnderItsHeadings)
{
    std::size_t points = 0;
    for (int r = 0; r < table_.RowCount(); ++r)
        points += !table_.Row(r).Cells[0].empty();
    std::vector<const TextPrimitive*> cells;
    std::size_t rowFrames = 0;
    std::size_t tablePages = 0;
    for (const Picture& page : pages_) {
        if (!IsResults(page))
            continue;
        ++tablePages;
        const std::vector<const TextPrimitive*> texts = Texts(page);
        // The headings on every page of the table.
        for (const char* heading : {"№ точки", "Rт/3", "Xт/3", "Rл", "Xл", "Rпр", "Rф-н", "Xф-н", "| Zф-н |", "Iокз",
                                    "Iср", "Tср", "мОм", "А", "с", "Аппарат", "защиты"})
            EXPECT_EQ(Find(texts, heading) != nullptr, points > 0) << heading;
        for (const TextPrimitive* text : texts)
            if (!text->Bold && !IsPageNumber(*text) && text->Text != "*" && text->Text.rfind("* ", 0) != 0 &&
                text->Text != "В отчете нет точек.")
                cells.push_back(text);
        for (const Primitive& item : page.Items)
            if (const auto* rect = std::get_if<RectPrimitive>(&item))
                rowFrames += rect->Outlined && !rect->Filled;
    }
    ASSERT_GT(tablePages, 0u);
    // A frame for every cell of every point's row, the verdict's too, and none for the grid's
    // empty rows.
    EXPECT_EQ(rowFrames, points * (kReportCols + 1));

    // The cells of each point in order, then its verdict in words.
    std::vector<std::string> expected;
    bool anyWithout = false;
    for (int r = 0; r < table_.RowCount(); ++r) {
        if (table_.Row(r).Cells[0].empty())
            continue;
        for (int c = 0; c < kReportCols; ++c)
            if (const std::string& cell = table_.Row(r).Cells[c]; !cell.empty())
                expected.push_back(c == 0 ? cell : WithSeparator(cell, GetParam().format));
        const PointDetails& details = *all_.at(static_cast<std::size_t>(r));
        expected.push_back(!details.HasDevice ? "аппарат не задан" : Fails(details) ? "не срабатывает" : "срабатывает");
        anyWithout = anyWithout || !table_.Row(r).Details;
    }
    // A cell wrapped over lines (a long name) reads whole: a line under another at the same x.
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const double line = (test::SerifMetrics().Ascent + test::SerifMetrics().Descent) * SizeOf(*cells[i]) / kNoteFontSize;
        if (i > 0 && std::abs(cells[i]->At.X - cells[i - 1]->At.X) < kEps && cells[i]->At.Y > cells[i - 1]->At.Y &&
            cells[i]->At.Y - cells[i - 1]->At.Y < 1.5 * line)
            shown.back() += " " + cells[i]->Text;
        else
            shown.push_back(cells[i]->Text);
    }
    EXPECT_EQ(shown, expected);
    // A point whose device does not trip in the warning colour, its verdict too.
    for (const TextPrimitive* text : cells)
        if (text->Text == "не срабатывает") {
            EXPECT_EQ(text->Colour, kReachWarning);
        } else if (text->Text == "срабатывает") {
            EXPECT_EQ(text->Colour, Rgb{});
        }

    // A point without inputs is marked on its name's line, and the mark explained.
    std::size_t marks = 0;
    std::size_t withoutInputs = 0;
    for (int r = 0; r < table_.RowCount(); ++r)
        withoutInputs += !table_.Row(r).Cells[0].empty() && !table_.Row(r).Details;
    for (const Picture& page : pages_)
        if (IsResults(page))
            for (const TextPrimitive* text : Texts(page))
                marks += text->Text == "*";
    EXPECT_EQ(marks, withoutInputs);
    bool legend = false;
    for (const Picture& page : pages_)
        if (IsResults(page))
            legend = legend || Find(Texts(page), "* — ", true) != nullptr;
    EXPECT_EQ(legend, anyWithout);
}

TEST_P(Note, NumbersWithTheUsersSeparators)
{
    const NumberFormat& format = GetParam().format;
    // A loop resistance above a thousand milliohms (every fourth point's long segment) shows
    // its grouping, in the points' blocks and in the report table.
    std::vector<std::vector<const TextPrimitive*>> loose;
    std::vector<const TextPrimitive*> values;
    for (const ShownBlock& block : Blocks(pages_, loose))
        values.insert(values.end(), block.Texts.begin(), block.Texts.end());
    for (const TextPrimitive* text : Section(pages_, "1 Исходные данные", "2 Методика расчета"))
        values.push_back(text);
    for (const Picture& page : pages_)
        if (Landscape(page))  // the results and the diagram
            for (const TextPrimitive* text : Texts(page))
                values.push_back(text);
    bool grouped = false;
    // With a decimal comma, no "." stands between two digits anywhere on a sheet: typed inputs
    // ("Кз=1.1", "Тср < 0.4 с") are shown with the comma too.
    const std::string other = format.DecimalSeparator == "." ? std::string() : ".";
    auto digit = [](const std::string& text, std::size_t at) {
        return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]));
    };
    for (const TextPrimitive* value : values) {
        const std::string& text = value->Text;
        const std::string thousand = "1" + format.ThousandSeparator;
        for (std::size_t at = text.find(thousand); at != std::string::npos; at = text.find(thousand, at + 1))
            grouped = grouped || digit(text, at + thousand.size());
        // A heading's number ("1.2 Линии") is no decimal.
        const bool numbered = value->Bold && digit(text, 0) && text.size() > 3 && text[1] == '.' && digit(text, 2);
        for (std::size_t at = other.empty() ? std::string::npos : text.find(other, numbered ? 3 : 0);
             at != std::string::npos; at = text.find(other, at + 1))
            EXPECT_FALSE(at > 0 && digit(text, at - 1) && digit(text, at + 1)) << text;
    }
    EXPECT_EQ(grouped, GetParam().points >= 4) << "no grouped value in the note";
}

INSTANTIATE_TEST_SUITE_P(
    Reports, Note,
    testing::Values(NoteCase{"OnePoint", 1, true, 0, false, kDots},
                    NoteCase{"OnePointCommas", 1, true, 0, false, kCommas, false, true},
                    NoteCase{"FourteenSomeWithoutInputs", 14, true, 3, true, kCommas},
                    NoteCase{"FourteenFromFile", 14, false, 0, false, kDots, true},
                    NoteCase{"TwoHundred", 200, true, 0, true, kDots},
                    NoteCase{"TwoHundredCommas", 200, true, 7, false, kCommas, false, true},
                    NoteCase{"EmptyReport", 0, true, 0, false, kDots}),
    [](const testing::TestParamInfo<NoteCase>& info) { return std::string(info.param.name); });

TEST(CalculationNote, AReportWithoutAFileNameSaysNone)
{
    NoteCase c{"One", 1, true, 0, false, kDots};
    NoteInfo info = kInfo;
    info.FileName.clear();
    const std::vector<Picture> pages = LayoutCalculationNote(MakeReport(c), info, kDots, test::SerifMetrics());
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(Find(Texts(pages.front()), "Отчет:"), nullptr);
    EXPECT_NE(Find(Texts(pages.front()), "Программа:"), nullptr);
}

// --- Where a point's values come from: the marks of the report table and their legends ------

// The page's texts as one text, lines joined by blanks: a paragraph reads whole across its lines.
std::string EachFollowedByASpace(const std::vector<const TextPrimitive*>& texts)
{
    std::string all;
    for (const TextPrimitive* text : texts)
        all += text->Text + " ";
    return all;
}

struct MarkCase {
    const char* name;
    bool fromOkz;  // a point read from an okz file: no inputs at all
    bool asShown;  // a point whose device part no dialog's fields give
};

std::ostream& operator<<(std::ostream& out, const MarkCase& c) { return out << c.name; }

class NoteMarks : public testing::TestWithParam<MarkCase> {};

TEST_P(NoteMarks, EachMarkAndLegendOnlyForItsPoints)
{
    const MarkCase& c = GetParam();
    ReportTable table;
    int row = 0;
    table.SetRow(row++, PointRow("Т1", ShortFeeder(), true, Breaker("16", "10 (\"C\")", "1.1"), kDots));
    if (c.fromOkz)
        table.SetRow(row++, MakeReportRow("Т2", Calculated(2, "45", Device::Fuse, kDots)->Record, kDots));
    if (c.asShown)
        table.SetRow(row++, AsShownRow("Щит-7", ShortFeeder(), kDots));
    const std::vector<Picture> pages = LayoutCalculationNote(table, kInfo, kDots, test::SerifMetrics());

    std::size_t stars = 0;
    std::size_t doubleStars = 0;
    std::string tablePages;
    for (const Picture& page : pages) {
        if (!Landscape(page))
            continue;
        for (const TextPrimitive* text : Texts(page)) {
            stars += text->Text == "*";
            doubleStars += text->Text == "**";
        }
        tablePages += EachFollowedByASpace(Texts(page));
    }
    EXPECT_EQ(stars, c.fromOkz ? 1u : 0u);
    EXPECT_EQ(doubleStars, c.asShown ? 1u : 0u);
    const bool fileLegend =
        tablePages.find("* — исходные данные точки неизвестны (точка загружена из файла отчета)") != std::string::npos;
    const bool shownLegend = tablePages.find("** — значения аппарата защиты приведены так, как их показывает отчет: "
                                             "они не следуют из полей диалога аппарата защиты") != std::string::npos;
    EXPECT_EQ(fileLegend, c.fromOkz);
    EXPECT_EQ(shownLegend, c.asShown);
    if (c.asShown) {
        // Its verdict in words follows the verdict it was shown with: it has a trip current.
        const CalcRecord& shown = table.Row(row - 1).Details->Record;
        const std::size_t at = tablePages.find("Щит-7 ");
        ASSERT_NE(at, std::string::npos);
        const std::string words = shown.StatusDDText == kNoTripInTimeStatus ? "не срабатывает" : "срабатывает";
        const std::size_t verdict = tablePages.find(" " + words + " ", at);
        EXPECT_NE(verdict, std::string::npos) << tablePages.substr(at, 200);
        EXPECT_LT(verdict, tablePages.find("аппарат не задан", at));
    }

    // The point as shown has its block, with the device's values of its row and no device
    // texts that its row did not show.
    std::vector<std::vector<const TextPrimitive*>> loose;
    const std::vector<ShownBlock> blocks = Blocks(pages, loose);
    ASSERT_EQ(blocks.size(), c.asShown ? 2u : 1u);
    if (!c.asShown)
        return;
    EXPECT_EQ(blocks[1].Name, "Щит-7");
    const std::string block = EachFollowedByASpace(blocks[1].Texts);
    const CalcRecord& record = table.Row(row - 1).Details->Record;
    // The mark says where the values come from (the legend under the results says it whole).
    EXPECT_NE(block.find("Аппарат защиты: ** значения как в отчете: Iср=" + table.Cell(10, row - 1) + " А"),
              std::string::npos)
        << block;
    EXPECT_NE(block.find("Состояние: " + record.StatusDDText + " (Тср < 5 с)"), std::string::npos) << block;
    EXPECT_EQ(block.find("Тип аппарата защиты:"), std::string::npos) << block;
    EXPECT_EQ(block.find("не задан"), std::string::npos) << block;
}

INSTANTIATE_TEST_SUITE_P(Reports, NoteMarks,
                         testing::Values(MarkCase{"PointFromOkz", true, false}, MarkCase{"DeviceAsShown", false, true},
                                         MarkCase{"Both", true, true}),
                         [](const testing::TestParamInfo<MarkCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

std::string Joined(const std::vector<std::string>& texts)
{
    std::string joined;
    for (const std::string& text : texts)
        joined += (joined.empty() ? "" : " ") + text;
    return joined;
}

// The particulars in the cells of form 5 and the designation in form 6 too; a report without
// particulars leaves those cells empty and keeps the form's own headings.
TEST(CalculationNote, ParticularsInTheirCells)
{
    ReportTable table = MakeReport(NoteCase{"Fourteen", 14, true, 0, false, kDots});
    const std::vector<Picture> none = LayoutCalculationNote(table, kInfo, kDots, test::SerifMetrics());
    ASSERT_GT(none.size(), 2u);
    for (const TitleField field : {TitleField::Designation, TitleField::Name, TitleField::Organisation,
                                   TitleField::Stage, TitleField::Role, TitleField::Surname, TitleField::Date})
        EXPECT_TRUE(CellTexts(none.front(), true, field).empty()) << static_cast<int>(field);
    EXPECT_EQ(CellTexts(none.front(), true, TitleField::StageHeading), std::vector<std::string>{"Стадия"});
    EXPECT_EQ(CellTexts(none.front(), true, TitleField::ChangeHeading, 3), std::vector<std::string>{"№ док."});

    DocumentParticulars particulars;
    particulars.Designation = "12-2027-ЭМ.РР";
    particulars.Object = "Жилой дом №3";
    particulars.Organisation = "ООО «Проект»";
    particulars.Stage = "Р";
    particulars.Signatures[0].Surname = "Иванов";
    particulars.Signatures[0].Date = "01.27";
    particulars.Signatures[4] = {"Утв.", "Петров", ""};
    table.SetParticulars(particulars);
    const std::vector<Picture> pages = LayoutCalculationNote(table, kInfo, kDots, test::SerifMetrics());
    ASSERT_EQ(pages.size(), none.size());
    const Picture& first = pages.front();
    EXPECT_EQ(CellTexts(first, true, TitleField::Designation), std::vector<std::string>{"12-2027-ЭМ.РР"});
    EXPECT_EQ(Joined(CellTexts(first, true, TitleField::Name)),
              "Жилой дом №3 Расчет токов однофазного короткого замыкания");
    EXPECT_EQ(CellTexts(first, true, TitleField::Organisation), std::vector<std::string>{"ООО «Проект»"});
    EXPECT_EQ(CellTexts(first, true, TitleField::Stage), std::vector<std::string>{"Р"});
    EXPECT_EQ(CellTexts(first, true, TitleField::Role, 0), std::vector<std::string>{"Разраб."});
    EXPECT_EQ(CellTexts(first, true, TitleField::Surname, 0), std::vector<std::string>{"Иванов"});
    EXPECT_EQ(CellTexts(first, true, TitleField::Date, 0), std::vector<std::string>{"01.27"});
    EXPECT_EQ(CellTexts(first, true, TitleField::Role, 4), std::vector<std::string>{"Утв."});
    EXPECT_EQ(CellTexts(first, true, TitleField::Surname, 4), std::vector<std::string>{"Петров"});
    EXPECT_TRUE(CellTexts(first, true, TitleField::Role, 2).empty());
    for (std::size_t p = 1; p < pages.size(); ++p)
        EXPECT_EQ(CellTexts(pages[p], false, TitleField::Designation), std::vector<std::string>{"12-2027-ЭМ.РР"});
}

} // namespace

namespace {

// A contact resistance of 12.5 mOhm is shown as typed, with the user's comma, in the input data
// and in the sum; the scheme's designation carries the program's text the first time only.
TEST(CalculationNote, TypedValuesAndSchemeAsTheNoteWritesThem)
{
    ReportTable table;
    for (int i = 0; i < 2; ++i) {
        auto details = std::make_shared<PointDetails>();
        details->Circuit = DefaultInput();
        details->Circuit.RArcText = "12.5";
        details->Circuit.TransPowerText = i == 0 ? "630" : "400";
        RecordingMessages messages;
        ASSERT_EQ(Calculate(details->Circuit, details->Record, messages), CalcOutcome::CalcOk);
        ReportRow row = MakeReportRow("К-" + std::to_string(i + 1), details->Record, kCommas);
        row.Details = details;
        table.SetRow(i, row);
    }
    const std::vector<Picture> pages = LayoutCalculationNote(table, kInfo, kCommas, test::SerifMetrics());
    std::vector<std::vector<const TextPrimitive*>> loose;
    const std::vector<ShownBlock> blocks = Blocks(pages, loose);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_NE(Joined(blocks[0].Texts).find("Rпр=12,5 мОм"), std::string::npos);
    EXPECT_NE(Find(blocks[0].Texts, " + 12,5 = ", true), nullptr);
    const std::vector<const TextPrimitive*> transformers = Section(pages, "1.1 Трансформаторы", "1.2 Линии");
    EXPECT_NE(Find(transformers, "У/Ун-0 (в программе Y/Y-0)"), nullptr);
    EXPECT_NE(Find(transformers, "У/Ун-0"), nullptr);
    EXPECT_NE(Joined(Section(pages, "1.3 Точки", "2 Методика расчета")).find("К-2 Т2 Л2 12,5 "), std::string::npos);
    std::size_t programTexts = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        for (const TextPrimitive* text : Texts(pages[p], p == 0)) {
            programTexts += text->Text.find("Y/Y-0") != std::string::npos;
            for (const char* old : {"кВ*А", "кв.мм", "независим", "\""})
                EXPECT_EQ(text->Text.find(old), std::string::npos) << text->Text;
        }
    }
    EXPECT_EQ(programTexts, 1u);
}

} // namespace

namespace {

// The diagram's sheets of the note: the note's notation and separators for what the user typed,
// and the note's sheet numbers where a sheet says where it goes on or where a row begins, with
// no count of the diagram's own beside the frame's or the page's number.
TEST(CalculationNote, DiagramSheetsSpeakTheNotesNotationAndNumbers)
{
    for (const bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "plain" : "framed");
        ReportTable table;
        table.SetRowCount(80);
        for (int i = 0; i < 80; ++i) {
            CircuitInput in = DefaultInput();
            in.TransPowerText = i < 40 ? "630" : "400";
            in.WindKindText = i < 40 ? "Y/Y-0" : "T/Y-0";
            const char* const sections[] = {"95", "16", "2.5"};
            const std::string lengths[] = {"120.5", std::to_string(20 + i / 10), "12.5"};
            for (int s = 0; s < 3; ++s) {
                in.FfLineText[s] = in.FnLineText[s] = sections[s];
                in.StuffLineText[s] = s == 0 ? kAl : kCu;
                in.KindPerformLineText[s] = s == 0 ? kPaper : kPvc;
                in.LengthLineText[s] = lengths[s];
                in.QuanParLineText[s] = "нет";
            }
            table.SetRow(i, PointRow("ЩР-" + std::to_string(i + 1), in, true, Breaker("6.3", "5", "1.1"), kCommas));
        }
        if (plain) {
            DocumentParticulars particulars;
            particulars.Frame = false;
            table.SetParticulars(particulars);
        }
        const std::vector<Picture> pages = LayoutCalculationNote(table, kInfo, kCommas, test::SerifMetrics());
        std::vector<std::size_t> diagram;
        for (std::size_t p = 0; p < pages.size(); ++p)
            if (IsDiagram(pages[p]))
                diagram.push_back(p);
        ASSERT_GT(diagram.size(), 1u);
        EXPECT_EQ(diagram.back(), pages.size() - 1);
        std::string joined;
        for (std::size_t d = 0; d < diagram.size(); ++d) {
            const std::size_t p = diagram[d];
            const std::string sheet = std::to_string(p + 1);
            const std::vector<const TextPrimitive*> texts = Texts(pages[p]);
            EXPECT_NE(Find(texts, kNetworkTitle), nullptr) << sheet;
            EXPECT_EQ(Find(texts, "Продолжение на листе " + std::to_string(p + 2)) != nullptr, d + 1 < diagram.size())
                << sheet;
            EXPECT_EQ(Find(texts, "Продолжение листа " + std::to_string(p)) != nullptr, d > 0) << sheet;
            for (const TextPrimitive* text : texts) {
                EXPECT_EQ(text->Text.find(", лист "), std::string::npos) << text->Text;
                joined += text->Text + "\n";
            }
        }
        // A row repeated on a later sheet names the note's sheet it begins on.
        EXPECT_NE(joined.find("(начало на листе " + std::to_string(diagram.front() + 1) + ")"), std::string::npos)
            << joined;
        for (const char* wanted : {"Трансформатор 630 кВ·А, У/Ун-0\n", "Трансформатор 400 кВ·А, Д/Ун-11\n",
                                   "Линия 1, 120,5 м\n", "2,5/2,5 мм²", "Iном=6,3 А"})
            EXPECT_NE(joined.find(wanted), std::string::npos) << wanted;
        for (const char* old : {"Y/Y-0", "T/Y-0", "кВ*А", "кв.мм", "120.5", "2.5/", "6.3"})
            EXPECT_EQ(joined.find(old), std::string::npos) << old;
    }
}

// "Выводы": a passing point listed, failing ones with the reach of their segment and its
// shortage, one whose device never trips (its trip current above the current at no length
// of line) said so, one without a device listed apart.
TEST(CalculationNote, ConclusionsForEveryKindOfPoint)
{
    ReportTable table;
    const struct {
        const char* name;
        const char* length;
        Device device;
    } points[] = {{"П-1", "45", Device::Breaker}, {"П-2", "9000", Device::Breaker}, {"П-3", "9000", Device::TooBig},
                  {"П-4", "45", Device::None}, {"П-5", "45", Device::NeverTrips}};
    for (int i = 0; i < 5; ++i) {
        const PointDetailsPtr details = Calculated(1, points[i].length, points[i].device, kCommas);
        ReportRow row = MakeReportRow(points[i].name, details->Record, kCommas);
        row.Details = details;
        table.SetRow(i, row);
    }
    ASSERT_FALSE(Fails(*table.Row(0).Details));
    ASSERT_TRUE(Fails(*table.Row(1).Details));
    const std::vector<Picture> pages = LayoutCalculationNote(table, kInfo, kCommas, test::SerifMetrics());
    const ProtectionReach never = FindProtectionReach(table.Row(4).Details->Record, 0);
    ASSERT_EQ(never.Outcome, ReachOutcome::NeverTrips);
    const std::string joined = Joined(Section(pages, "5 Выводы", kNetworkTitle)) + " ";
    EXPECT_NE(joined.find("в точках: П-1."), std::string::npos) << joined;
    const ProtectionReach reach = FindProtectionReach(table.Row(1).Details->Record, 0);
    ASSERT_EQ(reach.Outcome, ReachOutcome::Reach);
    const ReachTexts texts = MakeReachTexts(reach, kCommas);
    EXPECT_TRUE(texts.Shortage);
    EXPECT_NE(joined.find("Точка П-2: Iокз = "), std::string::npos) << joined;
    EXPECT_NE(joined.find("Линия 1: " + texts.Reach + "; Запаса нет: участок длиннее предельного на "),
              std::string::npos)
        << joined;
    EXPECT_NE(joined.find("Точка П-3: "), std::string::npos) << joined;
    EXPECT_NE(joined.find("Аппарат защиты не задан в точках: П-4."), std::string::npos) << joined;
    const std::size_t neverAt = joined.find("Точка П-5: ");
    ASSERT_NE(neverAt, std::string::npos) << joined;
    const std::string neverPart = joined.substr(neverAt, joined.find("Аппарат защиты не задан", neverAt) - neverAt);
    EXPECT_NE(neverPart.find("Линия 1: " + MakeReachTexts(never, kCommas).Reach), std::string::npos) << neverPart;
    EXPECT_EQ(neverPart.find("Запаса нет"), std::string::npos) << neverPart;
    EXPECT_EQ(joined.find("Точка П-1"), std::string::npos) << joined;
}

} // namespace
