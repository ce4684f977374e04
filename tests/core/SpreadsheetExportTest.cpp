// SPDX-License-Identifier: MIT
// The export of the report: the sequence of automation calls against a recording server,
// failures, and the spreadsheet server's own members. The workbook read back by independent
// readers and the desktop's opener on POSIX are in SpreadsheetExportPosixTest.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "ExportFixtures.h"
#include "common/RecordingMessages.h"
#include "export/Automation.h"
#include "export/ExcelServer.h"
#include "export/SpreadsheetExport.h"

namespace {

using namespace zomir;
namespace fs = std::filesystem;

// ---- a recording server -------------------------------------------------------------

struct CallLog {
    // Invoke appends here before it decides whether to fail, so after an error the last entry is
    // the call that raised it.
    std::vector<std::string> lines;
    // Stays empty until some put of Value carries an array, so a test must check it before reading
    // it.
    std::optional<VariantArray> block;           // the last array written to Value
    // Compared through SameMemberName, so a test may spell a name in another case than the
    // exporter does.
    std::set<std::string> unknownMembers;        // members the server does not know
    // Looked up by exact spelling, unlike unknownMembers: the key must match the case the exporter
    // uses.
    std::map<std::string, std::string> failures; // member -> error text it raises
};

// Stands in for any object of the server. Its label is the path of calls that led to it, and
// objects made from it share one log, so the log reads as a single sequence whichever object was
// called.
class RecordingObject : public Dispatch {
public:
    RecordingObject(std::shared_ptr<CallLog> log, std::string label) : log_(std::move(log)), label_(std::move(label)) {}

    const std::string& Label() const { return label_; }

    // Logs the call, then raises a configured error, then answers. A put returns an empty variant;
    // a get or a call returns a new child object, so a chain of any depth works without a model of
    // the real server.
    Variant Invoke(std::string_view member, InvokeKind kind, std::span<const Variant> args) override
    {
        const char* verb = kind == InvokeKind::Get ? " get " : kind == InvokeKind::Put ? " put " : " call ";
        const std::string call = std::string(member) + "(" + Describe(args) + ")";
        // Logged before the checks below, since the failure tests expect the failing call to be
        // the last line.
        log_->lines.push_back(label_ + verb + call);
        for (const auto& unknown : log_->unknownMembers)
            if (SameMemberName(unknown, member))
                ThrowUnknownMember(member);
        // Reached only if the member is not listed as unknown, so when a member is in both lists
        // the unknown-member error wins.
        if (auto it = log_->failures.find(std::string(member)); it != log_->failures.end())
            throw AutomationError(it->second);
        // In a put the assigned value is the last argument, after any indexes, hence args.back().
        // Only arrays put to Value are kept; other puts leave just their log line.
        if (kind == InvokeKind::Put) {
            if (member == "Value" && args.back().GetType() == Variant::Type::Array)
                log_->block = args.back().ToArray();
            return {};
        }
        // The child's label extends this one: "xl" asked for WorkBooks() gives "xl.WorkBooks()",
        // and Add() on that gives "xl.WorkBooks().Add()". Two identical gets return distinct
        // objects with equal labels, so the tests tell objects apart by label.
        return Variant(std::make_shared<RecordingObject>(log_, label_ + "." + call));
    }

