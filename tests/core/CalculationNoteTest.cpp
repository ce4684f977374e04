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

#include "calc/ProtectionReach.h"
#include "calc/ShortCircuit.h"
#include "common/RecordingMessages.h"
#include "device/ProtectiveDevice.h"
#include "note/CalculationNote.h"
#include "note/TitleBlock.h"
#include "note/WindowTexts.h"
#include "report/ReportPoint.h"
#include "TestCircuit.h"

using namespace zomir;
using namespace zomir::test;

namespace {

constexpr double kEps = 1e-6;

// 5 points a character at 10 points (6 in bold), as wide as a serif face is on average.
TextMetrics FixedMetrics()
{
    TextMetrics metrics;
    metrics.Width = [](const std::string& text, bool bold) {
        const auto characters = std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
        return static_cast<double>(characters) * (bold ? 6 : 5);
    };
    metrics.Ascent = 9;
    metrics.Descent = 3;
    return metrics;
}

const NumberFormat kDots{".", ","};
const NumberFormat kCommas{",", "\xC2\xA0"};

const char* const kSections[] = {"16", "25", "35", "50", "70", "95"};

enum class Device { None, Breaker, Fuse, TooBig };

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
                          : device == Device::Fuse  ? Fuse("ППН", "63", "Тср < 5 с", "1")
                                                    : Breaker("100", "10 (\"C\")", "1.1");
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
    if (c.longName && i == 1)
        return "Щит ЩР-1 на вводе в здание котельной, третья секция шин, присоединение насоса подпитки "
               "теплосети, кабель по эстакаде вдоль северной стены и далее в лотке";
    return "Т" + std::to_string(i + 1);
}

