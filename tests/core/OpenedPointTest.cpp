// SPDX-License-Identifier: MIT
// A point opened in the main window and put back: its row found by the details it holds
// wherever it moved, the rows that cannot be opened, whether the window still shows the point,
// and the row replaced in place with the points behind the changed line.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "NetworkFixtures.h"
#include "report/OpenedPoint.h"
#include "report/ReportModel.h"

namespace zomir {
namespace {

using test::CircuitWith;
using test::PointRow;
using test::TableOf;

// Small report tables are built from circuit inputs, one point is treated as opened, and the table
// is compared before and after an operation. Finding, refusing and recognising a point are tested
// directly; replacing goes through the Replacing fixture, which keeps P at row 1 and holds the old
// and new inputs. Expected rows come from the same PointRow that fills the tables, so whole rows
// are compared. RecordingMessages supplies the queued answers and keeps what was asked or said,
// and a counter records the table change notifications.
const test::SegmentTexts kFeeder{"95", "50", test::kAl, test::kPaper, "120"};
const test::SegmentTexts kBoardLine{"16", "16", test::kCu, test::kPvc, "30"};

ReportModel ModelOf(std::vector<ReportRow> rows)
{
    ReportModel model;
    model.EditTable() = TableOf(std::move(rows));
    return model;
}

// What the calculation gives for a point's inputs: the row the report should hold.
ReportRow Expected(const std::string& name, const CircuitInput& circuit,
                   const std::optional<DeviceInput>& device = std::nullopt)
{
    return PointRow(name, circuit, device);
}

// Row 1 is followed by address: it is found at 0 after moving up and gives -1 once deleted. A null
// pointer also gives -1, even though the table may hold rows without details.
TEST(FindPointRowTest, FollowsTheDetailsObjectNotItsValueOrPlace)
{
    const CircuitInput circuit = CircuitWith({kFeeder});
    ReportModel model = ModelOf({PointRow("ЩР-1", circuit), PointRow("ЩР-2", circuit), PointRow("ЩР-3", circuit)});
    // A bare pointer does not keep the details alive, so the test stops dereferencing it before
    // the row is deleted and afterwards only passes it on for the search.
    const PointDetails* second = model.Table().Row(1).Details.get();
    // The three points are equal in everything but their names; only the very object counts.
    ASSERT_EQ(*model.Table().Row(0).Details, *second);
    EXPECT_EQ(FindPointRow(model.Table(), second), 1);

    model.SelectedRow = 1;
    MoveReportRowUp(model);
    EXPECT_EQ(FindPointRow(model.Table(), second), 0);
    model.SelectedRow = 0;
    model.SelectedCol = 0;
    RecordingMessages messages;
    DeleteReportRow(model, messages);
    EXPECT_EQ(FindPointRow(model.Table(), second), -1);
    EXPECT_EQ(FindPointRow(model.Table(), nullptr), -1);
}

// An empty answer means that the row opens. A row with texts but no inputs gets a reason of its
// own, while a blank row and an index outside the table at either end get the same request to pick
// a point.
TEST(WhyRowDoesNotOpenTest, NamesWhatIsMissing)
{
    ReportTable table = TableOf({PointRow("ЩР-1", CircuitWith({kFeeder}))});
    ReportRow okz = table.Row(0);
    okz.Details = nullptr;
    okz.Cells[0] = "ТП-1";
    table.SetRow(1, okz);
    const std::string pick = "Выберите в таблице строку с точкой, чтобы открыть ее в расчете";
    EXPECT_EQ(WhyRowDoesNotOpen(table, 0), "");
    EXPECT_EQ(WhyRowDoesNotOpen(table, 1),
              "Точку без исходных данных открыть нельзя: файл okz хранит только таблицу отчета");
    EXPECT_EQ(WhyRowDoesNotOpen(table, 2), pick);   // an empty row
    EXPECT_EQ(WhyRowDoesNotOpen(table, -1), pick);  // no current row
    EXPECT_EQ(WhyRowDoesNotOpen(table, table.RowCount()), pick);
}

struct ShowsCase {
    const char* tag;
    // Receives the window's state while it still matches the point, and spoils at most one part of
    // it, so each false result is due to that part alone.
    std::function<void(CircuitInput& fields, std::optional<CircuitInput>& calculated, bool& confirmed,
                       DeviceInput& device)>
        change;
    bool shows;
};

void PrintTo(const ShowsCase& c, std::ostream* os) { *os << c.tag; }

class ShowsPointTest : public ::testing::TestWithParam<ShowsCase> {};

TEST_P(ShowsPointTest, OnlyWhileFieldsCalculationAndDeviceAreThePoints)
{
    PointDetails point;
    point.Circuit = CircuitWith({kFeeder, kBoardLine});
    point.HasDevice = true;
    point.Device = test::Breaker("100", "5 (\"B\")", "1.1");
    CircuitInput fields = point.Circuit;
    std::optional<CircuitInput> calculated = point.Circuit;
    bool confirmed = true;
    DeviceInput device = point.Device;
    GetParam().change(fields, calculated, confirmed, device);
    EXPECT_EQ(ShowsPoint(point, fields, calculated, confirmed, device), GetParam().shows);
}

// The third and fourth edits look alike but differ in what they touch: fields that match again are
// not enough while the last calculation was made for other inputs. The arc counts here as well,
// although it does not affect which points share a line.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShowsPointTest,
    ::testing::Values(
        ShowsCase{"as opened", [](auto&, auto&, bool&, auto&) {}, true},
        ShowsCase{"a field edited", [](CircuitInput& f, auto&, bool&, auto&) { f.LengthLineText[1] = "31"; }, false},
        ShowsCase{"only the arc edited", [](CircuitInput& f, auto&, bool&, auto&) { f.RArcText = "20"; }, false},
        ShowsCase{"edited, calculated, edited back",
                  [](auto&, std::optional<CircuitInput>& c, bool&, auto&) { c->LengthLineText[1] = "31"; }, false},
        ShowsCase{"the last calculation failed", [](auto&, std::optional<CircuitInput>& c, bool&, auto&) { c.reset(); },
                  false},
        ShowsCase{"device reset", [](auto&, auto&, bool& confirmed, auto&) { confirmed = false; }, false},
        ShowsCase{"another device confirmed",
                  [](auto&, auto&, bool&, DeviceInput& d) { d.TokAVnomText = "63"; }, false}));

// HasDevice is left unset although Device is filled in. Without a confirmed device, a quite
// different fuse in the fields does no harm; with one confirmed, even identical device fields do
// not match, because the point has none.
TEST(ShowsPointTest, DeviceFieldsPlayNoPartWithoutAConfirmedDevice)
{
    PointDetails point;
    point.Circuit = CircuitWith({kFeeder});
    point.Device = test::Breaker("100", "5 (\"B\")", "1.1");
    const DeviceInput other = test::Fuse("ППН", "63", "Тср < 5 с", "1.1");
    EXPECT_TRUE(ShowsPoint(point, point.Circuit, point.Circuit, false, other));
    EXPECT_FALSE(ShowsPoint(point, point.Circuit, point.Circuit, true, point.Device));
}

// The opened point "P" with a 400 kVA transformer instead of 630 and a longer feeder.
struct Replacing {
    CircuitInput before = CircuitWith({kFeeder, kBoardLine});
    // Copies before, so it must stay declared after it: members are initialised in the order of
    // declaration.
    CircuitInput after = before;
    ReportModel model;
    OpenedPoint opened;
    PointDetailsPtr details;  // of the new calculation
    RecordingMessages messages;
    int changes = 0;