    // Turns arguments into log text. Objects appear by label and arrays by size alone, for example
    // "array 2x12"; the contents of an array have to be checked through CallLog::block.
    static std::string Describe(std::span<const Variant> args)
    {
        std::string out;
        for (const auto& arg : args) {
            // Works as a "not the first argument" test because each type below adds at least one
            // character, even an empty text, which is written as two quotes.
            if (!out.empty())
                out += ", ";
            switch (arg.GetType()) {
            case Variant::Type::Empty: out += "empty"; break;
            case Variant::Type::Bool: out += arg.ToBool() ? "true" : "false"; break;
            case Variant::Type::Int: out += std::to_string(arg.ToInt()); break;
            case Variant::Type::Text: out += "\"" + arg.ToText() + "\""; break;
            // The cast gives null for an object of another class, which is then logged simply as
            // "object".
            case Variant::Type::Object: {
                const auto* rec = dynamic_cast<const RecordingObject*>(arg.ToObject().get());
                out += rec ? rec->Label() : "object";
                break;
            }
            case Variant::Type::Array:
                out += "array " + std::to_string(arg.ToArray().Rows()) + "x" + std::to_string(arg.ToArray().Cols());
                break;
            }
        }
        return out;
    }

private:
    std::shared_ptr<CallLog> log_;
    std::string label_;
};

// A recording server registered as "Excel.Application" for one test; the application it
// creates stays the active object while someone holds it, as a running server does.
struct RecordingServer {
    // Shared with the objects the server creates, so they can go on logging for as long as someone
    // holds them.
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    bool installed = true;
    // When set, create throws this text before it counts or makes anything.
    std::optional<std::string> createFailure;
    // Counts successful starts only; attaching to a running application leaves it unchanged.
    int creates = 0;
    // Weak on purpose: a strong pointer here would keep the application alive and hide whether the
    // exporter let it go.
    std::weak_ptr<Dispatch> running;

    // The callbacks capture this, so the RecordingServer must stay in place and outlive the
    // registration that holds them. They read the fields at call time, so a test can change
    // installed or createFailure after registering.
    ServerClass Class()
    {
        ServerClass c;
        c.installed = [this] { return installed; };
        // Gives null once the last holder has released the application, which then counts as not
        // running.
        c.activeObject = [this] { return running.lock(); };
        c.create = [this]() -> DispatchPtr {
            if (createFailure)
                throw AutomationError(*createFailure);
            ++creates;
            auto app = std::make_shared<RecordingObject>(log, "xl");
            running = app;
            return app;
        };
        return c;
    }
};

// Gives each test a fresh server under the name the exporter looks up. Members are destroyed in
// reverse order, so the registration goes before the server its callbacks point to; keep server
// declared first.
class ExportCallsTest : public ::testing::Test {
protected:
    // ExcelApp is global and outlives a test. A reference left by an earlier test would change
    // what the export starts from, so it is cleared on both sides.
    void SetUp() override { ExcelApp = Variant(); }
    void TearDown() override { ExcelApp = Variant(); }

