// SPDX-License-Identifier: MIT
// The points behind a changed point's line: how deep a change reaches, which other points share
// the line up to there (the transformer, segment 1, segments 1-3 against points that share only
// 1-2, an unused segment's texts, two transformers), the question's wording and the change
// applied to them, with the points that cannot take it left as they were.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "NetworkFixtures.h"
#include "network/SharedLine.h"

namespace zomir {
namespace {

using test::CircuitWith;
using test::PointRow;
using test::SegmentTexts;
using test::TableOf;

// Segments 1-4 in use, 5-6 not.
CircuitInput Base()
{
    // Segment n of the circuit sits at index n - 1 of the text arrays, so the 40 m of segment 2 is
    // LengthLineText[1]. The edits below count on these texts: each has to differ from the one set
    // here, or the case would change nothing.
    return CircuitWith({{"95", "50", test::kAl, test::kPaper, "120"},
                        {"35", "35", test::kCu, test::kPvc, "40"},
                        {"16", "16", test::kCu, test::kPvc, "25"},
                        {"4", "4", test::kCu, test::kPvc, "12"}});
}

using Edit = std::function<void(CircuitInput&)>;

// An edit to the base circuit and the depth it should give: 0 is the transformer, n is segment n
// counted from 1, and no value means that nothing on the shared line changed.
struct DepthCase {
    const char* tag;
    Edit edit;
    std::optional<int> depth;
};

// GoogleTest finds this overload by the argument's namespace and prints the tag when a case fails,
// instead of the struct's raw bytes.
void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.tag; }

class ChangeDepthTest : public ::testing::TestWithParam<DepthCase> {};

TEST_P(ChangeDepthTest, IsTheDeepestChangedPosition)
{
    // Only the copy is edited, so the two circuits differ in exactly what the case names. The
    // comparison works on the typed texts; nothing is calculated here.
    const CircuitInput before = Base();
    CircuitInput after = before;
    GetParam().edit(after);
    EXPECT_EQ(ChangeDepth(before, after), GetParam().depth);
}

// Depth is the deepest position that differs, not the first: the transformer with segment 2 gives
// 2, segments 1 and 4 give 4. The arc's resistance lies on no position and gives no depth. Unused
// segments count too, and so does spelling: 40 rewritten as 40.0 is a change at depth 2, though
// the length is the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeDepthTest,
    ::testing::Values(DepthCase{"nothing", [](CircuitInput&) {}, std::nullopt},
                      DepthCase{"arc only", [](CircuitInput& c) { c.RArcText = "15"; }, std::nullopt},
                      DepthCase{"power", [](CircuitInput& c) { c.TransPowerText = "400"; }, 0},
                      DepthCase{"scheme", [](CircuitInput& c) { c.WindKindText = "T/Y-0"; }, 0},
                      DepthCase{"segment 1 length", [](CircuitInput& c) { c.LengthLineText[0] = "130"; }, 1},
                      DepthCase{"segment 1 parallel", [](CircuitInput& c) { c.QuanParLineText[0] = "2"; }, 1},
                      DepthCase{"segment 3 material", [](CircuitInput& c) { c.StuffLineText[2] = test::kAl; }, 3},
                      DepthCase{"transformer and segment 2",
                                [](CircuitInput& c) {
                                    c.TransPowerText = "400";
                                    // Index 1 is segment 2, so the deeper of the two edits sets
                                    // the expected depth and the transformer's 0 is covered by it.
                                    c.FnLineText[1] = "16";
                                },
                                2},
                      DepthCase{"segments 1 and 4",
                                [](CircuitInput& c) {
                                    c.LengthLineText[0] = "1";
                                    c.KindPerformLineText[3] = test::kAir;
                                },
                                4},
                      DepthCase{"unused segment 6's kind",
                                [](CircuitInput& c) { c.KindPerformLineText[5] = test::kAir; }, 6},
                      DepthCase{"a length written otherwise", [](CircuitInput& c) { c.LengthLineText[1] = "40.0"; },
                                2}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a case's name, so every other
        // character becomes an underscore: "segment 1 length" turns into segment_1_length. Names
        // must also be unique in the suite, so two tags may not differ in punctuation or spaces
        // alone.
        std::string name = info.param.tag;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// Another point of the report: its name and how its circuit departs from the changed point's old
// one.
struct Other {
    const char* name;
    Edit edit;  // from the changed point's old circuit
};

// One question put to PointsBehindLine. The depth says how much of the line must match, and behind
// lists the names expected back in table order, since the test compares whole vectors.
struct BehindCase {
    const char* tag;
    Edit changed;  // the old circuit of the changed point, from Base()
    int depth;
    std::vector<Other> others;
    std::vector<std::string> behind;
};

void PrintTo(const BehindCase& c, std::ostream* os) { *os << c.tag; }

class PointsBehindLineTest : public ::testing::TestWithParam<BehindCase> {};

TEST_P(PointsBehindLineTest, AreTheOtherPointsSharingTheLine)
{
    const BehindCase& c = GetParam();
    CircuitInput old = Base();
    c.changed(old);
    // The changed point goes in first, so it is row 0, the row number passed to PointsBehindLine
    // below.
    std::vector<ReportRow> rows{PointRow("P", old)};
    for (const Other& other : c.others) {
        // Starts from the case's old circuit, not from Base(), so whatever the case did to the
        // changed point is shared by the others unless their own edit undoes it.
        CircuitInput in = old;
        other.edit(in);
        rows.push_back(PointRow(other.name, in));
    }
    // A point read from an okz file shares everything it shows, but keeps no inputs.
    ReportRow fromFile = rows.front();
    fromFile.Cells[0] = "okz";
    // Without details there is no circuit to compare, so this row must stay out of both results
    // even though its cells equal those of P.
    fromFile.Details = nullptr;
    rows.push_back(fromFile);
    const ReportTable table = TableOf(rows);

    std::vector<std::string> names;
    // TableOf leaves at least one blank row after the points. A blank row taken for a match would
    // show up here as an extra empty name.
    for (const int r : PointsBehindLine(table, 0, old, c.depth))
        names.push_back(table.Cell(0, r));
    EXPECT_EQ(names, c.behind);

    // The main window's own change is no point's: nobody is left out.
    std::vector<std::string> all;
    // Row -1 matches no row, so P, whose stored circuit is the old one itself, is found as well
    // and comes first.
    for (const int r : PointsBehindLine(table, -1, old, c.depth))
        all.push_back(table.Cell(0, r));
    std::vector<std::string> expected{"P"};
    expected.insert(expected.end(), c.behind.begin(), c.behind.end());
    EXPECT_EQ(all, expected);
}

// Leaves the circuit alone: a point with exactly the old texts, or a changed point that is just
// Base().
const Edit kSame = [](CircuitInput&) {};

// A point is behind the line when the transformer and each segment down to the depth have the same
// texts. At depth 1 a different segment 2 does no harm, but 121 m against 120 m in segment 1 does,
// and so does another transformer over equal lines. An unused segment within the depth must match
// as well: with segment 2 zeroed, a different material there is enough to part two points.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointsBehindLineTest,
    ::testing::Values(
        BehindCase{"transformer",
                   kSame,
                   0,
                   {{"other lines", [](CircuitInput& c) { c.LengthLineText[0] = "300"; }},
                    {"other arc", [](CircuitInput& c) { c.RArcText = "0"; }},
                    {"400 kVA", [](CircuitInput& c) { c.TransPowerText = "400"; }},
                    {"T/Y-0", [](CircuitInput& c) { c.WindKindText = "T/Y-0"; }}},
                   {"other lines", "other arc"}},
        BehindCase{"segment 1",
                   kSame,
                   1,
                   {{"own 2-4", [](CircuitInput& c) { c.LengthLineText[1] = "77"; }},
                    {"s1 longer", [](CircuitInput& c) { c.LengthLineText[0] = "121"; }},
                    {"s1 copper", [](CircuitInput& c) { c.StuffLineText[0] = test::kCu; }},
                    {"400 kVA", [](CircuitInput& c) { c.TransPowerText = "400"; }}},
                   {"own 2-4"}},
        BehindCase{"segment 3 against points sharing 1-2",
                   kSame,
                   3,
                   {{"own 4", [](CircuitInput& c) { c.LengthLineText[3] = "99"; }},
                    {"own 3", [](CircuitInput& c) { c.LengthLineText[2] = "26"; }},
                    {"3 doubled", [](CircuitInput& c) { c.QuanParLineText[2] = "2"; }},
                    {"ends at 2",
                     [](CircuitInput& c) {
                         // Zeroing segments 3 and 4 makes this point end where segment 2 ends. It
                         // shares 1-2 only, so a change at depth 3 must not reach it.
                         test::SetSegment(c, 2, {"0", "0"});
                         test::SetSegment(c, 3, {"0", "0"});
                     }}},
                   {"own 4"}},
        BehindCase{"unused segment in the middle",
                   [](CircuitInput& c) { test::SetSegment(c, 1, {"0", "0", test::kCu, test::kPvc, "0"}); },
                   3,
                   {{"same texts", kSame},
                    {"unused s2 aluminium", [](CircuitInput& c) { c.StuffLineText[1] = test::kAl; }},
                    {"unused s2 length", [](CircuitInput& c) { c.LengthLineText[1] = "5"; }}},
                   {"same texts"}},
        BehindCase{"two transformers, the other's points with the same lines",
                   [](CircuitInput& c) { c.TransPowerText = "400"; },
                   1,
                   {{"630 kVA", [](CircuitInput& c) { c.TransPowerText = "630"; }},
                    {"400 kVA", kSame}},
                   {"400 kVA"}}));

// A depth and a number of sharing points, with the whole question expected for them.
struct WordingCase {
    int depth;
    int count;
    std::string expected;
};

class ChangeWordingTest : public ::testing::TestWithParam<WordingCase> {};

// Numbering starts at 2, so a count of 5 gives ЩР-2 to ЩР-6.
std::vector<std::string> Names(int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back("ЩР-" + std::to_string(i + 2));
    return names;
}

TEST_P(ChangeWordingTest, NamesWhatIsSharedAndWithWhom)
{
    EXPECT_EQ(ChangeWording(GetParam().depth, Names(GetParam().count)), GetParam().expected);
}

// The counts cover the Russian word forms: 1 and 21 take "точки", while 2, 5, 11 and 112 take
// "точек", 11 in spite of its last digit. Only a count of exactly 1 asks about "ее". At most ten
// names are written: 10 points are listed in full, 11 end in an ellipsis after ЩР-11. Depth 0
// names the transformer alone, 1 a single segment, and more a range.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeWordingTest,
    ::testing::Values(
        WordingCase{1, 5, "Трансформатор и участок 1 такие же еще у 5 точек: ЩР-2, ЩР-3, ЩР-4, ЩР-5, ЩР-6. Изменить и их?"},
        WordingCase{0, 1, "Трансформатор такой же еще у 1 точки: ЩР-2. Изменить и ее?"},
        WordingCase{0, 2, "Трансформатор такой же еще у 2 точек: ЩР-2, ЩР-3. Изменить и их?"},
        WordingCase{3, 4, "Трансформатор и участки 1–3 такие же еще у 4 точек: ЩР-2, ЩР-3, ЩР-4, ЩР-5. Изменить и их?"},
        WordingCase{6, 10,
                    "Трансформатор и участки 1–6 такие же еще у 10 точек: ЩР-2, ЩР-3, ЩР-4, ЩР-5, ЩР-6, ЩР-7, ЩР-8, "
                    "ЩР-9, ЩР-10, ЩР-11. Изменить и их?"},
        WordingCase{2, 11,
                    "Трансформатор и участки 1–2 такие же еще у 11 точек: ЩР-2, ЩР-3, ЩР-4, ЩР-5, ЩР-6, ЩР-7, ЩР-8, "
                    "ЩР-9, ЩР-10, ЩР-11, … Изменить и их?"},
        WordingCase{1, 21,
                    "Трансформатор и участок 1 такие же еще у 21 точки: ЩР-2, ЩР-3, ЩР-4, ЩР-5, ЩР-6, ЩР-7, ЩР-8, "
                    "ЩР-9, ЩР-10, ЩР-11, … Изменить и их?"},
        WordingCase{1, 112,
                    "Трансформатор и участок 1 такие же еще у 112 точек: ЩР-2, ЩР-3, ЩР-4, ЩР-5, ЩР-6, ЩР-7, ЩР-8, "
                    "ЩР-9, ЩР-10, ЩР-11, … Изменить и их?"}));

