// SPDX-License-Identifier: MIT
// The report table's operations: adding points, deleting, moving, and the selection that
// follows the grid's events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProjectFixtures.h"
#include "calc/CalcRecord.h"
#include "common/MessageSink.h"
#include "common/RecordingMessages.h"
#include "report/ReportModel.h"
#include "report/ReportFile.h"
#include "report/ReportPoint.h"

namespace zomir {
namespace {

// Exercises the report table without a window: the tests fill a ReportModel, make the SelectCell
// and MouseUp calls that stand for grid events, run an operation such as AddReportPoint or
// DeleteReportRow, then compare the table, the selection and the recorded messages. Two positions
// matter: SelectedRow, which deleting and moving act on and which becomes -1 after a release
// outside the grid, and CurrentRow, which stays where it was in that case. Names sit in column 0,
// and the rows before the first empty name form the block inside which points can move. Other
// tests cover the text of a row's cells and the details attached to a row.
const char* const kDuplicate = "Такое название уже есть. Введите другое.";
const char* const kBlank =
    "Вы не ввели название точки короткого замыкания или это название начинается с пустого символа (пробела)! "
    "Попробуйте ввести название еще раз. Первый символ не должен являться пустым.";
const char* const kTooLong = "Количество символов в названии не должно превышать 8.";
const char* const kNoRow = "Укажите строку, которую необходимо удалить.";

// The calculation with the main window's initial texts: 630 kVA "Y/Y-0", arc 40 mOhm.
CalcRecord InitialCalculation()
{
    CalcRecord r;
    r.Rt = 36.33;
    r.Xt = 123.06;
    r.Rother = 40;
    // Rt and Xt count by a third: 36.33 / 3 = 12.11 and 123.06 / 3 = 41.02, so Rsum is 12.11 + 40
    // = 52.11.
    r.Rsum = r.Rt / 3 + r.Rother;
    r.Xsum = r.Xt / 3;
    // The root of 52.11² + 41.02², entered as a literal. A change to Rt, Xt or Rother above does
    // not reach it, so it has to be adjusted by hand along with them.
    r.Zsum = 66.3182;
    // 231000 / 66.3182 is about 3483.2, the source of the "3483" expected in column 9.
    r.Iokz = 231000 / r.Zsum;
    return r;
}

// Returns column 0 of the whole grid, empty rows included, so an expected list has to be as long
// as the grid; Padded brings it to that length.
std::vector<std::string> Names(const ReportTable& t)
{
    std::vector<std::string> out;
    for (int r = 0; r < t.RowCount(); ++r)
        out.push_back(t.Cell(0, r));
    return out;
}

// Writes names into column 0 from row 0 down and leaves the other columns alone. It makes no
// selection, so a new model still has row 0 selected afterwards.
void Fill(ReportModel& m, std::vector<std::string> names)
{
    // The grid is enlarged before the cells are written, and never shrunk: 20 names give 20 rows,
    // while 3 names leave the 14 of a new model.
    if (static_cast<int>(names.size()) > m.Table().RowCount())
        m.SetRowCount(static_cast<int>(names.size()));
    for (std::size_t r = 0; r < names.size(); ++r)
        m.EditTable().SetCell(0, static_cast<int>(r), names[r]);
    m.TableChanged();
}

// Names padded with empty ones to `rows` entries.
std::vector<std::string> Padded(std::vector<std::string> names, std::size_t rows = kReportMinRows)
{
    // Resizing also cuts a list longer than `rows`, so a grid of more than 14 rows needs the
    // second argument.
    names.resize(rows);
    return names;
}

// ---------------------------------------------------------------- adding a point

struct AddCase {
    const char* tag;
    std::string name;
    std::string message;  // empty: accepted
};

// Each case runs against a table that already holds "К-1" in row 0, so an accepted name lands in
// row 1.
class AddPointTest : public ::testing::TestWithParam<AddCase> {};

TEST_P(AddPointTest, ChecksNameAfterK1)
{
    const AddCase& c = GetParam();
    ReportModel model;
    RecordingMessages messages;
    const CalcRecord record = InitialCalculation();
    ASSERT_TRUE(AddReportPoint(model, "К-1", record, NumberFormat{}, messages));
    // A copy, not a reference: it has to keep the state before the second call so that a refusal
    // can be shown to change nothing.
    const ReportTable before = model.Table();

    const bool added = AddReportPoint(model, c.name, record, NumberFormat{}, messages);

    if (c.message.empty()) {
        EXPECT_TRUE(added);
        // The recorder also served the first call, so an empty list shows that adding "К-1" was
        // silent too.
        EXPECT_TRUE(messages.entries.empty());
        EXPECT_EQ(model.Table().Cell(0, 1), c.name);
        EXPECT_EQ(model.Table().Cell(9, 1), "3483");
    } else {
        EXPECT_FALSE(added);
        // Comparing the whole list proves that a refused name gives exactly one message, even when
        // it breaks two rules.
        EXPECT_EQ(messages.Messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(model.Table(), before);
    }
}

// The cases fix the order of the checks as well as the rules. "ABCDEFGH|" has nine characters and
// a bar, and the length is reported; "✓|" has two forbidden characters, and the bar is named
// although it comes second. Length counts characters, not UTF-8 bytes: "АБВГДЕЁЖ" takes 16 bytes
// and passes. Duplicates are matched exactly, so "к-1" and "К-1 " are new names.
INSTANTIATE_TEST_SUITE_P(
    Names, AddPointTest,
    ::testing::Values(AddCase{"duplicate", "К-1", kDuplicate}, AddCase{"other_case", "к-1", ""},
                      AddCase{"trailing_blank", "К-1 ", ""}, AddCase{"empty", "", kBlank},
                      AddCase{"leading_blank", " К-2", kBlank}, AddCase{"blank_only", " ", kBlank},
                      AddCase{"eight_cyrillic", "АБВГДЕЁЖ", ""}, AddCase{"nine_cyrillic", "АБВГДЕЁЖЗ", kTooLong},
                      AddCase{"nine_latin", "ABCDEFGHI", kTooLong},
                      AddCase{"bar", "К|2", "Символ \"|\" в названии точки недопустим."},
                      AddCase{"long_with_bar_is_too_long", "ABCDEFGH|", kTooLong},
                      AddCase{"check_mark", "К✓1", "Символ \"✓\" в названии точки недопустим."},
                      AddCase{"bar_before_check_mark", "✓|", "Символ \"|\" в названии точки недопустим."},
                      AddCase{"euro_is_storable", "€-1", ""}, AddCase{"no_break_space", "К\u00A01", ""},
                      AddCase{"line_feed", "К\n1", "Символ \"\n\" в названии точки недопустим."}),
    [](const ::testing::TestParamInfo<AddCase>& info) { return std::string(info.param.tag); });

TEST(AddPoint, DuplicateComesBeforeLengthForLoadedLongName)
{
    ReportModel model;
    // Fill bypasses the name checks, which puts a ten-character name in the table as a load could.
    Fill(model, {"ABCDEFGHIJ"});
    RecordingMessages messages;
    EXPECT_FALSE(AddReportPoint(model, "ABCDEFGHIJ", InitialCalculation(), NumberFormat{}, messages));
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{kDuplicate});
    // Eleven characters and not in the table, so this time the length check is the one that
    // answers.
    EXPECT_FALSE(AddReportPoint(model, "ABCDEFGHIJK", InitialCalculation(), NumberFormat{}, messages));
    // The recorder still holds the duplicate message from the first call, hence back() and not the
    // whole list.
    EXPECT_EQ(messages.Messages().back(), kTooLong);
}

TEST(AddPoint, FullGridGrowsByOneRow)
{
    ReportModel model;
    std::vector<std::string> names;
    // Names all 14 rows, "Т-0" to "Т-13", leaving no empty row for the next point.
    for (int i = 0; i < kReportMinRows; ++i)
        names.push_back("Т-" + std::to_string(i));
    Fill(model, names);
    RecordingMessages messages;
    ASSERT_TRUE(AddReportPoint(model, "Новая", InitialCalculation(), NumberFormat{}, messages));
    EXPECT_EQ(model.Table().RowCount(), 15);
    EXPECT_EQ(model.Table().Cell(0, 14), "Новая");
    EXPECT_EQ(model.Table().Cell(0, 13), "Т-13");
    // Adding a point does not move the grid's highlight to the new row.
    EXPECT_EQ(model.CurrentRow(), 0);
}

TEST(AddPoint, GoesBelowLastNamedRowNotIntoGap)
{
    ReportModel model;
    Fill(model, {"A", "B", "C", "", "E"});
    // FilledRowCount stops at the gap and gives 3, so it cannot be used as the insertion row: the
    // new point must go to row 5, below "E", and row 3 stays empty.
    EXPECT_EQ(model.Table().FilledRowCount(), 3);
    RecordingMessages messages;
    ASSERT_TRUE(AddReportPoint(model, "F", InitialCalculation(), NumberFormat{}, messages));
    EXPECT_EQ(Names(model.Table()), Padded({"A", "B", "C", "", "E", "F"}));
}

// ---------------------------------------------------------------- the row's cells

TEST(MakeReportRow, InitialCalculationWithPointSeparators)
{
    // NumberFormat takes the decimal separator first, then the thousands separator.
    const ReportRow row = MakeReportRow("К-1", InitialCalculation(), NumberFormat{".", ","});
    const std::array<std::string, kReportCols> expected = {
        "К-1", "12.11", "41.02", "0.00", "0.00", "40", "52.11", "41.02", "66.32", "3483", "---", "---"};
    EXPECT_EQ(row.Cells, expected);
}

TEST(MakeReportRow, CommaAndNoBreakSpaceSeparatorsAndDevice)
{
    CalcRecord r = InitialCalculation();
    r.RLineSum = 1234.567;
    // 12.11 + 1234.567 + 40 = 1286.677, shown with two decimals as 1286.68. The sum is repeated
    // here because InitialCalculation worked it out before RLineSum was set.
    r.Rsum = r.Rt / 3 + r.RLineSum + r.Rother;
    // Zsum and Iokz are set directly and do not follow from the sums above; the row shows the
    // record's values without recalculating them.
    r.Zsum = 1286.75;
    r.Iokz = 179.5;  // ties to even: 180
    r.TokSR = 176.5;
    r.TimeSRText = "Тср > 0,4 с";
    const ReportRow row = MakeReportRow("Щ-1", r, NumberFormat{",", "\u00A0"});
    const std::array<std::string, kReportCols> expected = {"Щ-1",          "12,11",    "41,02", "1\u00A0234,57",
                                                           "0,00",         "40",       "1\u00A0286,68",
                                                           "41,02",        "1\u00A0286,75", "180", "176,5",
                                                           "Тср > 0,4 с"};
    EXPECT_EQ(row.Cells, expected);
}

TEST(MakeReportRow, CurrentRoundsHalfToEven)
{
    // Halves such as 12.5 and 1234567.5 are exact in binary, so these are true ties: 12.5 goes
    // down to 12, 13.5 up to 14. The last case also shows that column 9 takes no thousands
    // separator.
    CalcRecord r = InitialCalculation();
    for (const auto& [iokz, text] : std::vector<std::pair<double, std::string>>{
             {12.5, "12"}, {13.5, "14"}, {12.4, "12"}, {12.6, "13"}, {1234567.5, "1234568"}}) {
        r.Iokz = iokz;
        EXPECT_EQ(MakeReportRow("x", r, NumberFormat{}).Cells[9], text) << iokz;
    }
}

TEST(MakeReportRow, DeviceResetGivesDashes)
{
    CalcRecord r = InitialCalculation();
    r.TokSR = 176;
    r.TimeSRText = "Тср < 0,4 с";
    EXPECT_EQ(MakeReportRow("x", r, NumberFormat{}).Cells[10], "176");
    // What the device dialog's reset leaves behind.
    r.TokSR = -1.0;
    r.TimeSRText = "---";
    const ReportRow row = MakeReportRow("x", r, NumberFormat{});
    EXPECT_EQ(row.Cells[10], "---");
    EXPECT_EQ(row.Cells[11], "---");
    // Zero counts as no device just as -1 does; a test for negative values alone would print "0"
    // here.
    r.TokSR = 0;
    EXPECT_EQ(MakeReportRow("x", r, NumberFormat{}).Cells[10], "---");
}

struct ShownValuesCase {
    const char* tag;
    int col;
    const char* a;
    const char* b;
    bool same;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the tag in place of the
// struct's raw bytes.
void PrintTo(const ShownValuesCase& c, std::ostream* os) { *os << c.tag; }

class SameShownValuesTest : public ::testing::TestWithParam<ShownValuesCase> {};

// A cell written by users with other separators shows the same value; any other difference
// is another value.
TEST_P(SameShownValuesTest, SeparatorsAloneDoNotCount)
{
    const ShownValuesCase& c = GetParam();
    // Both rows start out identical, so the one replaced cell decides the result.
    ReportRow a = MakeReportRow("К-1", InitialCalculation(), NumberFormat{});
    ReportRow b = a;
    a.Cells[c.col] = c.a;
    b.Cells[c.col] = c.b;
    EXPECT_EQ(SameShownValues(a, b), c.same);
    // The comparison has to be symmetric, whichever row has the foreign separators.
    EXPECT_EQ(SameShownValues(b, a), c.same);
}

// Dropping separators before comparing would not do: "362.5" and "3625" would then match, yet they
// are different currents. Names and time texts are compared as they stand, so a Cyrillic "К-1"
// differs from a Latin "K-1".
INSTANTIATE_TEST_SUITE_P(
    Cells, SameShownValuesTest,
    ::testing::Values(ShownValuesCase{"grouped_comma_and_no_break_space", 3, "1,059.00", "1\u00A0059,00", true},
                      ShownValuesCase{"grouped_without_thousands_separator", 3, "1059.00", "1\u00A0059,00", true},
                      ShownValuesCase{"grouped_scientific", 6, "1.234568E07", "1,234568E07", true},
                      ShownValuesCase{"grouped_other_value", 1, "12.11", "12,12", false},
                      ShownValuesCase{"grouped_power_of_ten", 1, "12.11", "121.10", false},
                      ShownValuesCase{"arc_resistance", 5, "15", "40", false},
                      ShownValuesCase{"current_other_separator", 10, "57.75", "57,75", true},
                      ShownValuesCase{"current_point_moved", 10, "362.5", "3625", false},
                      ShownValuesCase{"current_against_dashes", 10, "---", "176", false},
                      ShownValuesCase{"short_circuit_current", 9, "1059", "1011", false},
                      ShownValuesCase{"time_texts_exact", 11, "Тср < 5 с", "Тср > 5 с", false},
                      ShownValuesCase{"name_exact", 0, "К-1", "K-1", false}),
    [](const ::testing::TestParamInfo<ShownValuesCase>& info) { return std::string(info.param.tag); });

// ---------------------------------------------------------------- deleting

TEST(DeleteRow, BeforeAnyClickDeletesRowZero)
{
    // No cell is selected here, which relies on a new model starting with row 0 selected.
    ReportModel model;
    Fill(model, {"A", "B", "C"});
    RecordingMessages messages;
    DeleteReportRow(model, messages);
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(Names(model.Table()), Padded({"B", "C"}));
    EXPECT_EQ(model.Table().RowCount(), kReportMinRows);
    // The selection stays: a second press deletes the row that moved up.
    DeleteReportRow(model, messages);
    EXPECT_EQ(Names(model.Table()), Padded({"C"}));
}

TEST(DeleteRow, MouseReleasedOutsideGridRefuses)
{
    ReportModel model;
    Fill(model, {"A", "B", "C"});
    model.SelectCell(0, 1);
    // The release at (-1, -1) clears SelectedRow but not CurrentRow. Deleting must go by the
    // former, or "B" would vanish although the user let go outside the grid.
    model.MouseUp(-1, -1);
    RecordingMessages messages;
    DeleteReportRow(model, messages);
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{kNoRow});
    EXPECT_EQ(Names(model.Table()), Padded({"A", "B", "C"}));
    EXPECT_EQ(model.CurrentRow(), 1);  // the grid still highlights its row