    RecordingServer server;
    ScopedServerRegistration registration{SystemAutomationRegistry(), "Excel.Application", server.Class()};
    RecordingMessages messages;
};

// Labels of the new workbook and its first sheet as RecordingObject builds them. kSheet is made
// from kBook, so their order matters.
const std::string kBook = "xl.WorkBooks().Add()";
const std::string kSheet = kBook + ".WorkSheets(1)";

// Pins the complete call sequence for a report without rows; the other export tests check only the
// parts that differ from it.
TEST_F(ExportCallsTest, EmptyReportWritesHeadingsOnly)
{
    const ReportTable table;
    ExportReportToExcel(table, messages);

    const std::string cell1 = kSheet + ".Cells(1, 1)";
    // Row 2 is the last one because only the two heading rows are written: names and units, 12
    // columns each.
    const std::string cell2 = kSheet + ".Cells(2, 12)";
    const std::string range = kSheet + ".Range(" + cell1 + ", " + cell2 + ")";
    // The sheet is fetched from the workbook again for each step, which is why the WorkSheets(1)
    // line keeps coming back. The range object, however, is kept and used again later for the
    // borders.
    std::vector<std::string> expected = {
        "xl get Application()",
        "xl.Application() put EnableEvents(false)",
        "xl get WorkBooks()",
        "xl.WorkBooks() call Add()",
        kBook + " get WorkSheets(1)",
        kSheet + " put Name(\"Расчет ОКЗ\")",
        kBook + " get WorkSheets(1)",
        kSheet + " get Cells(1, 1)",
        kBook + " get WorkSheets(1)",
        kSheet + " get Cells(2, 12)",
        kBook + " get WorkSheets(1)",
        kSheet + " get Range(" + cell1 + ", " + cell2 + ")",
        range + " put Value(array 2x12)",
    };
    // Three calls per column: columns 1 to 11 get width 8 and column 12 gets 11.
    for (int column = 1; column <= 12; ++column) {
        const std::string col = "Columns(" + std::to_string(column) + ")";
        expected.push_back(kBook + " get WorkSheets(1)");
        expected.push_back(kSheet + " get " + col);
        expected.push_back(kSheet + "." + col + " put ColumnWidth(" + (column < 12 ? "8" : "11") + ")");
    }
    // Events are turned on again only after all formatting, and Visible comes last, so the
    // workbook is shown when it is complete.
    expected.insert(expected.end(), {
        kBook + " get WorkSheets(1)",
        kSheet + " get Rows(1)",
        kSheet + ".Rows(1) get Font()",
        kSheet + ".Rows(1).Font() put Bold(true)",
        kBook + " get WorkSheets(1)",
        kSheet + " get Rows(2)",
        kSheet + ".Rows(2) get Font()",
        kSheet + ".Rows(2).Font() put Bold(true)",
        kBook + " get WorkSheets(1)",
        kSheet + " get Rows(1)",
        kSheet + ".Rows(1) put HorizontalAlignment(3)",
        kBook + " get WorkSheets(1)",
        kSheet + " get Rows(2)",
        kSheet + ".Rows(2) put HorizontalAlignment(3)",
        range + " get Borders()",
        range + ".Borders() put LineStyle(1)",
        "xl get Application()",
        "xl.Application() put EnableEvents(true)",
        "xl get Parent()",
        "xl.Parent() put Visible(true)",
    });
    // Compares whole vectors, so an extra, missing or reordered call fails the test.
    EXPECT_EQ(server.log->lines, expected);

    // The log shows only the array's size, so the texts are checked here. The assertion stops the
    // test before an empty optional is read.
    ASSERT_TRUE(server.log->block.has_value());
    const VariantArray& block = *server.log->block;
    ASSERT_EQ(block.Rows(), 2);
    ASSERT_EQ(block.Cols(), 12);
    // The fixture arrays count from 0 and the block from 1, hence k + 1.
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(block.At(1, k + 1), Variant(kNames[k])) << "column " << k + 1;
        EXPECT_EQ(block.At(2, k + 1), Variant(kUnits[k])) << "column " << k + 1;
    }
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_TRUE(ExcelApp.IsEmpty());
    EXPECT_EQ(server.creates, 1);
    // The weak pointer expires only when no variant, ExcelApp included, still holds the
    // application.
    EXPECT_TRUE(server.running.expired()) << "the program must let the application go";
}

TEST_F(ExportCallsTest, ReportWithGapExportsLeadingFilledRows)
{
    const ReportTable table = GapTable();
    // Kept for the comparison at the end: exporting must leave the table as it was.
    const ReportTable before = table;
    ExportReportToExcel(table, messages);

    ASSERT_TRUE(server.log->block.has_value());
    const VariantArray& block = *server.log->block;
    // Two heading rows plus three report rows make five, so report row i is found in block row 3 +
    // i.
    ASSERT_EQ(block.Rows(), 5);
    ASSERT_EQ(block.Cols(), 12);
    // The table's texts as they are, "---" included.
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ(block.At(3 + i, k + 1), Variant(table.Cell(k, i))) << "row " << i << " column " << k;

    const auto& lines = server.log->lines;
    auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    // The lower right corner follows the number of rows: Cells(2, 12) for an empty report,
    // Cells(5, 12) here.
    EXPECT_TRUE(has(kSheet + " get Cells(5, 12)"));
    // Collected in call order and compared as a list, which also proves that the heading rows 1
    // and 2 do not get alignment 4.
    std::vector<std::string> rightAligned;
    for (const auto& line : lines)
        if (line.ends_with("put HorizontalAlignment(4)"))
            rightAligned.push_back(line);
    EXPECT_EQ(rightAligned, (std::vector<std::string>{kSheet + ".Rows(3) put HorizontalAlignment(4)",
                                                      kSheet + ".Rows(4) put HorizontalAlignment(4)",
                                                      kSheet + ".Rows(5) put HorizontalAlignment(4)"}));
    EXPECT_EQ(table, before);
    EXPECT_TRUE(ExcelApp.IsEmpty());
}