// The change applied: segment 1 of the changed point grows longer and thicker; Q1 and Q2 share
// it, Q2 with a breaker, a lower arc and its own segments 2-3.
class ApplyUpstreamChangeTest : public ::testing::Test {
protected:
    // Runs before each test on a new fixture, so a table changed by one test does not reach the
    // next.
    void SetUp() override
    {
        old = CircuitWith({{"95", "50", test::kAl, test::kPaper, "120"}, {"35", "35"}});
        after = old;
        after.LengthLineText[0] = "300";
        after.FfLineText[0] = "120";
        after.RArcText = "20";  // the changed point's own arc: nobody else takes it
        // Segment 2 lies below the depth of 1 that the first test applies, so these 60 m must not
        // turn up in Q1 or Q2.
        after.LengthLineText[1] = "60";

        q2 = old;
        q2.RArcText = "10";
        test::SetSegment(q2, 1, {"16", "10", test::kCu, test::kAir, "70", "2"});
        test::SetSegment(q2, 2, {"4", "4"});
        // P still holds its old circuit, as ApplyUpstreamChange is not asked to update it. R has
        // the same transformer but a segment 1 one metre longer, so it shares depth 0 with the
        // others and not depth 1.
        table = TableOf({PointRow("P", old), PointRow("Q1", old), PointRow("Q2", q2, test::Breaker("25", "5", "1.1")),
                         PointRow("R", CircuitWith({{"95", "50", test::kAl, test::kPaper, "121"}}))});
    }

