// SPDX-License-Identifier: MIT
// What the report holds that no file has: which edits leave it unsaved, which saves and loads
// make it saved again, and the question before it is closed or replaced.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ProjectFixtures.h"
#include "ReportFileFixtures.h"
#include "common/PlatformError.h"
#include "common/RecordingMessages.h"
#include "report/ReportFile.h"
#include "report/ReportModel.h"
#include "report/ReportPoint.h"

namespace zomir {
namespace {

const char* const kNotSaved = "Отчет не записан в файл. Записать его?";

// A calculation that gives a point; its values are of no interest here.
CalcRecord SomeCalculation()
{
    CalcRecord r;
    r.Rt = 36.33;
    r.Xt = 123.06;
    r.Rsum = 52.11;
    r.Xsum = 41.02;
    r.Zsum = 66.32;
    r.Iokz = 3483;
    return r;
}

void Add(ReportModel& model, const char* name)
{
    RecordingMessages messages;
    ASSERT_TRUE(AddReportPoint(model, name, SomeCalculation(), NumberFormat{}, messages));
}

// The report of three.okz as "Загрузить файл..." leaves it.
void LoadThree(ReportModel& model)
{
    RecordingMessages messages;
    ScriptedDialog open({Fixture("three.okz")});
    LoadReportFileInto(model, open, messages);
    ASSERT_EQ(model.Table(), TableOf(kThree));
    ASSERT_TRUE(messages.entries.empty());
}

struct EditCase {
    const char* tag;
    std::function<void(ReportModel&)> edit;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.tag; }

class ChangeOfLoadedReport : public ::testing::TestWithParam<EditCase> {};

// Each edit of a report read from its file leaves points that the file does not have.
TEST_P(ChangeOfLoadedReport, LeavesItUnsaved)
{
    ReportModel model;
    LoadThree(model);
    ASSERT_FALSE(model.Unsaved());
    GetParam().edit(model);
    EXPECT_TRUE(model.Unsaved());
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ChangeOfLoadedReport,
    ::testing::Values(
        EditCase{"point_added", [](ReportModel& m) { Add(m, "К-4"); }},
        EditCase{"point_deleted",
                 [](ReportModel& m) {
                     RecordingMessages messages;
                     m.MouseUp(0, 1);
                     DeleteReportRow(m, messages);
                 }},
        EditCase{"last_point_deleted",
                 [](ReportModel& m) {
                     RecordingMessages messages;
                     m.MouseUp(3, 2);
                     DeleteReportRow(m, messages);
                 }},
        EditCase{"moved_up",
                 [](ReportModel& m) {
                     m.SelectCell(0, 2);
                     MoveReportRowUp(m);
                 }},
        EditCase{"moved_down",
                 [](ReportModel& m) {
                     m.SelectCell(0, 0);
                     MoveReportRowDown(m);
                 }},
        EditCase{"emptied", [](ReportModel& m) { DeleteAllReportRows(m); }},
        EditCase{"one_cell_rewritten",
                 [](ReportModel& m) {
                     m.EditTable().SetCell(11, 1, "Тср < 5 с");
                     m.TableChanged();
                 }},
        EditCase{"point_replaced_in_place",
                 [](ReportModel& m) {
                     m.EditTable().SetRow(0, PointRow("К-1", FeederCircuit(), false, DeviceInput{}));
                     m.TableChanged();
                 }},
        EditCase{"marked_beyond_the_table", [](ReportModel& m) { m.MarkChanged(); }}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.tag); });

class EditThatLosesNothing : public ::testing::TestWithParam<EditCase> {};

// Edits that leave the report as its file has it, or as empty as at start: nothing would be lost.
TEST_P(EditThatLosesNothing, KeepsItSaved)
{
    ReportModel fresh;
    GetParam().edit(fresh);
    EXPECT_FALSE(fresh.Unsaved()) << "fresh report";
}

INSTANTIATE_TEST_SUITE_P(
    Edits, EditThatLosesNothing,
    ::testing::Values(
        EditCase{"empty_row_deleted",
                 [](ReportModel& m) {
                     RecordingMessages messages;
                     DeleteReportRow(m, messages);
                 }},
        EditCase{"empty_report_emptied", [](ReportModel& m) { DeleteAllReportRows(m); }},
        EditCase{"point_added_then_deleted",
                 [](ReportModel& m) {
                     Add(m, "К-1");
                     RecordingMessages messages;
                     m.MouseUp(0, 0);
                     DeleteReportRow(m, messages);
                 }},
        EditCase{"moved_up_and_back",
                 [](ReportModel& m) {
                     LoadThree(m);
                     m.SelectCell(0, 2);
                     MoveReportRowUp(m);
                     MoveReportRowDown(m);
                 }},
        EditCase{"refused_name",
                 [](ReportModel& m) {
                     RecordingMessages messages;
                     EXPECT_FALSE(AddReportPoint(m, " К-1", SomeCalculation(), NumberFormat{}, messages));
                 }}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.tag); });