struct FormulaCase {
    std::string text;
    bool formula;
};

// Found by GoogleTest through the argument's namespace; failures then show the text instead of raw
// bytes.
void PrintTo(const FormulaCase& c, std::ostream* os) { *os << "\"" << c.text << "\""; }

class FormulaLikeTest : public ::testing::TestWithParam<FormulaCase> {};

TEST_P(FormulaLikeTest, OnlyWhatASpreadsheetTakesForAFormula)
{
    EXPECT_EQ(IsFormulaLike(GetParam().text), GetParam().formula);
}

// The first character decides most cases: "=", "@", tab and carriage return make a formula, while
// a space or an apostrophe in front does not. After "+" or "-" the rest must be a number, with ","
// or "." and spaces between digit groups allowed, so "-0,50" passes and "-2+3" does not. A lone
// sign or dashes alone are plain text, but "+++" is not. U+00A1 shares its first UTF-8 byte with
// the no-break space U+00A0, so both bytes have to be compared.
INSTANTIATE_TEST_SUITE_P(
    Export, FormulaLikeTest,
    ::testing::Values(
        // Values: texts, numbers with or without a sign, the sign alone, dashes alone.
        FormulaCase{"", false}, FormulaCase{"К-1", false}, FormulaCase{"1-2", false}, FormulaCase{"12", false},
        FormulaCase{"'=1", false}, FormulaCase{" =1", false}, FormulaCase{"-0,50", false},
        FormulaCase{"-1.5E-05", false}, FormulaCase{"+1e5", false}, FormulaCase{"-1\u00A0234,57", false},
        FormulaCase{"-1 234.5", false}, FormulaCase{"-", false}, FormulaCase{"+", false}, FormulaCase{"--", false},
        FormulaCase{"---", false},
        // Formulas, calls of other programs and malformed ones.
        FormulaCase{"=1+2", true}, FormulaCase{"=HYPERLINK(\"x\")", true}, FormulaCase{"@SUM(A1)", true},
        FormulaCase{"\t=1", true}, FormulaCase{"\r=1", true}, FormulaCase{"-2+3", true}, FormulaCase{"-A1", true},
        FormulaCase{"+cmd|' /C calc'!A0", true}, FormulaCase{"---1", true}, FormulaCase{"---A1", true},
        FormulaCase{"-- ", true}, FormulaCase{"+++", true}, FormulaCase{"-E5", true},
        FormulaCase{"-1E", true}, FormulaCase{"-1E+", true}, FormulaCase{"-1E5E5", true}, FormulaCase{"-1E5.5", true},
        FormulaCase{"-1\u00A1", true}, FormulaCase{"+1)", true}));

// Names and values go as the table holds them, formula-like ones with the text prefix.
TEST(ExportBlockTest, FormulaLikeTextsGoWithTheTextPrefix)
{
    // Table rows 0 to 2 land in block rows 3 to 5, below the headings. The two arguments of
    // MakeRow come out in columns 1 and 2.
    ReportTable table;
    table.SetRow(0, MakeRow("12", "=HYPERLINK(\"x\")"));
    table.SetRow(1, MakeRow("=1+2", "-2+3"));
    table.SetRow(2, MakeRow("-A1", "-0,50"));
    const VariantArray block = BuildExportBlock(table);
    ASSERT_EQ(block.Rows(), 5);
    EXPECT_EQ(block.At(3, 1), Variant("12"));
    EXPECT_EQ(block.At(3, 2), Variant("'=HYPERLINK(\"x\")"));
    EXPECT_EQ(block.At(4, 1), Variant("'=1+2"));
    EXPECT_EQ(block.At(4, 2), Variant("'-2+3"));
    EXPECT_EQ(block.At(5, 1), Variant("'-A1"));
    // A signed number is not formula-like, so it goes without the apostrophe although it starts
    // with "-".
    EXPECT_EQ(block.At(5, 2), Variant("-0,50"));
    // Columns that were not passed to MakeRow go through unchanged too, dashes included.
    EXPECT_EQ(block.At(5, 3), Variant("10,53"));
    EXPECT_EQ(block.At(5, 11), Variant("---"));
}