    // A click inside the grid makes the selection valid again, so the same call now deletes "B".
    model.SelectCell(3, 1);
    model.MouseUp(3, 1);
    messages.Clear();
    DeleteReportRow(model, messages);
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(Names(model.Table()), Padded({"A", "C"}));
}

TEST(DeleteRow, MouseUpPastTheLastRowCountsAsOutside)
{
    ReportModel model;
    // Rows run from 0 to 13, so 14 is the first row outside. The column is cleared too, although 2
    // is a valid one.
    model.MouseUp(2, kReportMinRows);
    EXPECT_EQ(model.SelectedRow, -1);
    EXPECT_EQ(model.SelectedCol, -1);
}

TEST(DeleteRow, ShrinksLongGridAndCurrentRowFollows)
{
    ReportModel model;
    std::vector<std::string> names;
    for (int i = 0; i < 20; ++i)
        names.push_back("Т-" + std::to_string(i));
    Fill(model, names);
    // Row 19 is the last of 20 and disappears with the deletion, so both positions have to step
    // back to 18 to stay inside the grid.
    model.SelectCell(0, 19);
    model.MouseUp(0, 19);
    RecordingMessages messages;
    DeleteReportRow(model, messages);
    EXPECT_EQ(model.Table().RowCount(), 19);
    EXPECT_EQ(model.Table().Cell(0, 18), "Т-18");
    EXPECT_EQ(model.CurrentRow(), 18);
    EXPECT_EQ(model.SelectedRow, 18);

    // SelectCell is enough to choose the row to delete; no MouseUp is needed. "Т-6" moves up into
    // row 5, and the last name, "Т-18", into row 17.
    model.SelectCell(0, 5);
    DeleteReportRow(model, messages);
    EXPECT_EQ(model.Table().RowCount(), 18);
    EXPECT_EQ(model.Table().Cell(0, 5), "Т-6");
    EXPECT_EQ(model.Table().Cell(0, 17), "Т-18");
    EXPECT_TRUE(messages.entries.empty());
}

TEST(DeleteRow, FourteenRowsStayFourteenAndLastRowEndsEmpty)
{
    ReportModel model;
    std::vector<std::string> names;
    for (int i = 0; i < kReportMinRows; ++i)
        names.push_back("Т-" + std::to_string(i));
    Fill(model, names);
    // A value outside the name column shows that the freed last row is cleared completely, not
    // just its name.
    model.EditTable().SetCell(11, 13, "---");
    model.SelectCell(0, 13);
    RecordingMessages messages;
    DeleteReportRow(model, messages);
    EXPECT_EQ(model.Table().RowCount(), kReportMinRows);
    EXPECT_EQ(model.Table().Row(13), ReportRow{});
    EXPECT_EQ(model.Table().Cell(0, 12), "Т-12");
}

TEST(DeleteAll, LeavesFourteenEmptyRows)
{
    ReportModel model;
    std::vector<std::string> names(20, "x");
    Fill(model, names);
    model.SelectCell(0, 17);
    model.MouseUp(0, 17);
    DeleteAllReportRows(model);
    EXPECT_EQ(model.Table(), ReportTable{});
    // Row 17 no longer exists once the grid is back to 14 rows, so both positions are cut to 13,
    // the last row.
    EXPECT_EQ(model.CurrentRow(), 13);
    EXPECT_EQ(model.SelectedRow, 13);
    EXPECT_EQ(model.SelectedCol, 0);
}

// ---------------------------------------------------------------- moving

struct MoveCase {
    const char* tag;
    std::vector<std::string> names;
    int selected;
    bool up;
    std::vector<std::string> expected;
    int selectedAfter;
};

// A move swaps two neighbouring rows when both lie before the first empty name, and takes the
// selection along; otherwise nothing changes.
class MoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveTest, SwapsOnlyInsideLeadingBlock)
{
    const MoveCase& c = GetParam();
    ReportModel model;
    Fill(model, c.names);
    model.SelectCell(4, c.selected);
    model.MouseUp(4, c.selected);
    // -1 is no valid row, so it still being there at the end means the callback was not called.
    int notified = -1;
    // Set after the selection calls so that it records the move's own notification and not theirs.
    model.OnCurrentRowChanged = [&](int row) { notified = row; };
    if (c.up)
        MoveReportRowUp(model);
    else
        MoveReportRowDown(model);
    EXPECT_EQ(Names(model.Table()), Padded(c.expected));
    EXPECT_EQ(model.SelectedRow, c.selectedAfter);
    EXPECT_EQ(model.CurrentRow(), c.selectedAfter);
    // Listeners hear of a row change when the point really moved; a press without effect must stay
    // silent.
    EXPECT_EQ(notified, c.selectedAfter == c.selected ? -1 : c.selectedAfter);
    EXPECT_EQ(model.SelectedCol, 4);
}

const std::vector<std::string> kFive = {"A", "B", "C", "D", "E"};
// The empty name in row 3 ends the movable block after "C": "E" cannot move up, and "C" cannot
// move down into the gap.
const std::vector<std::string> kGap = {"A", "B", "C", "", "E"};

INSTANTIATE_TEST_SUITE_P(
    Moves, MoveTest,
    ::testing::Values(MoveCase{"up_on_row0", kFive, 0, true, kFive, 0},
                      MoveCase{"down_on_last", kFive, 4, false, kFive, 4},
                      MoveCase{"up_on_row2", kFive, 2, true, {"A", "C", "B", "D", "E"}, 1},
                      MoveCase{"down_on_row0", kFive, 0, false, {"B", "A", "C", "D", "E"}, 1},
                      MoveCase{"down_on_row3", kFive, 3, false, {"A", "B", "C", "E", "D"}, 4},
                      MoveCase{"up_on_empty_row", kFive, 5, true, kFive, 5},
                      MoveCase{"up_below_gap", kGap, 4, true, kGap, 4},
                      MoveCase{"down_into_gap", kGap, 2, false, kGap, 2},
                      MoveCase{"down_on_empty_row_in_gap", kGap, 3, false, kGap, 3}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.tag); });