    CircuitInput old;
    CircuitInput after;
    CircuitInput q2;
    ReportTable table;
};

TEST_F(ApplyUpstreamChangeTest, PointsTakeTheLineAndKeepTheirOwnParts)
{
    // ApplyUpstreamChange works on the table in place, so the old rows are kept here to compare
    // against.
    const ReportTable before = table;
    const std::vector<int> rows = PointsBehindLine(table, 0, old, 1);
    ASSERT_EQ(rows, (std::vector<int>{1, 2}));
    // The returned list holds the points that could not be recalculated; empty means that both
    // rows took the change.
    EXPECT_TRUE(ApplyUpstreamChange(table, rows, after, 1, NumberFormat{}).empty());

    // Q1: the new segment 1 and its own segment 2, arc and (no) device.
    CircuitInput q1Expected = old;
    q1Expected.LengthLineText[0] = "300";
    q1Expected.FfLineText[0] = "120";
    // Q2: the same new segment 1 beside everything of its own.
    CircuitInput q2Expected = q2;
    q2Expected.LengthLineText[0] = "300";
    q2Expected.FfLineText[0] = "120";
    const std::vector<std::pair<int, CircuitInput>> expected{{1, q1Expected}, {2, q2Expected}};
    // Each row is checked twice: its inputs against the expected circuit, then the whole row
    // against one calculated from those inputs from scratch. The second check would catch new
    // inputs stored beside old results.
    for (const auto& [r, circuit] : expected) {
        const ReportRow& row = table.Row(r);
        ASSERT_TRUE(row.Details) << r;
        EXPECT_EQ(row.Details->Circuit, circuit) << r;
        EXPECT_EQ(row.Details->HasDevice, before.Row(r).Details->HasDevice) << r;
        EXPECT_EQ(row.Details->Device, before.Row(r).Details->Device) << r;
        // The cells are those of the new inputs, and differ from the old ones.
        EXPECT_EQ(row, PointRow(before.Cell(0, r), circuit,
                                row.Details->HasDevice ? std::optional(row.Details->Device) : std::nullopt));
        EXPECT_NE(row.Cells[3], before.Row(r).Cells[3]) << r;  // Rл
    }
    // The breaker's verdict follows the new current.
    EXPECT_NE(table.Row(2).Details->Record.Iokz, before.Row(2).Details->Record.Iokz);
    // The trip current comes from the breaker's own numbers, 25 x 5 x 1.1 = 137.5 A, and does not
    // depend on the line.
    EXPECT_EQ(table.Row(2).Cells[10], before.Row(2).Cells[10]);  // its trip current stays
    // The changed point itself and the point on another line are the caller's and nobody's.
    EXPECT_EQ(table.Row(0), before.Row(0));
    EXPECT_EQ(table.Row(3), before.Row(3));
}