// One way to make the server fail. An empty unknownMember or failingMember means that kind of
// failure is not used.
struct FailureCase {
    std::string tag;
    std::string unknownMember;  // as the server spells it; the lookup ignores case
    std::string failingMember;
    std::string failureText;
    // For an unknown member the text carries the exporter's spelling, "WorkBooks", not the
    // "workbooks" configured in the case.
    std::string expectedText;
    std::string lastLine;       // the call that failed
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.tag; }

// Adds the parameter to the existing fixture; TestWithParam would bring in a second testing::Test
// base.
class ExportFailureTest : public ExportCallsTest, public ::testing::WithParamInterface<FailureCase> {};

// Runs two exports: the first fails at the configured call, the second must recover using the
// application the first one left behind.
TEST_P(ExportFailureTest, FailingCallStopsTheExport)
{
    const FailureCase& fc = GetParam();
    if (!fc.unknownMember.empty())
        server.log->unknownMembers.insert(fc.unknownMember);
    if (!fc.failingMember.empty())
        server.log->failures[fc.failingMember] = fc.failureText;

    const ReportTable table = GapTable();
    try {
        ExportReportToExcel(table, messages);
        FAIL() << "the export should have failed";
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.what(), fc.expectedText);
    }
    // Nothing may follow the failed call, so the exporter does not try to turn events back on or
    // show the workbook.
    EXPECT_EQ(server.log->lines.back(), fc.lastLine);
    EXPECT_TRUE(messages.entries.empty()) << "the export shows nothing itself";
    ASSERT_FALSE(ExcelApp.IsEmpty()) << "a failed export keeps its reference";
    // The kept reference is the application itself, not a child object, and it is what keeps the
    // weak pointer in the server alive.
    EXPECT_EQ(ExcelApp.ToObject(), server.running.lock());

    // The next export attaches to the application that is still held and replaces the reference.
    server.log->unknownMembers.clear();
    // Only the failures are cleared. The log keeps the lines of the first export, so the checks
    // below look at its end.
    server.log->failures.clear();
    ExportReportToExcel(table, messages);
    // Still 1, because activeObject returned the held application and create was not called again.
    EXPECT_EQ(server.creates, 1);
    EXPECT_TRUE(ExcelApp.IsEmpty());
    EXPECT_EQ(server.log->lines.back(), "xl.Parent() put Visible(true)");
}

// The cases fail early, midway and at the very last call, so the kept reference is checked at
// different stages.
INSTANTIATE_TEST_SUITE_P(
    Export, ExportFailureTest,
    ::testing::Values(
        FailureCase{"UnknownCollection", "workbooks", "", "",
                    "Method 'WorkBooks' not supported by automation object", "xl get WorkBooks()"},
        FailureCase{"ServerError", "", "ColumnWidth", "Unable to set the ColumnWidth property of the Range class",
                    "Unable to set the ColumnWidth property of the Range class",
                    kSheet + ".Columns(1) put ColumnWidth(8)"},
        FailureCase{"UnknownVisible", "VISIBLE", "", "",
                    "Method 'Visible' not supported by automation object", "xl.Parent() put Visible(true)"}),
    [](const auto& info) { return info.param.tag; });

// The old reference is not the server's running object, so the exporter finds nothing to attach to
// and has to call create, which throws.
TEST_F(ExportCallsTest, StartFailureLeavesReferenceUnchanged)
{
    // Uses the same log, so any call sent to the old object would show up there.
    auto previous = std::make_shared<RecordingObject>(server.log, "stale");
    ExcelApp = Variant(previous);
    server.createFailure = "Server execution failed";
    EXPECT_THROW(
        {
            try {
                ExportReportToExcel(GapTable(), messages);
            } catch (const AutomationError& e) {
                EXPECT_STREQ(e.what(), "Server execution failed");
                // Thrown again after the text is checked, because EXPECT_THROW has to see the
                // exception itself.
                throw;
            }
        },
        AutomationError);
    // ExcelApp may be replaced only after a successful start.
    EXPECT_EQ(ExcelApp.ToObject(), previous);
    EXPECT_TRUE(server.log->lines.empty());
    EXPECT_TRUE(messages.entries.empty());
}

