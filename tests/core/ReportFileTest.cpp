// SPDX-License-Identifier: MIT
// The okz file: bytes written and read against fixture files, the save and load flows with
// their questions, names with Cyrillic letters and spaces, and the platform's texts of the
// errors every system has. The POSIX-only failures are in ReportFilePosixTest.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ReportFileFixtures.h"
#include "common/MessageSink.h"
#include "common/PlatformError.h"
#include "common/RecordingMessages.h"
#include "report/ReportFile.h"
#include "report/ReportModel.h"

namespace zomir {
namespace {

// ---------------------------------------------------------------- writer

TEST(ReportFileWriter, ThreePointsMatchFixtureByteForByte)
{
    // Only three of the table's kReportMinRows rows are named. Unnamed rows after the last named
    // one add no lines, so the file ends with the third row's line end.
    EXPECT_EQ(ReportFileBytes(TableOf(kThree)), ReadBytes(Fixture("three.okz")));
    // The same rows in a longer grid give the same file.
    EXPECT_EQ(ReportFileBytes(TableOf(kThree, 30)), ReadBytes(Fixture("three.okz")));
}

TEST(ReportFileWriter, EveryNamedRowWrittenWithEmptyLinesForGaps)
{
    // Rows 0-2, an empty row, row 4: the gap is an empty line and row 4 is kept.
    ReportTable t = TableOf(kThree);
    // Cell 0 is the name that decides whether a row is written. Row 3 stays untouched and so gives
    // the empty line between rows 2 and 4.
    ReportRow last = kThree[0];
    last.Cells[0] = "К-9";
    t.SetRow(4, last);
    EXPECT_EQ(ReportFileBytes(t), ReadBytes(Fixture("gap.okz")));
}

TEST(ReportFileWriter, EmptyCellsInsideNamedRowKeepTheLineWhole)
{
    ReportTable t;
    t.SetRow(0, Row({"Д-1", "1", "2", "3", "4"}));
    // SetCell takes the column first, then the row, so this fills column 3 of row 2. Without a
    // name the row is still written as an empty line, just like row 1, and the value does not
    // reach the file.
    t.SetCell(3, 2, "a value in a row without a name");
    t.SetRow(3, Row({"Д-2"}));
    // The bytes are CP1251: \xC4 is Д, and the hyphen after it ends the hex escape. A named row
    // has 13 bars around its 12 cells however few are filled: for the first row that is five bars
    // before the 4 and eight after it.
    const std::string expected = "|\xC4-1|1|2|3|4||||||||\r\n\r\n\r\n|\xC4-2||||||||||||\r\n";
    EXPECT_EQ(ReportFileBytes(t), expected);
    const ReportTable back = Loaded(expected);
    EXPECT_EQ(back.Row(0), t.Row(0));
    // The round trip is exact for named rows only: the value set in unnamed row 2 does not come
    // back.
    EXPECT_EQ(back.Row(2), ReportRow{});
    EXPECT_EQ(back.Row(3), t.Row(3));
}

TEST(ReportFileWriter, NoNamedRowGivesEmptyFile)
{
    ReportTable t;
    // Column 4 of row 0 is filled but column 0 is not, so the row counts as unnamed. With no named
    // row after it there is not even an empty line to write.
    t.SetCell(4, 0, "orphan value");
    EXPECT_EQ(ReportFileBytes(t), "");
    EXPECT_EQ(ReportFileBytes(ReportTable{}), "");
}

// ---------------------------------------------------------------- reader

TEST(ReportFileReader, FixturesLoadAsTheirLinesSay)
{
    // Comparing whole tables also checks the row count: three lines still load into a table of
    // kReportMinRows rows.
    EXPECT_EQ(Loaded(ReadBytes(Fixture("three.okz"))), TableOf(kThree));

    const ReportFileContent twenty = ParseReportFile(ReadBytes(Fixture("twenty.okz")));
    EXPECT_FALSE(twenty.Damaged);
    const ReportTable t20 = Loaded(ReadBytes(Fixture("twenty.okz")));
    EXPECT_EQ(t20.RowCount(), 20);
    EXPECT_EQ(t20.Cell(0, 19), "Т-20");
    // Column 11 is the last one, so this checks the final cell of the final line.
    EXPECT_EQ(t20.Cell(11, 19), "211");

    const ReportTable t5 = Loaded(ReadBytes(Fixture("five.okz")));
    EXPECT_EQ(t5.RowCount(), kReportMinRows);
    EXPECT_EQ(t5.Cell(5, 4), "55");
    EXPECT_EQ(t5.FilledRowCount(), 5);
    for (int r = 5; r < kReportMinRows; ++r)
        EXPECT_EQ(t5.Row(r), ReportRow{}) << r;

    const ReportTable gap = Loaded(ReadBytes(Fixture("gap.okz")));
    // Four rows are named here, 0 to 2 and 4, yet the count is 3: it stops at the gap. It cannot
    // be used to find the last named row.
    EXPECT_EQ(gap.FilledRowCount(), 3);
    EXPECT_EQ(gap.Row(3), ReportRow{});
    EXPECT_EQ(gap.Cell(0, 4), "К-9");
}

TEST(ReportFileReader, DamagedLineFlaggedAndCompleteLinesExact)
{
    const ReportFileContent content = ParseReportFile(ReadBytes(Fixture("damaged.okz")));
    EXPECT_TRUE(content.Damaged);
    ASSERT_EQ(content.Rows.size(), 3u);
    EXPECT_EQ(content.Rows[0], kThree[0]);
    // The damaged line keeps the cells read before the break and leaves the others empty. The
    // damage stays within its line: the next one loads in full.
    EXPECT_EQ(content.Rows[1], Row({"Д-1", "1.00", "2.00", "3.00", "4.00"}));
    EXPECT_EQ(content.Rows[2], kThree[2]);
}

struct ParseCase {
    const char* tag;
    // Raw file content. Letters inside cells must be given as CP1251 bytes here, while the
    // expected rows below are UTF-8.
    std::string bytes;
    // One flag for the whole file: a single bad line sets it, even when the lines around it are
    // complete.
    bool damaged;
    std::vector<ReportRow> rows;
};

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, LinesAndCells)
{
    const ParseCase& c = GetParam();
    const ReportFileContent content = ParseReportFile(c.bytes);
    EXPECT_EQ(content.Damaged, c.damaged);
    EXPECT_EQ(content.Rows, c.rows);
}

// A complete line: 13 bars split it into 14 entries, of which the first and last are the empty
// text outside the outer bars and the 12 between them are the cells.
const std::string kLine = "|a|b|c|d|e|f|g|h|i|j|k|l|";
const ReportRow kAtoL = Row({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"});

// CR LF, a lone LF and a lone CR each end one line, and an end after the last line adds no row. A
// cell needs a bar on both sides: "|a|b" gives only "a", and "a|b" gives none. The entry count
// shows damage: kLine plus 14 bars has 27 bars, so 28 entries, twice the usual 14, and passes; one
// extra bar in the name makes 15 entries, is flagged, and pushes "l" out of the row. Literals
// holding NUL bytes pass their length, since the string would otherwise stop at the first NUL.
INSTANTIATE_TEST_SUITE_P(
    Bytes, ParseTest,
    ::testing::Values(
        ParseCase{"empty_file", "", false, {}},
        ParseCase{"one_line_end", "\r\n", false, {ReportRow{}}},
        ParseCase{"last_line_without_end", kLine, false, {kAtoL}},
        ParseCase{"lone_lf_and_lone_cr", kLine + "\n" + kLine + "\r" + kLine + "\r\n", false, {kAtoL, kAtoL, kAtoL}},
        ParseCase{"lf_cr_is_two_ends", kLine + "\n\r" + kLine, false, {kAtoL, ReportRow{}, kAtoL}},
        // No report's line is text without a single separator: a plain text file is damaged,
        // while the empty lines of unnamed rows are not.
        ParseCase{"text_without_bars", "just text\r\n", true, {ReportRow{}}},
        ParseCase{"text_file", "Протокол\r\n\r\nстрока 2\n", true, {ReportRow{}, ReportRow{}, ReportRow{}}},
        ParseCase{"binary_without_bars", std::string("\x89PNG\r\n\x1a\n\0\0", 10), true,
                  {ReportRow{}, ReportRow{}, ReportRow{}}},
        ParseCase{"blank_line", kLine + "\r\n \r\n", true, {kAtoL, ReportRow{}}},
        ParseCase{"line_that_lost_its_bars", kLine + "\r\nabcdefghijkl\r\n" + kLine, true, {kAtoL, ReportRow{}, kAtoL}},
        ParseCase{"empty_lines_of_unnamed_rows", kLine + "\r\n\r\n\r\n" + kLine, false,
                  {kAtoL, ReportRow{}, ReportRow{}, kAtoL}},
        ParseCase{"one_bar_after_text", "a|b\r\n", true, {ReportRow{}}},
        ParseCase{"missing_right_bound", "|a|b", true, {Row({"a"})}},
        ParseCase{"adjacent_bars", "|||||||||||||", false, {ReportRow{}}},
        ParseCase{"cp1251_bytes", "|\xCA-1\xA0\x98|\x88|||||||||||\r\n", false, {Row({"К-1\u00A0\u0098", "€"})}},
        ParseCase{"nul_bytes", std::string("|a\0b|", 5) + "\r\n", true, {Row({std::string("a\0b", 3)})}},
        ParseCase{"entries_28_not_damaged", kLine + std::string(14, '|'), false, {kAtoL}},
        ParseCase{"bar_in_name_shifts_columns", "|a|x|b|c|d|e|f|g|h|i|j|k|l|", true,
                  {Row({"a", "x", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"})}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.tag); });

TEST(ReportFileReader, NoFixedLimitsOnLinesOrSeparators)
{
    std::string bytes;
    for (int i = 0; i < 1500; ++i)
        bytes += "|" + std::to_string(i) + "|1|2|3|4|5|6|7|8|9|10|11|\r\n";
    // A line of bars alone has far more entries than the table has columns. It must still count as
    // one row, the 1501st, with the surplus dropped.
    bytes += std::string(5000, '|') + "\r\n";
    const ReportTable t = Loaded(bytes);
    EXPECT_EQ(t.RowCount(), 1501);
    EXPECT_EQ(t.Cell(0, 1499), "1499");
    EXPECT_EQ(t.Row(1500), ReportRow{});
}

TEST(ReportFileReader, LoadKeepsSelectionAndCurrentRowFollowsShorterTable)
{
    ReportModel model;
    model.SetRowCount(20);
    model.SelectCell(0, 18);
    model.MouseUp(-1, -1);
    ApplyReportFile(model, ParseReportFile(ReadBytes(Fixture("twenty.okz"))));
    EXPECT_EQ(model.SelectedRow, -1);
    EXPECT_EQ(model.SelectedCol, -1);
    // The current row is kept apart from the selection. Twenty loaded rows still include row 18,
    // so it stays current while nothing is selected.
    EXPECT_EQ(model.CurrentRow(), 18);
    ApplyReportFile(model, ParseReportFile(ReadBytes(Fixture("five.okz"))));
    // five.okz brings the table down to kReportMinRows rows, so row 18 no longer exists and the
    // current row moves back to 13. The selected row moves with it, but the column stays -1.
    EXPECT_EQ(model.CurrentRow(), 13);
    EXPECT_EQ(model.SelectedRow, 13);
    EXPECT_EQ(model.SelectedCol, -1);
}

// ---------------------------------------------------------------- files and flows

TEST(ReportFileFlow, SaveThenLoadGivesSameTable)
{
    TempFolder dir;
    const std::string name = dir / "отчет.okz";
    ReportTable t = TableOf(kThree);
    // Row 5 leaves rows 3 and 4 as a gap, and its cells include a no-break space and an empty cell
    // before a filled one. All of these must survive the conversion to CP1251 and back.
    t.SetRow(5, Row({"Т-6", "1\u00A0234,57", "", "x"}));
    SaveReportFile(t, name);
    ReportModel model;
    ScriptedDialog open({name});
    RecordingMessages messages;
    LoadReportFileInto(model, open, messages);
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(model.Table(), t);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"отчет.okz"});
}

TEST(ReportFileFlow, OverwriteQuestionCancelAsksAgainOkReplaces)
{
    TempFolder dir;
    const std::string name = dir / "a.okz";
    WriteBytes(name, "old");
    RecordingMessages messages;
    messages.answers = {false};
    // Refusing the overwrite does not end the save: the dialog opens again, and the nullopt is
    // what ends it. A script needs one answer for each time the dialog is shown.
    ScriptedDialog save({name, std::nullopt});
    WriteReportFile(TableOf(kThree), save, messages);
    EXPECT_EQ(save.shown, 2);
    EXPECT_EQ(ReadBytes(name), "old");
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(messages.entries[0].kind, RecordingMessages::Kind::Question);
    EXPECT_EQ(messages.entries[0].text, kOverwrite);

    messages.Clear();
    // The same name is chosen twice and the question is asked both times, so an earlier refusal is
    // not remembered. Only the second answer lets the file be replaced.
    messages.answers = {false, true};
    ScriptedDialog again({name, name});
    WriteReportFile(TableOf(kThree), again, messages);
    EXPECT_EQ(again.shown, 2);
    EXPECT_EQ(messages.entries.size(), 2u);
    EXPECT_EQ(ReadBytes(name), ReadBytes(Fixture("three.okz")));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"a.okz"});
}

TEST(ReportFileFlow, NewFileAsksNothingAndCancelWritesNothing)
{
    TempFolder dir;
    RecordingMessages messages;
    ScriptedDialog cancel({std::nullopt});
    WriteReportFile(TableOf(kThree), cancel, messages);
    EXPECT_TRUE(dir.Entries().empty());
    ScriptedDialog save({dir / "new.okz"});
    // A table with no named row is still saved, as a file of zero bytes. The message check after
    // it covers both the cancelled and the completed save.
    WriteReportFile(ReportTable{}, save, messages);
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(ReadBytes(dir / "new.okz"), "");
}

TEST(ReportFileFlow, DamagedQuestionCancelReturnsToDialogOkLoads)
{
    const ReportTable before = TableOf(kThree);
    ReportModel model;
    model.EditTable() = before;
    RecordingMessages messages;
    messages.answers = {false};
    ScriptedDialog open({Fixture("damaged.okz"), std::nullopt});
    LoadReportFileInto(model, open, messages);
    EXPECT_EQ(open.shown, 2);
    // The question comes before the model is changed, so a refusal leaves the table exactly as it
    // was.
    EXPECT_EQ(model.Table(), before);
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(messages.entries[0].text, kDamaged);

    // Refused, then another file chosen: that one loads from its first line.
    messages.Clear();
    messages.answers = {false};
    ScriptedDialog other({Fixture("damaged.okz"), Fixture("five.okz")});
    LoadReportFileInto(model, other, messages);
    EXPECT_EQ(model.Table().Cell(0, 0), "Т-1");
    EXPECT_EQ(model.Table().FilledRowCount(), 5);

    messages.Clear();
    messages.answers = {true};
    ScriptedDialog ok({Fixture("damaged.okz")});
    LoadReportFileInto(model, ok, messages);
    EXPECT_EQ(model.Table().Row(0), kThree[0]);
    EXPECT_EQ(model.Table().Row(2), kThree[2]);
    EXPECT_EQ(model.Table().Cell(4, 1), "4.00");
    // The break comes after column 4. Column 5 must be empty rather than keep a value from
    // five.okz, which was loaded into this model just before.
    EXPECT_EQ(model.Table().Cell(5, 1), "");
}

TEST(ReportFileFlow, EmptyFileEmptiesTableWithoutQuestion)
{
    TempFolder dir;
    WriteBytes(dir / "empty.okz", "");
    ReportModel model;
    // Twenty rows, more than the minimum, so that the comparison with a new table also shows the
    // row count going back to its default.
    model.EditTable() = TableOf(kThree, 20);
    RecordingMessages messages;
    ScriptedDialog open({dir / "empty.okz"});
    LoadReportFileInto(model, open, messages);
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(model.Table(), ReportTable{});
}

// A report named "Отчет ТП-1.okz" in a folder with Cyrillic letters and spaces saves, saves
// again over itself and loads back; nothing else is left in the folder.
TEST(ReportFileFlow, CyrillicFolderAndNameWithSpaces)
{
    TempFolder dir;
    fs::create_directories(test::PathOf(dir / "Проекты/Новая папка"));
    const std::string name = dir / "Проекты/Новая папка/Отчет ТП-1.okz";
    // SaveReportFile replaces an existing file without asking; the overwrite question belongs to
    // WriteReportFile. The one-row report comes first so that the comparison can tell the second
    // save from the first.
    SaveReportFile(TableOf({kThree[0]}), name);
    SaveReportFile(TableOf(kThree), name);
    EXPECT_EQ(ReadBytes(name), ReadBytes(Fixture("three.okz")));
    ReportModel model;
    ScriptedDialog open({name});
    RecordingMessages messages;
    LoadReportFileInto(model, open, messages);
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(model.Table(), TableOf(kThree));
    EXPECT_EQ(dir.Entries("Проекты/Новая папка"), std::vector<std::string>{"Отчет ТП-1.okz"});
}

// What every system says the same way: a missing file or folder is "File not found", and the
// table and the folder stay as they were.
TEST(ReportFileErrors, MissingFileOrFolderIsNotFound)
{
    TempFolder dir;
    ReportModel model;
    model.EditTable() = TableOf(kThree);
    // Turns the outcome into text, so an action that wrongly succeeds shows up as "no error" in
    // the comparison. Exceptions other than InOutError pass through and fail the test.
    const auto text = [](const std::function<void()>& action) {
        try {
            action();
        } catch (const InOutError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // LoadReportFile runs first, as the argument, and throws before ApplyReportFile is entered, so
    // the model cannot be half changed.
    EXPECT_EQ(text([&] { ApplyReportFile(model, LoadReportFile(dir / "нет такого.okz")); }), "File not found");
    // Saving does not create missing folders; the empty listing at the end confirms that none
    // appeared.
    EXPECT_EQ(text([&] { SaveReportFile(model.Table(), dir / "нет папки/a.okz"); }), "File not found");
    EXPECT_EQ(model.Table(), TableOf(kThree));
    EXPECT_TRUE(dir.Entries().empty());
}

} // namespace
} // namespace zomir