struct WriteCase {
    const char* tag;
    const char* fileName;
    ReportFileFormat chosen;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.tag; }

class SavedBy : public ::testing::TestWithParam<WriteCase> {};

class ChosenTypeDialog : public ScriptedDialog {
public:
    ChosenTypeDialog(std::deque<std::optional<std::string>> script, ReportFileFormat chosen)
        : ScriptedDialog(std::move(script)), chosen_(chosen)
    {
    }
    ReportFileFormat ChosenFormat() const override { return chosen_; }

private:
    ReportFileFormat chosen_;
};

// A written file of either kind holds the report: an okz file keeps every row's cells, though
// not the points' inputs, and counts as written too.
TEST_P(SavedBy, WrittenFile)
{
    const WriteCase& c = GetParam();
    TempFolder dir;
    ReportModel model;
    model.EditTable().SetRow(0, PointRow("К-1", FeederCircuit(), false, DeviceInput{}));
    model.EditTable().SetRow(1, kThree[1]);
    model.TableChanged();
    ASSERT_TRUE(model.Unsaved());
    RecordingMessages messages;
    ChosenTypeDialog save({dir / c.fileName}, c.chosen);
    const ReportWriteResult written = WriteReportFile(model, save, messages);
    ASSERT_TRUE(written.Saved);
    EXPECT_FALSE(model.Unsaved());
    // Each later edit counts against what was written.
    Add(model, "К-2");
    EXPECT_TRUE(model.Unsaved());
}

INSTANTIATE_TEST_SUITE_P(Files, SavedBy,
                         ::testing::Values(WriteCase{"okz_leaving_inputs_out", "a.okz", ReportFileFormat::Okz},
                                           WriteCase{"project", "a.zomir", ReportFileFormat::Okz},
                                           WriteCase{"project_chosen_by_type", "a", ReportFileFormat::Project}),
                         [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.tag); });

// The report stays unsaved when no file took it: a cancelled save dialog, a failed write.
TEST(UnsavedReport, StaysUnsavedWhenNothingWasWritten)
{
    TempFolder dir;
    ReportModel model;
    Add(model, "К-1");
    RecordingMessages messages;
    ScriptedDialog cancel({std::nullopt});
    EXPECT_FALSE(WriteReportFile(model, cancel, messages).Saved);
    EXPECT_TRUE(model.Unsaved());
    ScriptedDialog missingFolder({dir / "нет/a.okz"});
    EXPECT_THROW(WriteReportFile(model, missingFolder, messages), InOutError);
    EXPECT_TRUE(model.Unsaved());
    model.MarkChanged();
    ScriptedDialog save({dir / "a.okz"});
    ASSERT_TRUE(WriteReportFile(model, save, messages).Saved);
    EXPECT_FALSE(model.Unsaved());
}

// A load that reads its file leaves the report as the file has it; one that reads nothing
// (a cancelled dialog, a refused damaged file, a project that does not read) leaves it as it was.
TEST(UnsavedReport, LoadThatReadsMakesItSaved)
{
    TempFolder dir;
    WriteBytes(dir / "пустой.zomir", "");
    ReportModel model;
    Add(model, "К-1");
    RecordingMessages messages;
    messages.answers = {false};
    ScriptedDialog nothing({Fixture("damaged.okz"), std::nullopt});
    LoadReportFileInto(model, nothing, messages);
    EXPECT_TRUE(model.Unsaved());
    ScriptedDialog refused({dir / "пустой.zomir"});
    LoadReportFileInto(model, refused, messages);
    EXPECT_EQ(model.Table().Cell(0, 0), "К-1");
    EXPECT_TRUE(model.Unsaved());

    messages.answers = {true};
    ScriptedDialog damaged({Fixture("damaged.okz")});
    LoadReportFileInto(model, damaged, messages);
    EXPECT_FALSE(model.Unsaved());
}