// Without an installed server the export reports through messages and returns normally: no
// exception, no start, no calls.
TEST_F(ExportCallsTest, MissingServerShowsOnlyTheMessage)
{
    server.installed = false;
    const ReportTable table = GapTable();
    const ReportTable before = table;
    ExportReportToExcel(table, messages);
    // Exactly one entry, asserted so that reading entry 0 below is valid.
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(messages.entries[0].kind, RecordingMessages::Kind::Message);
    EXPECT_EQ(messages.entries[0].text, "Требуется установить MS Excel на компьютер");
    EXPECT_EQ(server.creates, 0);
    EXPECT_TRUE(server.log->lines.empty());
    EXPECT_TRUE(ExcelApp.IsEmpty());
    EXPECT_EQ(table, before);
}

// Records paths instead of opening anything, so the test can prove that nothing was opened.
class StubOpener : public DocumentOpener {
public:
    void Open(const std::string& path) override { paths.push_back(path); }
    std::vector<std::string> paths;
};

// ---- the server's own members -----------------------------------------------------------

TEST(ExcelServerTest, MembersAreFoundWhateverTheirCaseAndUnknownOnesNamedAsPassed)
{
    auto opener = std::make_shared<StubOpener>();
    // Calls create directly, without the registry, so this test does not touch the registration or
    // ExcelApp.
    const Variant app(MakeExcelServerClass({opener, [] { return true; }}).create());
    // Names are deliberately in the wrong case; the Name put as "NAME" below must be readable as
    // "Name".
    const Variant book = app.Get("workbooks").Call("ADD");
    const Variant sheet = book.Get("worksheets", {1});
    sheet.Put("NAME", "Лист отчета");
    EXPECT_EQ(sheet.Get("Name"), Variant("Лист отчета"));

    // The call is wrapped in a function so that it throws inside the loop's try block and not
    // while the list is built.
    struct Bad {
        std::function<void()> call;
        std::string text;
    };
    // Each entry breaks one rule: an unknown member, a put to a member that cannot be assigned, a
    // wrong argument count or type, an index out of range, a rejected value, or a variant that
    // holds no object. Indexes start at 1, so row 0 is refused, and so is sheet 2 of a one-sheet
    // book.
    const std::vector<Bad> bad = {
        {[&] { book.Call("SaveAs", {"x.xlsx"}); }, "Method 'SaveAs' not supported by automation object"},
        {[&] { sheet.Put("Cells", 1); }, "Member not found"},
        {[&] { sheet.Get("Cells", {1}); }, "Invalid number of parameters"},
        {[&] { sheet.Get("Cells", {"A", 1}); }, "Type mismatch"},
        {[&] { sheet.Get("Cells", {0, 1}); }, "Application-defined or object-defined error"},
        {[&] { book.Get("WorkSheets", {2}); }, "Invalid index"},
        {[&] { sheet.Put("Name", "a/b"); }, "Unable to set the Name property of the Worksheet class"},
        {[&] { sheet.Get("Rows", {1}).Put("HorizontalAlignment", 99); },
         "Unable to set the HorizontalAlignment property of the Range class"},
        {[&] { sheet.Get("Columns", {1}).Put("ColumnWidth", 256); },
         "Unable to set the ColumnWidth property of the Range class"},
        {[&] { Variant(5).Get("Application"); }, "Variant does not reference an automation object"},
    };
    for (const auto& b : bad) {
        try {
            b.call();
            // Not fatal, so one missing error does not keep the remaining entries from being
            // checked.
            ADD_FAILURE() << "no error, expected: " << b.text;
        } catch (const AutomationError& e) {
            EXPECT_EQ(e.what(), b.text);
        }
    }
    EXPECT_TRUE(opener->paths.empty()) << "nothing is shown before Visible";
}

} // namespace