    // Needs at least one other row, because P is inserted at index 1: others[0] stays at row 0 and
    // others[1] moves to row 2.
    explicit Replacing(std::vector<ReportRow> others, std::function<void(CircuitInput&)> change)
    {
        change(after);
        std::vector<ReportRow> rows = std::move(others);
        rows.insert(rows.begin() + 1, PointRow("P", before));
        model = ModelOf(std::move(rows));
        // Set after the assignment above, which puts a whole new model in place. The callback
        // captures this, so the fixture must stay where it was constructed.
        model.OnTableChanged = [this] { ++changes; };
        opened = {model.Table().Row(1).Details, "P"};
        // Built with an empty name, so the name P in the replaced row can only come from the
        // opened point.
        details = PointRow("", after).Details;
    }
    bool Replace() { return ReplaceOpenedPoint(model, opened, details->Record, details, NumberFormat{}, messages); }
};

void NewTransformerAndFeeder(CircuitInput& c)
{
    c.TransPowerText = "400";
    c.LengthLineText[0] = "180";
}

TEST(ReplaceOpenedPointTest, AloneOnItsLineTheRowTakesTheNewCalculationInPlaceWithoutAQuestion)
{
    // The feeder is the same as P's, but it hangs from a 1000 transformer, so these points are not
    // on P's line and no question is due.
    const CircuitInput elsewhere = CircuitWith({kFeeder}, "1000");
    Replacing r({PointRow("A", elsewhere), PointRow("B", elsewhere)}, NewTransformerAndFeeder);
    ASSERT_TRUE(r.Replace());
    EXPECT_TRUE(r.messages.entries.empty());
    EXPECT_EQ(r.model.Table().Row(1), Expected("P", r.after));
    // Compares the pointers: the row must hold the very object passed in, since an opened point is
    // looked up by address. The comparison above cannot show this, as Expected builds details of
    // its own.
    EXPECT_EQ(r.model.Table().Row(1).Details, r.details);
    EXPECT_EQ(r.model.Table().Row(0), Expected("A", elsewhere));
    EXPECT_EQ(r.model.Table().Row(2), Expected("B", elsewhere));
    EXPECT_EQ(r.changes, 1);
}

TEST(ReplaceOpenedPointTest, ARowThatHasGoneIsSaidAndNothingChanges)
{
    Replacing r({PointRow("A", CircuitWith({kFeeder}))}, NewTransformerAndFeeder);
    r.model.SelectedRow = 1;
    r.model.SelectedCol = 0;
    DeleteReportRow(r.model, r.messages);
    r.messages.Clear();
    const ReportTable before = r.model.Table();
    // Starts the count afresh, so a notification from the deletion is not taken for one from
    // Replace.
    r.changes = 0;
    EXPECT_FALSE(r.Replace());
    EXPECT_EQ(r.messages.Messages(), std::vector<std::string>{
                                         "Точки P в отчете больше нет: заменять нечего. Расчет можно добавить в отчет "
                                         "новой точкой (\"Добавить в отчет...\")."});
    EXPECT_EQ(r.model.Table(), before);
    EXPECT_EQ(r.changes, 0);
}

struct AnswerCase {
    const char* tag;
    MessageSink::Answer answer;
    bool replaced;
    bool othersFollow;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.tag; }

class ReplaceQuestionTest : public ::testing::TestWithParam<AnswerCase> {};

// "Q1" and "Q2" share the transformer and the feeder with P and have boards of their own;
// "R" shares the transformer only, "T" nothing, "okz" has no inputs.
TEST_P(ReplaceQuestionTest, TheAnswerDecidesWhoFollows)
{
    const AnswerCase& c = GetParam();
    CircuitInput q1 = CircuitWith({kFeeder, {"35", "16", test::kCu, test::kPvc, "12"}});
    CircuitInput q2 = CircuitWith({kFeeder, kBoardLine, {"4", "4", test::kCu, test::kPvc, "15"}});
    // An arc of its own, to show that following P changes the transformer and feeder but leaves
    // this text at 25.
    q2.RArcText = "25";
    // Under P's transformer but on another feeder, so it is neither counted in the question nor
    // changed, even when the answer is yes.
    const CircuitInput r = CircuitWith({{"120", "70", test::kAl, test::kPaper, "60"}});
    const CircuitInput t = CircuitWith({kFeeder, kBoardLine}, "1000");
    // Has P's transformer and feeder, but without details there are no inputs to change, so the
    // question counts 2 points and not 3.
    ReportRow okz = PointRow("okz", CircuitWith({kFeeder}));
    okz.Details = nullptr;
    const DeviceInput breaker = test::Breaker("40", "10 (\"C\")", "1.1");
    // With P inserted the rows are Q1 0, P 1, R 2, Q2 3, T 4 and okz 5, the indexes used below.
    Replacing rep({PointRow("Q1", q1, breaker), PointRow("R", r), PointRow("Q2", q2), PointRow("T", t), okz},
                  NewTransformerAndFeeder);
    const ReportTable before = rep.model.Table();
    rep.messages.replies = {c.answer};

    EXPECT_EQ(rep.Replace(), c.replaced);
    ASSERT_EQ(rep.messages.entries.size(), 1u);
    EXPECT_EQ(rep.messages.entries[0].kind, RecordingMessages::Kind::YesNoCancel);
    EXPECT_EQ(rep.messages.entries[0].text, "Трансформатор и участок 1 такие же еще у 2 точек: Q1, Q2. Изменить и их?");

    const ReportTable& table = rep.model.Table();
    EXPECT_EQ(table.Row(1), c.replaced ? Expected("P", rep.after) : before.Row(1));
    CircuitInput q1After = q1;
    CircuitInput q2After = q2;
    for (CircuitInput* q : {&q1After, &q2After})
        NewTransformerAndFeeder(*q);
    EXPECT_EQ(table.Row(0), c.othersFollow ? Expected("Q1", q1After, breaker) : before.Row(0));
    EXPECT_EQ(table.Row(3), c.othersFollow ? Expected("Q2", q2After) : before.Row(3));
    for (const int unchanged : {2, 4, 5})
        EXPECT_EQ(table.Row(unchanged), before.Row(unchanged)) << unchanged;
    // One notification covers the whole replacement, including the points that follow; a cancelled
    // one sends none.
    EXPECT_EQ(rep.changes, c.replaced ? 1 : 0);
}

// No still replaces P and only keeps the others as they were; Cancel leaves P alone too.
INSTANTIATE_TEST_SUITE_P(Answers, ReplaceQuestionTest,
                         ::testing::Values(AnswerCase{"yes", MessageSink::Answer::Yes, true, true},
                                           AnswerCase{"no", MessageSink::Answer::No, true, false},
                                           AnswerCase{"cancel", MessageSink::Answer::Cancel, false, false}));

// Q has the same transformer and both segments as P, so a change to either would raise the
// question. The arc belongs to the point alone and is not passed on.
TEST(ReplaceOpenedPointTest, OnlyTheArcChangedAsksNothing)
{
    Replacing r({PointRow("Q", CircuitWith({kFeeder, kBoardLine}))}, [](CircuitInput& c) { c.RArcText = "15"; });
    ASSERT_TRUE(r.Replace());
    EXPECT_TRUE(r.messages.entries.empty());
    EXPECT_EQ(r.model.Table().Row(1), Expected("P", r.after));
    EXPECT_EQ(r.model.Table().Row(0), Expected("Q", r.before));
}

TEST(ReplaceOpenedPointTest, APointThatCannotFollowIsListedAndLeftAsItWas)
{
    // Its own segment 3 is all but the largest resistance a number holds: a longer feeder
    // takes its sum past it.
    CircuitInput huge = CircuitWith({kFeeder, kBoardLine, {"1.5", "1.5", test::kCu, test::kPvc, "6.9e306"}});
    // Has only the feeder, so its sum stays finite at the new length and it can follow where Huge
    // cannot.
    const CircuitInput plain = CircuitWith({kFeeder});
    Replacing r({PointRow("Huge", huge), PointRow("Plain", plain)},
                [](CircuitInput& c) { c.LengthLineText[0] = "5e307"; });
    const ReportTable before = r.model.Table();
    r.messages.replies = {MessageSink::Answer::Yes};
    // Succeeds although one point fails: P and Plain take the new length, and Huge keeps its whole
    // former row. The question comes first and the list of points left behind second, which is why
    // two entries are expected for a single queued reply.
    ASSERT_TRUE(r.Replace());
    ASSERT_EQ(r.messages.entries.size(), 2u);
    EXPECT_EQ(r.messages.entries[1].kind, RecordingMessages::Kind::Message);
    EXPECT_EQ(r.messages.entries[1].text, "Эта точка не пересчитана и осталась прежней:\nHuge: Floating point overflow");
    EXPECT_EQ(r.model.Table().Row(0), before.Row(0));
    CircuitInput plainAfter = plain;
    plainAfter.LengthLineText[0] = "5e307";
    EXPECT_EQ(r.model.Table().Row(2), Expected("Plain", plainAfter));
    EXPECT_EQ(r.model.Table().Row(1), Expected("P", r.after));
}

} // namespace
} // namespace zomir