struct SettleCase {
    const char* tag;
    bool unsaved;
    std::optional<MessageSink::Answer> answer;  // none: no question expected
    std::deque<std::optional<std::string>> saveDialog;
    bool goOn;
    bool written;
};

void PrintTo(const SettleCase& c, std::ostream* os) { *os << c.tag; }

class Settle : public ::testing::TestWithParam<SettleCase> {};

// The question before the report is closed or replaced, and what each answer does.
TEST_P(Settle, AnswerDecides)
{
    const SettleCase& c = GetParam();
    TempFolder dir;
    ReportModel model;
    LoadThree(model);
    if (c.unsaved)
        Add(model, "К-4");
    const ReportTable before = model.Table();
    RecordingMessages messages;
    if (c.answer)
        messages.replies = {*c.answer};
    std::deque<std::optional<std::string>> script;
    for (const auto& name : c.saveDialog)
        script.push_back(name ? std::optional<std::string>(dir / *name) : std::nullopt);
    ScriptedDialog save(script);

    const UnsavedReportOutcome outcome = SettleUnsavedReport(model, save, messages);
    EXPECT_EQ(outcome.GoOn, c.goOn);
    EXPECT_EQ(outcome.Written.Saved, c.written);
    EXPECT_EQ(model.Table(), before);
    if (c.answer) {
        ASSERT_FALSE(messages.entries.empty());
        EXPECT_EQ(messages.entries[0].kind, RecordingMessages::Kind::YesNoCancel);
        EXPECT_EQ(messages.entries[0].text, kNotSaved);
    } else {
        EXPECT_TRUE(messages.entries.empty());
    }
    EXPECT_EQ(save.shown, c.answer == MessageSink::Answer::Yes ? static_cast<int>(c.saveDialog.size()) : 0);
    // Still unsaved unless "Да" wrote it; whatever was written is the report.
    EXPECT_EQ(model.Unsaved(), c.unsaved && !c.written);
    if (c.written)
        EXPECT_EQ(ReadBytes(dir / "отчет.okz"), ReportFileBytes(before));
    else
        EXPECT_TRUE(dir.Entries().empty());
}

using A = MessageSink::Answer;

INSTANTIATE_TEST_SUITE_P(
    Answers, Settle,
    ::testing::Values(SettleCase{"saved_report_asks_nothing", false, std::nullopt, {"отчет.okz"}, true, false},
                      SettleCase{"yes_and_written_goes_on", true, A::Yes, {"отчет.okz"}, true, true},
                      SettleCase{"yes_but_dialog_cancelled_stays", true, A::Yes, {std::nullopt}, false, false},
                      SettleCase{"no_goes_on_unsaved", true, A::No, {"отчет.okz"}, true, false},
                      SettleCase{"cancel_stays", true, A::Cancel, {"отчет.okz"}, false, false}),
    [](const ::testing::TestParamInfo<SettleCase>& info) { return std::string(info.param.tag); });

// "Да" whose file cannot be written: the platform's error ends the caller's action, so the
// program neither ends nor loads, and the report is still unsaved.
TEST(UnsavedReport, FailedSaveOfYesRaisesAndStaysUnsaved)
{
    TempFolder dir;
    ReportModel model;
    Add(model, "К-1");
    RecordingMessages messages;
    messages.replies = {MessageSink::Answer::Yes};
    ScriptedDialog save({dir / "нет такой папки/отчет.okz"});
    EXPECT_THROW(SettleUnsavedReport(model, save, messages), InOutError);
    EXPECT_TRUE(model.Unsaved());
    EXPECT_TRUE(dir.Entries().empty());
}

} // namespace
} // namespace zomir
