// SPDX-License-Identifier: MIT
// The network diagram's sheets for 1, 14 and 200 points, a deep chain of six segments, a wide
// fan of 40 lines from one board, two transformers, a narrow sheet that breaks long labels, a
// wide one that holds columns side by side, and an empty report: every text and mark stays on
// its sheet, no text covers another text, a mark or a line, every point is drawn once, and a
// network that does not fit says where it goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "FixedMetrics.h"
#include "NetworkFixtures.h"
#include "device/ProtectiveDevice.h"
#include "network/NetworkDiagram.h"
#include "note/Notation.h"
#include "PictureChecks.h"

namespace zomir {
namespace {

using test::CircuitWith;
using test::Inside;
using test::Overlap;
using test::PointRow;
using test::SegmentTexts;

PictureRect TextBox(const TextPrimitive& text, const TextMetrics& metrics)
{
    EXPECT_EQ(text.Anchor, TextAnchor::Start);
    EXPECT_EQ(text.Angle, 0);
    return {text.At.X, text.At.Y - metrics.Ascent, metrics.Width(text.Text, text.Bold), metrics.Height()};
}

// The box a mark or a line covers; a line's box is thin but not empty, so that one running
// through a text is caught.
std::optional<PictureRect> MarkBox(const Primitive& item)
{
    if (const auto* line = std::get_if<LinePrimitive>(&item)) {
        const double half = line->Pen.Width / 2;
        return PictureRect{std::min(line->From.X, line->To.X) - half, std::min(line->From.Y, line->To.Y) - half,
                           std::abs(line->To.X - line->From.X) + 2 * half,
                           std::abs(line->To.Y - line->From.Y) + 2 * half};
    }
    if (const auto* circle = std::get_if<CirclePrimitive>(&item))
        return PictureRect{circle->Centre.X - circle->Radius, circle->Centre.Y - circle->Radius, 2 * circle->Radius,
                           2 * circle->Radius};
    if (const auto* rect = std::get_if<RectPrimitive>(&item))
        return rect->Rect;
    return std::nullopt;
}

std::string Describe(const PictureRect& r)
{
    return std::to_string(r.X) + "," + std::to_string(r.Y) + " " + std::to_string(r.Width) + "x" +
           std::to_string(r.Height);
}

// Every text and mark on its sheet; no text over another text, a mark or a line.
void ExpectClean(const std::vector<Picture>& sheets, const TextMetrics& metrics)
{
    for (std::size_t s = 0; s < sheets.size(); ++s) {
        const Picture& sheet = sheets[s];
        const PictureRect page{0, 0, sheet.Width, sheet.Height};
        std::vector<std::pair<PictureRect, std::string>> texts;
        std::vector<PictureRect> marks;
        for (std::size_t i = 0; i < sheet.Items.size(); ++i) {
            const Primitive& item = sheet.Items[i];
            if (const auto* text = std::get_if<TextPrimitive>(&item)) {
                texts.emplace_back(TextBox(*text, metrics), text->Text);
                EXPECT_TRUE(Inside(texts.back().first, page)) << "sheet " << s << ": " << text->Text;
            } else if (const auto box = MarkBox(item)) {
                EXPECT_TRUE(Inside(*box, page)) << "sheet " << s << ": mark " << Describe(*box);
                if (i > 0)  // the first is the sheet's own background
                    marks.push_back(*box);
            }
        }
        for (std::size_t a = 0; a < texts.size(); ++a) {
            for (std::size_t b = a + 1; b < texts.size(); ++b)
                EXPECT_FALSE(Overlap(texts[a].first, texts[b].first))
                    << "sheet " << s << ": \"" << texts[a].second << "\" and \"" << texts[b].second << "\"";
            for (const PictureRect& mark : marks)
                EXPECT_FALSE(Overlap(texts[a].first, mark))
                    << "sheet " << s << ": \"" << texts[a].second << "\" under " << Describe(mark);
        }
    }
}

std::vector<std::string> Texts(const Picture& sheet)
{
    std::vector<std::string> texts;
    for (const Primitive& item : sheet.Items)
        if (const auto* text = std::get_if<TextPrimitive>(&item))
            texts.push_back(text->Text);
    return texts;
}

bool HasText(const Picture& sheet, const std::string& wanted)
{
    const std::vector<std::string> texts = Texts(sheet);
    return std::find(texts.begin(), texts.end(), wanted) != texts.end();
}

const SegmentTexts kFeeder{"95", "50", test::kAl, test::kPaper, "120", "2"};

std::string Name(int i) { return "ЩР-" + std::to_string(i); }

// `count` points over 3 feeders with 4 boards each, a breaker at every fifth point, one too
// weak for its line.
ReportTable Spread(int count)
{
    std::vector<ReportRow> rows;
    for (int i = 0; i < count; ++i) {
        const SegmentTexts feeder{"95", "50", test::kAl, test::kPaper, std::to_string(100 + 10 * (i % 3))};
        const SegmentTexts board{"16", "16", test::kCu, test::kPvc, std::to_string(20 + (i / 3) % 4)};
        const SegmentTexts tail{"4", "4", test::kCu, test::kPvc, std::to_string(5 + i)};
        std::optional<DeviceInput> device;
        if (i % 5 == 0)
            device = test::Breaker(i % 10 == 0 ? "250" : "16", "5", "1.1");
        rows.push_back(PointRow(Name(i + 1), CircuitWith({feeder, board, tail}), device));
    }
    return test::TableOf(rows);
}

ReportTable DeepChain()
{
    std::vector<ReportRow> rows;
    std::vector<SegmentTexts> line;
    for (int i = 0; i < kSegmentCount; ++i) {
        line.push_back({"95", "95", test::kCu, test::kPvc, "1234567.125", "12"});
        rows.push_back(PointRow(Name(i + 1), CircuitWith(line)));
    }
    return test::TableOf(rows);
}

ReportTable WideFan()
{
    std::vector<ReportRow> rows;
    for (int i = 0; i < 40; ++i)
        rows.push_back(
            PointRow(Name(i + 1), CircuitWith({kFeeder, {"10", "10", test::kCu, test::kAir, std::to_string(i + 1)}})));
    return test::TableOf(rows);
}

ReportTable TwoTransformers()
{
    ReportRow fromFile = PointRow("okz", CircuitWith({kFeeder}));
    fromFile.Details = nullptr;
    return test::TableOf({PointRow("А1", CircuitWith({kFeeder}, "630")), PointRow("Б1", CircuitWith({kFeeder}, "400")),
                          fromFile, PointRow("А2", CircuitWith({kFeeder, kFeeder}, "630"))});
}

struct SheetCase {
    const char* tag;
    std::function<ReportTable()> table;
    DiagramSheet sheet;
    bool severalSheets;
};

void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.tag; }

class NetworkDiagramTest : public ::testing::TestWithParam<SheetCase> {};

// A diagram of its own, and one in a document whose sheets before it are numbered 1 to 11 and
// whose own sheet numbers take the place of the count.
DiagramStyle InDocument()
{
    DiagramStyle style;
    style.Scheme = [](const std::string& scheme) { return "<" + scheme + ">"; };
    style.FirstSheet = 12;
    style.SheetCount = false;
    return style;
}

TEST_P(NetworkDiagramTest, StaysOnItsSheetsAndContinuesInWords)
{
    const SheetCase& c = GetParam();
    const ReportTable table = c.table();
    const NetworkTree tree = BuildNetwork(table);
    const TextMetrics metrics = test::SansMetrics();
    for (const DiagramStyle& style : {DiagramStyle{}, InDocument()}) {
        SCOPED_TRACE(style.SheetCount ? "own sheets" : "in a document");
        const std::vector<Picture> sheets = LayoutNetworkDiagram(tree, c.sheet, metrics, NumberFormat{}, style);
        ASSERT_FALSE(sheets.empty());
        EXPECT_EQ(sheets.size() > 1, c.severalSheets) << sheets.size();
        ExpectClean(sheets, metrics);

        // Every point once, by its name at the start of a line of its own.
        std::map<std::string, int> drawn;
        for (const Picture& sheet : sheets) {
            EXPECT_EQ(sheet.Width, c.sheet.Width);
            EXPECT_EQ(sheet.Height, c.sheet.Height);
            for (const std::string& text : Texts(sheet))
                for (const NetworkPoint& point : tree.Points)
                    if (text == point.Name || text.rfind(point.Name + " — ", 0) == 0)
                        ++drawn[point.Name];
        }
        for (const NetworkPoint& point : tree.Points)
            EXPECT_EQ(drawn[point.Name], 1) << point.Name;

        // Where each sheet goes on and where it came from, by the sheets' numbers; the count
        // in the title only on a diagram of its own.
        const int count = static_cast<int>(sheets.size());
        const int first = style.FirstSheet;
        for (int s = 0; s < count; ++s) {
            const std::string of = style.SheetCount && count > 1
                                       ? ", лист " + std::to_string(s + 1) + " из " + std::to_string(count)
                                       : "";
            EXPECT_TRUE(HasText(sheets[s], std::string(kNetworkTitle) + of)) << s;
            EXPECT_EQ(HasText(sheets[s], "Продолжение на листе " + std::to_string(first + s + 1)), s + 1 < count) << s;
            EXPECT_EQ(HasText(sheets[s], "Продолжение листа " + std::to_string(first + s - 1)), s > 0) << s;
            // A repeated head names the earlier sheet its row begins on.
            const std::string begins = "(начало на листе ";
            for (const std::string& text : Texts(sheets[s])) {
                if (!style.SheetCount) {
                    EXPECT_EQ(text.find(", лист "), std::string::npos) << text;
                }
                const std::size_t at = text.find(begins);
                if (at != std::string::npos && at + begins.size() < text.size() &&
                    std::isdigit(static_cast<unsigned char>(text[at + begins.size()]))) {
                    const int sheet = std::stoi(text.substr(at + begins.size()));
                    EXPECT_GE(sheet, first) << text;
                    EXPECT_LT(sheet, first + s) << text;
                }
            }
        }
    }
}

DiagramSheet Narrow()
{
    DiagramSheet sheet;
    sheet.Width = 330;
    sheet.Height = 500;
    return sheet;
}

// A3 landscape: wide enough for the rows of Spread side by side.
DiagramSheet Wide()
{
    DiagramSheet sheet;
    sheet.Width = 1587;
    sheet.Height = 1123;
    return sheet;
}

INSTANTIATE_TEST_SUITE_P(Cases, NetworkDiagramTest,
                         ::testing::Values(SheetCase{"one point", [] { return Spread(1); }, {}, false},
                                           SheetCase{"14 points", [] { return Spread(14); }, {}, true},
                                           SheetCase{"200 points", [] { return Spread(200); }, {}, true},
                                           SheetCase{"200 points, in columns", [] { return Spread(200); }, Wide(), true},
                                           SheetCase{"wide fan, in columns", WideFan, Wide(), true},
                                           SheetCase{"deep chain", DeepChain, {}, false},
                                           SheetCase{"deep chain, narrow sheet", DeepChain, Narrow(), true},
                                           SheetCase{"wide fan", WideFan, {}, true},
                                           SheetCase{"two transformers", TwoTransformers, {}, false},
                                           SheetCase{"empty report", [] { return ReportTable{}; }, {}, false}));

TEST(NetworkDiagramTextsTest, SaysWhatEachPartIs)
{
    const NetworkTree tree = BuildNetwork(TwoTransformers());
    NumberFormat russian{",", " "};
    const std::vector<Picture> sheets = LayoutNetworkDiagram(tree, {}, test::SansMetrics(), russian);
    ASSERT_EQ(sheets.size(), 1u);
    const Picture& sheet = sheets.front();
    EXPECT_TRUE(HasText(sheet, "Трансформатор 630 кВ·А, Y/Y-0"));
    EXPECT_TRUE(HasText(sheet, "Трансформатор 400 кВ·А, Y/Y-0"));
    EXPECT_TRUE(HasText(sheet, "Линия 1, 120 м"));
    EXPECT_TRUE(HasText(sheet, "Линия 2, 120 м"));
    EXPECT_TRUE(HasText(sheet, "Кабель с бумажной изоляцией, Алюминий, 95/50 мм² (фаза/ноль), параллельных "
                               "проводов: 2"));
    EXPECT_TRUE(HasText(sheet, "Точки без исходных данных (на схеме не показаны): okz"));
    EXPECT_FALSE(HasText(sheet, "okz"));
    // The numbers follow the user's separators.
    const ReportTable fine = test::TableOf(
        {PointRow("Т", CircuitWith({{"2.5", "2.5", test::kCu, test::kPvc, "12.5"}}), test::Breaker("16", "5", "1.1"))});
    const Picture small = LayoutNetworkDiagram(BuildNetwork(fine), {}, test::SansMetrics(), russian).front();
    EXPECT_TRUE(HasText(small, "Линия 1, 12,5 м")) << ::testing::PrintToString(Texts(small));
    EXPECT_TRUE(HasText(small, "Кабель с ПВХ изоляцией, Медь, 2,5/2,5 мм² (фаза/ноль)"));
}

// What the user typed is written as typed, in the user's separators (the trip current is
// 6.3 A x 5 x 1.1); the scheme as the style
// writes it, the program's own text without one.
TEST(NetworkDiagramTextsTest, TypedInputsInTheUsersSeparatorsAndTheStylesScheme)
{
    const ReportTable table = test::TableOf({PointRow("Т", CircuitWith({{"2.50", "2.5", test::kCu, test::kPvc, "12.5"}},
                                                                        "630", "T/Y-0"),
                                                      test::Breaker("6.3", "5", "1.1"))});
    const NetworkTree tree = BuildNetwork(table);
    DiagramStyle russian;
    russian.Scheme = SchemeDesignation;
    const struct {
        const char* tag;
        NumberFormat format;
        DiagramStyle style;
        std::vector<std::string> wanted;
    } cases[] = {
        {"dots", {".", ","}, {}, {"Трансформатор 630 кВ·А, T/Y-0", "Линия 1, 12.5 м",
                                  "Кабель с ПВХ изоляцией, Медь, 2.50/2.5 мм² (фаза/ноль)", "Iном=6.3 А", "Iср=34.65 А"}},
        {"commas", {",", " "}, {}, {"Трансформатор 630 кВ·А, T/Y-0", "Линия 1, 12,5 м",
                                    "Кабель с ПВХ изоляцией, Медь, 2,50/2,5 мм² (фаза/ноль)", "Iном=6,3 А", "Iср=34,65 А"}},
        {"commas, Russian schemes", {",", " "}, russian, {"Трансформатор 630 кВ·А, Д/Ун-11", "Линия 1, 12,5 м"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        const std::vector<Picture> sheets = LayoutNetworkDiagram(tree, {}, test::SansMetrics(), c.format, c.style);
        ASSERT_EQ(sheets.size(), 1u);
        const std::vector<std::string> texts = Texts(sheets.front());
        std::string joined;
        for (const std::string& text : texts)
            joined += text + "\n";
        for (const std::string& wanted : c.wanted)
            EXPECT_NE(joined.find(wanted), std::string::npos) << wanted << " in\n" << joined;
        if (c.format.DecimalSeparator == ".")
            continue;
        for (const std::string& text : texts)
            for (std::size_t at = text.find('.'); at != std::string::npos; at = text.find('.', at + 1))
                EXPECT_FALSE(at > 0 && std::isdigit(static_cast<unsigned char>(text[at - 1])) &&
                             std::isdigit(static_cast<unsigned char>(text[at + 1])))
                    << text;
    }
}

TEST(NetworkDiagramTextsTest, FailingPointsAreMarkedInColourAndWords)
{
    // The same line, a breaker that trips and one that does not.
    const CircuitInput line = CircuitWith({{"16", "16", test::kCu, test::kPvc, "40"}});
    const ReportTable table = test::TableOf({PointRow("Да", line, test::Breaker("16", "5", "1.1")),
                                             PointRow("Нет", line, test::Breaker("250", "10", "1.1")),
                                             PointRow("Без", line)});
    const NetworkTree tree = BuildNetwork(table);
    ASSERT_TRUE(PointFailsToTrip(*tree.Points[1].Details));
    ASSERT_FALSE(PointFailsToTrip(*tree.Points[0].Details));
    const Picture sheet = LayoutNetworkDiagram(tree, {}, test::SansMetrics(), NumberFormat{}).front();
    std::map<std::string, Rgb> colours;
    for (const Primitive& item : sheet.Items)
        if (const auto* text = std::get_if<TextPrimitive>(&item))
            colours[text->Text] = text->Colour;
    const std::string failing = std::string("Нет — ") + kNotTripping;
    ASSERT_TRUE(colours.count(failing)) << ::testing::PrintToString(Texts(sheet));
    EXPECT_EQ(colours[failing], kReachWarning);
    EXPECT_EQ(colours["Несрабатывание за нормативное время"], kReachWarning);
    ASSERT_TRUE(colours.count("Да"));
    EXPECT_NE(colours["Да"], kReachWarning);
    EXPECT_TRUE(colours.count("Срабатывание за нормативное время"));
    EXPECT_TRUE(colours.count("Без"));
    // The current as the report's cell shows it.
    const std::string noDevice = "Iокз=" + table.Cell(9, 2) + " А; аппарат защиты не задан";
    EXPECT_TRUE(colours.count(noDevice)) << noDevice;
}

// A device part kept as the report showed it (no dialog's fields give it): named so, with its
// trip current, and judged by the verdict it was shown with, as the note judges it.
TEST(NetworkDiagramTextsTest, DevicePartAsShownKeepsItsTripCurrentAndVerdict)
{
    const CircuitInput line = CircuitWith({{"16", "16", test::kCu, test::kPvc, "40"}});
    const ReportTable table = test::TableOf({PointRow("Щит", line, test::Breaker("250", "10", "1.1"))});
    PointDetails shown = *table.Row(0).Details;
    shown.HasDevice = false;
    shown.DeviceAsShown = true;
    for (const bool fails : {true, false}) {
        shown.Record.StatusDDText = fails ? kNoTripInTimeStatus : "Срабатывание за нормативное время";
        const NetworkPoint point{0, "Щит", std::make_shared<const PointDetails>(shown)};
        EXPECT_EQ(PointFailsToTrip(*point.Details), fails);
        const std::vector<std::string> label = PointLabel(point, NumberFormat{});
        ASSERT_EQ(label.size(), 3u);
        EXPECT_EQ(label[0], fails ? std::string("Щит — ") + kNotTripping : std::string("Щит"));
        EXPECT_NE(label[1].find("аппарат защиты как в отчете, Iср=" + FormatGeneral(shown.Record.TokSR, NumberFormat{}) +
                                " А"),
                  std::string::npos)
            << label[1];
        EXPECT_EQ(label[2], shown.Record.StatusDDText);
    }
}

TEST(NetworkDiagramTextsTest, ContinuationSheetsRepeatWhereTheirRowsHang)
{
    const NetworkTree tree = BuildNetwork(Spread(200));
    const std::vector<Picture> sheets = LayoutNetworkDiagram(tree, {}, test::SansMetrics(), NumberFormat{});
    ASSERT_GT(sheets.size(), 2u);
    for (std::size_t s = 1; s < sheets.size(); ++s)
        EXPECT_TRUE(HasText(sheets[s], "Трансформатор 630 кВ·А, Y/Y-0 (начало на листе 1)")) << s;
}

TEST(NetworkDiagramTextsTest, AWideSheetHoldsColumnsSideBySide)
{
    const NetworkTree tree = BuildNetwork(Spread(200));
    const DiagramSheet sheet = Wide();
    const std::vector<Picture> sheets = LayoutNetworkDiagram(tree, sheet, test::SansMetrics(), NumberFormat{});
    ASSERT_GT(sheets.size(), 1u);
    // Every full sheet has points in its right half too, and the rows there begin under the
    // heads of the column before them, repeated.
    for (std::size_t s = 0; s + 1 < sheets.size(); ++s) {
        bool right = false;
        for (const Primitive& item : sheets[s].Items)
            if (const auto* text = std::get_if<TextPrimitive>(&item))
                right = right || (text->At.X > sheet.Width / 2 && text->Text.rfind("ЩР-", 0) == 0);
        EXPECT_TRUE(right) << s;
    }
    EXPECT_TRUE(HasText(sheets.front(), "Трансформатор 630 кВ·А, Y/Y-0 (начало на этом листе)"));
    // The same network one column to a sheet takes more sheets.
    DiagramSheet narrower = sheet;
    narrower.Width = sheet.Width / 2;
    EXPECT_LT(sheets.size(), LayoutNetworkDiagram(tree, narrower, test::SansMetrics(), NumberFormat{}).size());
}

} // namespace
} // namespace zomir