ReportTable MakeReport(const NoteCase& c)
{
    ReportTable table;
    table.SetRowCount(std::max(kReportMinRows, c.points));
    for (int i = 0; i < c.points; ++i) {
        // Every fourth point has a long last segment and a device too big to trip.
        const Device device = i % 4 == 3 ? Device::TooBig : static_cast<Device>(i % 3);
        const char* length = i % 4 == 3 ? "900" : "45";
        const PointDetailsPtr details = Calculated(1 + i % kSegmentCount, length, device, c.format);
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

const NoteInfo kInfo{"Зомир", "2.1", "16.12.2026", "/home/инженер/отчеты/котельная.okz"};

bool Landscape(const Picture& page)
{
    return page.Width > page.Height;
}

double SizeOf(const TextPrimitive& text)
{
    return text.Size > 0 ? text.Size : kNoteFontSize;
}

// A text's box as the fake metrics measure it.
PictureRect Box(const TextPrimitive& text)
{
    const TextMetrics metrics = FixedMetrics();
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
    const TitleCell* cell = FindTitleCell(TitleBlockOf(page, first), field, index);
    std::vector<std::string> texts;
    if (!cell)
        return texts;
    for (const Primitive& item : page.Items)
        if (const auto* text = std::get_if<TextPrimitive>(&item); text && Inside(text->At, cell->Rect))
            texts.push_back(text->Text);
    return texts;
}

bool IsPageNumber(const TextPrimitive& text)
{
    return text.Text.rfind("Лист ", 0) == 0;
}

// A point's block as the page shows it: its name and its texts, in order.
struct ShownBlock {
    std::string Name;
    std::size_t Page = 0;
    std::vector<const TextPrimitive*> Texts;
};

bool IsHeadingLine(const TextPrimitive& text)
{
    return text.Bold && text.Size == 12;
}

// The points' blocks of the portrait pages; a page's texts before its first heading in `loose`.
std::vector<ShownBlock> Blocks(const std::vector<Picture>& pages, std::vector<std::vector<const TextPrimitive*>>& loose)
{
    std::vector<ShownBlock> blocks;
    loose.assign(pages.size(), {});
    for (std::size_t p = 0; p < pages.size() && !Landscape(pages[p]); ++p) {
        bool inHeading = false;
        bool inBlock = false;
        for (const TextPrimitive* text : Texts(pages[p], p == 0)) {
            if (IsPageNumber(*text))
                continue;
            if (IsHeadingLine(*text) && text->Text.rfind("Точка ", 0) == 0) {
                blocks.push_back({text->Text.substr(std::string("Точка ").size()), p, {}});
                inHeading = inBlock = true;
            } else if (inHeading && IsHeadingLine(*text)) {
                blocks.back().Name += " " + text->Text;
            } else {
                inHeading = false;
                if (inBlock)
                    blocks.back().Texts.push_back(text);
                else
                    loose[p].push_back(text);
            }
        }
    }
    return blocks;
}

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

// Every text of a point that the note must show, whole or (second) inside a formula's line.
std::vector<std::pair<std::string, bool>> Expected(const PointDetails& details, const NumberFormat& format)
{
    const CircuitInput& in = details.Circuit;
    const CalcRecord& r = details.Record;
    auto grouped = [&](double value) { return FormatGrouped(value, 2, format); };
    auto typed = [&](const std::string& text) { return WithSeparator(text, format); };
    const std::string iokz = FormatGeneral(static_cast<double>(RoundToInt(r.Iokz)), format);
    std::vector<std::pair<std::string, bool>> texts{
        {"Sном=" + typed(in.TransPowerText) + " кВ·А", false},
        {Designation(in.WindKindText), true},
        {"Rт=" + FormatGeneral(r.Rt, format) + " мОм", false},
        {"Xт=" + FormatGeneral(r.Xt, format) + " мОм", false},
        {"Rт/3=" + grouped(r.Rt / 3) + " мОм", false},
        {"Xт/3=" + grouped(r.Xt / 3) + " мОм", false},
        {"Rпр=" + FormatGeneral(r.Rother, format) + " мОм", false},
        // The sum with the values it adds: Rт/3 + Rл + Rпр as they are shown.
        {"Rф-н = Rт/3 + Rл + Rпр = " + grouped(r.Rt / 3) + " + " + grouped(r.RLineSum) + " + " +
             FormatGeneral(r.Rother, format) + " = " + grouped(r.Rsum) + " мОм",
         false},
        {grouped(r.RLineSum), false},
        {grouped(r.XLineSum), false},
        {"= " + grouped(r.Rsum) + " мОм", true},
        {"= " + grouped(r.Xsum) + " мОм", true},
        {"= " + grouped(r.Zsum) + " мОм", true},
        {"Ток однофазного короткого замыкания равен " + iokz + " А", false},
        {r.StatusDDText, false},
    };
    for (const int i : SegmentsInUse(r))
        for (const std::string& cell :
             {"Линия " + std::to_string(i + 1), in.KindPerformLineText[i], in.StuffLineText[i],
              typed(in.LengthLineText[i]), in.QuanParLineText[i], typed(in.FfLineText[i]), typed(in.FnLineText[i]),
              grouped(r.RLine[i]), grouped(r.XLine[i])})
            texts.push_back({cell, false});
    if (details.HasDevice) {
        for (const std::string& text : {r.TypeDDText, r.ToknomText, r.KZText, r.TimeSRText})
            texts.push_back({typed(text), false});
        texts.push_back({"Iср=" + FormatGeneral(r.TokSR, format) + " А", false});
        texts.push_back({typed(details.Device.AVSelected ? details.Device.TokNRText : details.Device.TokPPText), true});
        if (!details.Device.AVSelected)
            texts.push_back({details.Device.TimePPText, false});
        for (const int i : SegmentsInUse(r)) {
            const ProtectionReach reach = FindProtectionReach(r, i);
            if (reach.Outcome == ReachOutcome::Reach)
                texts.push_back({"Предельная длина участка: " +
                                     FormatGrouped(RoundDownForShowing(reach.Reach), 2, format) + " м",
                                 false});
            else
                texts.push_back({"Аппарат защиты не срабатывает за нормативное время при любой длине участка", false});
        }
    } else {
        texts.push_back({"Аппарат защиты: не задан", false});
    }
    return texts;
}

bool Fails(const PointDetails& details)
{
    return details.HasDevice && details.Record.Iokz < details.Record.TokSR;
}

class Note : public testing::TestWithParam<NoteCase> {
protected:
    void SetUp() override
    {
        table_ = MakeReport(GetParam());
        pages_ = LayoutCalculationNote(table_, kInfo, GetParam().format, FixedMetrics());
        ASSERT_FALSE(pages_.empty());
    }

    ReportTable table_;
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

    // The title and the method come first; each further page of points starts with a point.
    ASSERT_FALSE(Landscape(pages_.front()));
    EXPECT_NE(Find(loose[0], "Расчет токов однофазного короткого замыкания"), nullptr);
    EXPECT_NE(Find(loose[0], "Зомир 2.1"), nullptr);
    EXPECT_NE(Find(loose[0], kInfo.Date), nullptr);
    EXPECT_NE(Find(loose[0], kInfo.FileName), nullptr);
    EXPECT_NE(Find(loose[0], "Iокз = U / |Zф-н|, где U = 231 В", true), nullptr);
    for (std::size_t p = 1; p < loose.size(); ++p)
        EXPECT_TRUE(loose[p].empty()) << "page " << p + 1 << " begins with " << loose[p].front()->Text;

    std::size_t next = 0;
    for (int i = 0; i < table_.RowCount(); ++i) {
        const ReportRow& row = table_.Row(i);
        if (row.Cells[0].empty() || !row.Details)
            continue;
        ASSERT_LT(next, blocks.size());
        const ShownBlock& block = blocks[next++];
        EXPECT_EQ(block.Name, row.Cells[0]);
        for (const auto& [text, part] : Expected(*row.Details, c.format))
            EXPECT_NE(Find(block.Texts, text, part), nullptr) << block.Name << ": " << text;
        // A failing point says so in the warning colour.
        const Rgb colour = Fails(*row.Details) ? kReachWarning : Rgb{};
        const TextPrimitive* status = Find(block.Texts, row.Details->Record.StatusDDText);
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->Colour, colour) << block.Name;
        if (Fails(*row.Details)) {
            const TextPrimitive* shortage = Find(block.Texts, "Запаса нет: участок длиннее предельного на ", true);
            ASSERT_NE(shortage, nullptr) << block.Name;
            EXPECT_EQ(shortage->Colour, kReachWarning);
            // The shortage's line wraps where it is too long for the page, between its words.
            std::string joined;
            for (const TextPrimitive* text : block.Texts)
                joined += text->Text + " ";
            EXPECT_NE(joined.find(", его длина должна быть не более "), std::string::npos) << block.Name;
        }
    }
    EXPECT_EQ(next, blocks.size()) << "a point without inputs has a block";
}

TEST_P(Note, ReportTableHoldsEveryCellUnderItsHeadings)
{
    std::vector<const TextPrimitive*> cells;
    std::size_t rowFrames = 0;
    std::size_t tablePages = 0;
    for (const Picture& page : pages_) {
        if (!Landscape(page))
            continue;
        ++tablePages;
        const std::vector<const TextPrimitive*> texts = Texts(page);
        // The headings on every page of the table.
        for (const char* heading : {"№ точки", "Rт/3", "Xт/3", "Rл", "Xл", "Rпр", "Rф-н", "Xф-н", "| Zф-н |", "Iокз",
                                    "Iср", "Tср", "мОм", "А", "с"})
            EXPECT_NE(Find(texts, heading), nullptr) << heading;
        for (const TextPrimitive* text : texts)
            if (!text->Bold && !IsPageNumber(*text) && text->Text != "*" && text->Text.rfind("* ", 0) != 0)
                cells.push_back(text);
        for (const Primitive& item : page.Items)
            if (const auto* rect = std::get_if<RectPrimitive>(&item))
                rowFrames += rect->Outlined && !rect->Filled;
    }
    ASSERT_GT(tablePages, 0u);
    // A frame for every cell of every row, the empty ones too.
    EXPECT_EQ(rowFrames, static_cast<std::size_t>(table_.RowCount()) * kReportCols);

    std::vector<std::string> expected;
    bool anyWithout = false;
    for (int r = 0; r < table_.RowCount(); ++r) {
        for (int c = 0; c < kReportCols; ++c)
            if (const std::string& cell = table_.Row(r).Cells[c]; !cell.empty())
                expected.push_back(c == 0 ? cell : WithSeparator(cell, GetParam().format));
        anyWithout = anyWithout || (!table_.Row(r).Cells[0].empty() && !table_.Row(r).Details);
    }
    std::vector<std::string> shown;
    for (const TextPrimitive* text : cells)
        shown.push_back(text->Text);
    EXPECT_EQ(shown, expected);

    // A point without inputs is marked on its name's line, and the mark explained.
    std::size_t marks = 0;
    std::size_t withoutInputs = 0;
    for (int r = 0; r < table_.RowCount(); ++r)
        withoutInputs += !table_.Row(r).Cells[0].empty() && !table_.Row(r).Details;
    for (const Picture& page : pages_)
        if (Landscape(page))
            for (const TextPrimitive* text : Texts(page))
                marks += text->Text == "*";
    EXPECT_EQ(marks, withoutInputs);
    bool legend = false;
    for (const Picture& page : pages_)
        if (Landscape(page))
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
    for (const Picture& page : pages_)
        if (Landscape(page))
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
        grouped = grouped || text.find("1" + format.ThousandSeparator) != std::string::npos;
        for (std::size_t at = other.empty() ? std::string::npos : text.find(other); at != std::string::npos;
             at = text.find(other, at + 1))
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
    const std::vector<Picture> pages = LayoutCalculationNote(MakeReport(c), info, kDots, FixedMetrics());
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(Find(Texts(pages.front()), "Отчет:"), nullptr);
    EXPECT_NE(Find(Texts(pages.front()), "Программа:"), nullptr);
}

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
    const std::vector<Picture> none = LayoutCalculationNote(table, kInfo, kDots, FixedMetrics());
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
    const std::vector<Picture> pages = LayoutCalculationNote(table, kInfo, kDots, FixedMetrics());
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

// A contact resistance of 12.5 mOhm is shown as typed, with the user's comma, in the input and
// in the sum; the scheme's designation carries the program's text the first time only.
TEST(CalculationNote, TypedValuesAndSchemeAsTheNoteWritesThem)
{
    ReportTable table;
    for (int i = 0; i < 2; ++i) {
        auto details = std::make_shared<PointDetails>();
        details->Circuit = DefaultInput();
        details->Circuit.RArcText = "12.5";
        RecordingMessages messages;
        ASSERT_EQ(Calculate(details->Circuit, details->Record, messages), CalcOutcome::CalcOk);
        ReportRow row = MakeReportRow("К-" + std::to_string(i + 1), details->Record, kCommas);
        row.Details = details;
        table.SetRow(i, row);
    }
    const std::vector<Picture> pages = LayoutCalculationNote(table, kInfo, kCommas, FixedMetrics());
    std::vector<std::vector<const TextPrimitive*>> loose;
    const std::vector<ShownBlock> blocks = Blocks(pages, loose);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_NE(Find(blocks[0].Texts, "Rпр=12,5 мОм"), nullptr);
    EXPECT_NE(Find(blocks[0].Texts, " + 12,5 = ", true), nullptr);
    EXPECT_NE(Find(blocks[0].Texts, "У/Ун-0 (в программе Y/Y-0)"), nullptr);
    EXPECT_NE(Find(blocks[1].Texts, "У/Ун-0"), nullptr);
    EXPECT_EQ(Find(blocks[1].Texts, "Y/Y-0", true), nullptr);
    for (const ShownBlock& block : blocks)
        for (const char* old : {"кВ*А", "кв.мм", "независим", "\""})
            EXPECT_EQ(Find(block.Texts, old, true), nullptr) << old;
}

} // namespace