TEST_F(ApplyUpstreamChangeTest, TransformerChangeMovesEveryPointOnIt)
{
    const ReportTable before = table;
    CircuitInput main = old;
    main.TransPowerText = "400";
    main.LengthLineText[0] = "1";  // the main window's segments do not travel with a transformer change
    // At depth 0 the segments are not compared, so R with its 121 m joins the others, and -1 lets
    // P in too.
    const std::vector<int> rows = PointsBehindLine(table, -1, old, 0);
    ASSERT_EQ(rows, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(ApplyUpstreamChange(table, rows, main, 0, NumberFormat{}).empty());
    for (const int r : rows) {
        // Each expectation starts from that row's own old circuit, so Q2's arc and segments and
        // R's length must come through with only the power replaced.
        CircuitInput expected = before.Row(r).Details->Circuit;
        expected.TransPowerText = "400";
        EXPECT_EQ(table.Row(r).Details->Circuit, expected) << r;
        EXPECT_NE(table.Cell(1, r), before.Cell(1, r)) << r;  // Rт/3
    }
}

// A change to the shared line, the points expected to refuse it, and the message that each of
// those points must give.
struct FailureCase {
    const char* tag;
    Edit after;  // from the old circuit
    std::vector<std::string> failed;
    std::string message;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.tag; }

class FailedRecalculationTest : public ::testing::TestWithParam<FailureCase> {};

// A point whose own segment 2 is all but the largest resistance a number holds: a longer
// segment 1 takes its line's sum past it, so that point alone cannot follow.
TEST_P(FailedRecalculationTest, LeavesThePointAsItWasAndNamesIt)
{
    const FailureCase& c = GetParam();
    const CircuitInput old = CircuitWith({{"95", "50", test::kAl, test::kPaper, "10"}});
    CircuitInput huge = old;
    // PointRow expects its calculation to succeed, so this length has to be small enough to work
    // with the 10 m segment 1 and large enough to overflow with the longer one.
    test::SetSegment(huge, 1, {"1.5", "1.5", test::kCu, test::kPvc, "6.9e306"});
    CircuitInput after = old;
    c.after(after);
    ReportTable table = TableOf({PointRow("P", old), PointRow("Huge", huge), PointRow("Plain", old)});
    const ReportTable before = table;

    // The rows are given directly, without PointsBehindLine, and row 0 is left to the caller.
    // Depth 1 carries the transformer along with segment 1.
    const std::vector<FailedPoint> failed = ApplyUpstreamChange(table, {1, 2}, after, 1, NumberFormat{});
    std::vector<std::string> names;
    for (const FailedPoint& point : failed) {
        names.push_back(point.Name);
        EXPECT_EQ(point.Message, c.message);
        // A failed point keeps its whole row, inputs and cells alike; new inputs beside old
        // results would no longer agree.
        EXPECT_EQ(table.Row(point.Row), before.Row(point.Row)) << point.Name;
    }
    EXPECT_EQ(names, c.failed);
    for (const int r : {1, 2}) {
        const bool listed = std::find(c.failed.begin(), c.failed.end(), table.Cell(0, r)) != c.failed.end();
        // One point's failure must not stop the rest: in the overflow case Plain still takes the
        // 5e307 m. In the other two cases both points are listed and this check does not run.
        if (!listed)
            EXPECT_EQ(table.Row(r).Details->Circuit.LengthLineText[0], after.LengthLineText[0]) << r;
    }
}

// The first change fails only where Huge's own segment is added to it. The other two put a bad
// text into every circuit that takes the change: a negative length, or a power ending in the
// letter O. The bad power reaches the points because a change at depth 1 includes the transformer.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedRecalculationTest,
    ::testing::Values(FailureCase{"sum overflows", [](CircuitInput& c) { c.LengthLineText[0] = "5e307"; }, {"Huge"},
                                  "Floating point overflow"},
                      FailureCase{"a check fails", [](CircuitInput& c) { c.LengthLineText[0] = "-5"; },
                                  {"Huge", "Plain"}, "Неверная длина линии 1"},
                      FailureCase{"the power does not read", [](CircuitInput& c) { c.TransPowerText = "63O"; },
                                  {"Huge", "Plain"}, "Неверная мощность трансформатора"}));

// No failures give an empty text. One point gets the singular heading and several the plural, with
// one line per point and no line break at the end. The row number is not written.
TEST(FailedPointsWordingTest, ListsEachPointWithItsReason)
{
    EXPECT_EQ(FailedPointsWording({}), "");
    EXPECT_EQ(FailedPointsWording({{3, "ЩР-4", "Floating point overflow"}}),
              "Эта точка не пересчитана и осталась прежней:\nЩР-4: Floating point overflow");
    EXPECT_EQ(FailedPointsWording({{3, "ЩР-4", "Floating point overflow"}, {5, "ЩР-6", "Неверная длина линии 1"}}),
              "Эти точки не пересчитаны и остались прежними:\nЩР-4: Floating point overflow\nЩР-6: Неверная длина "
              "линии 1");
}

} // namespace
} // namespace zomir