TEST(Move, RepeatedPressesCarryPointToTop)
{
    ReportModel model;
    Fill(model, kFive);
    model.SelectCell(0, 4);
    // Four presses bring "E" from row 4 to row 0 and the other two do nothing. This works without
    // selecting again because the selection follows the moved point.
    for (int i = 0; i < 6; ++i)
        MoveReportRowUp(model);
    EXPECT_EQ(Names(model.Table()), Padded({"E", "A", "B", "C", "D"}));
    EXPECT_EQ(model.SelectedRow, 0);
}

TEST(Move, NothingAfterMouseUpOutside)
{
    ReportModel model;
    Fill(model, kFive);
    model.SelectCell(0, 2);
    model.MouseUp(-1, -1);
    MoveReportRowUp(model);
    MoveReportRowDown(model);
    // CurrentRow alone must not be enough to move a row, just as it is not enough to delete one.
    EXPECT_EQ(Names(model.Table()), Padded(kFive));
}

// ---------------------------------------------------------------- details

// Points A to D with details of their own (different lengths of the first segment), E without:
// adding, deleting, moving and "Удалить все" take each point's details with its row.
TEST(PointDetails, TravelWithTheirRow)
{
    ReportModel model;
    RecordingMessages messages;
    const char* const lengths[] = {"10", "20", "30", "40"};
    std::vector<ReportRow> rows;
    for (int i = 0; i < 4; ++i) {
        const std::string name(1, static_cast<char>('A' + i));
        rows.push_back(PointRow(name, FeederCircuit(lengths[i]), i % 2 == 1, test::Breaker("16", "10 (\"C\")", "1.1")));
        // The record comes from the details themselves, so the cells made from it can be compared
        // with those PointRow made.
        ASSERT_TRUE(AddReportPoint(model, name, rows.back().Details->Record, NumberFormat{}, messages,
                                   rows.back().Details));
    }
    ASSERT_TRUE(AddReportPoint(model, "E", InitialCalculation(), NumberFormat{}, messages));
    // A reference to the model's table, so the checks below see each later change without fetching
    // it again.
    const ReportTable& t = model.Table();
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(t.Row(r), rows[static_cast<std::size_t>(r)]) << r;
    EXPECT_EQ(t.Row(4).Details, nullptr);

    model.SelectCell(0, 1);
    MoveReportRowDown(model);  // A C B D E
    EXPECT_EQ(t.Row(2), rows[1]);
    EXPECT_EQ(t.Row(1), rows[2]);
    model.SelectCell(0, 0);
    DeleteReportRow(model, messages);  // C B D E
    EXPECT_EQ(t.Row(0), rows[2]);
    EXPECT_EQ(t.Row(1), rows[1]);
    EXPECT_EQ(t.Row(2), rows[3]);
    EXPECT_EQ(t.Row(3).Details, nullptr);
    // The rows below the deleted one close up, which leaves the former place of "E" empty.
    EXPECT_EQ(t.Row(4), ReportRow{});
    EXPECT_TRUE(messages.entries.empty());

    DeleteAllReportRows(model);
    EXPECT_EQ(model.Table(), ReportTable{});
}