namespace {

// "Выводы" on the last sheet: a passing point listed, failing ones with the reach of their
// segment and its shortage, one without a device listed apart.
TEST(CalculationNote, ConclusionsForEveryKindOfPoint)
{
    ReportTable table;
    const struct {
        const char* name;
        const char* length;
        Device device;
    } points[] = {{"П-1", "45", Device::Breaker}, {"П-2", "9000", Device::Breaker}, {"П-3", "9000", Device::TooBig},
                  {"П-4", "45", Device::None}};
    for (int i = 0; i < 4; ++i) {
        const PointDetailsPtr details = Calculated(1, points[i].length, points[i].device, kCommas);
        ReportRow row = MakeReportRow(points[i].name, details->Record, kCommas);
        row.Details = details;
        table.SetRow(i, row);
    }
    ASSERT_FALSE(Fails(*table.Row(0).Details));
    ASSERT_TRUE(Fails(*table.Row(1).Details));
    const std::vector<Picture> pages = LayoutCalculationNote(table, kInfo, kCommas, FixedMetrics());
    const std::vector<const TextPrimitive*> last = Texts(pages.back());
    ASSERT_NE(Find(last, "Выводы"), nullptr);
    std::string joined;
    for (const TextPrimitive* text : last)
        joined += text->Text + " ";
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
    EXPECT_EQ(joined.find("Точка П-1"), std::string::npos) << joined;
}

} // namespace