// A table read from an okz file replaces every row, details included: its points have none.
TEST(PointDetails, OkzFileLeavesNone)
{
    ReportModel model;
    const ReportRow point = PointRow("К-1", FeederCircuit(), false, {});
    model.EditTable().SetRow(0, point);
    // Rows 1 and 2 stay empty, so the second point lies beyond a gap and shows that rows below it
    // are replaced as well.
    model.EditTable().SetRow(3, point);
    // Writes the table to bytes and reads it back into the same model. The cells survive the round
    // trip; the details still held by the old rows must not.
    ApplyReportFile(model, ParseReportFile(ReportFileBytes(model.Table())));
    EXPECT_EQ(model.Table().Row(0).Cells, point.Cells);
    EXPECT_EQ(model.Table().Row(0).Details, nullptr);
    EXPECT_EQ(model.Table().Row(3).Details, nullptr);
}

TEST(FilledRowCount, StopsAtFirstEmptyName)
{
    ReportTable t;
    EXPECT_EQ(t.FilledRowCount(), 0);
    t.SetCell(0, 0, "A");
    t.SetCell(0, 1, "B");
    t.SetCell(0, 2, "C");
    // Row 3 has no name, so "E" in row 4 is not counted, and neither is the value in row 3 set
    // next.
    t.SetCell(0, 4, "E");
    t.SetCell(3, 3, "value without a name");
    EXPECT_EQ(t.FilledRowCount(), 3);
    for (int r = 0; r < t.RowCount(); ++r)
        t.SetCell(0, r, "x");
    // With no empty name to stop at, the count has to end at the last row.
    EXPECT_EQ(t.FilledRowCount(), t.RowCount());
}

} // namespace
} // namespace zomir
