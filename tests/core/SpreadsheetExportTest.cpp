// SPDX-License-Identifier: MIT
// The export of the report: the sequence of automation calls against a recording server,
// failures, the spreadsheet server's workbook read back by an independent reader, and the
// desktop hooks (registration decision, opener).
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
#include <sys/stat.h>
#include <unistd.h>

#include "ScopedCacheHome.h"
#include "common/RecordingMessages.h"
#include "export/Automation.h"
#include "export/ExcelServer.h"
#include "export/SpreadsheetExport.h"

namespace {

using namespace zomir;
namespace fs = std::filesystem;

// ---- a recording server -------------------------------------------------------------

struct CallLog {
    std::vector<std::string> lines;
    std::optional<VariantArray> block;           // the last array written to Value
    std::set<std::string> unknownMembers;        // members the server does not know
    std::map<std::string, std::string> failures; // member -> error text it raises
};

class RecordingObject : public Dispatch {
public:
    RecordingObject(std::shared_ptr<CallLog> log, std::string label) : log_(std::move(log)), label_(std::move(label)) {}

    const std::string& Label() const { return label_; }

    Variant Invoke(std::string_view member, InvokeKind kind, std::span<const Variant> args) override
    {
        const char* verb = kind == InvokeKind::Get ? " get " : kind == InvokeKind::Put ? " put " : " call ";
        const std::string call = std::string(member) + "(" + Describe(args) + ")";
        log_->lines.push_back(label_ + verb + call);
        for (const auto& unknown : log_->unknownMembers)
            if (SameMemberName(unknown, member))
                ThrowUnknownMember(member);
        if (auto it = log_->failures.find(std::string(member)); it != log_->failures.end())
            throw AutomationError(it->second);
        if (kind == InvokeKind::Put) {
            if (member == "Value" && args.back().GetType() == Variant::Type::Array)
                log_->block = args.back().ToArray();
            return {};
        }
        return Variant(std::make_shared<RecordingObject>(log_, label_ + "." + call));
    }

    static std::string Describe(std::span<const Variant> args)
    {
        std::string out;
        for (const auto& arg : args) {
            if (!out.empty())
                out += ", ";
            switch (arg.GetType()) {
            case Variant::Type::Empty: out += "empty"; break;
            case Variant::Type::Bool: out += arg.ToBool() ? "true" : "false"; break;
            case Variant::Type::Int: out += std::to_string(arg.ToInt()); break;
            case Variant::Type::Text: out += "\"" + arg.ToText() + "\""; break;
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
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    bool installed = true;
    std::optional<std::string> createFailure;
    int creates = 0;
    std::weak_ptr<Dispatch> running;

    ServerClass Class()
    {
        ServerClass c;
        c.installed = [this] { return installed; };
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

ReportRow MakeRow(std::string name, std::string rt)
{
    ReportRow row;
    row.Cells = {name, rt, "10,53", "1\u00A0234,57", "0,80", "15", "1\u00A0265,18", "12,34", "1\u00A0265,24",
                 "183", "---", "---"};
    return row;
}

// Rows 0 to 2 filled, row 3 empty, row 4 filled: three rows are exported.
ReportTable GapTable()
{
    ReportTable table;
    table.SetRow(0, MakeRow("К-1", "5,61"));
    table.SetRow(1, MakeRow("К-2", "1,234.57"));
    ReportRow third = MakeRow("ТП-3 ф.2", "0,00");
    third.Cells[10] = "400";
    third.Cells[11] = "0,4";
    table.SetRow(2, third);
    table.SetRow(4, MakeRow("К-5", "9,99"));
    return table;
}

const std::vector<std::string> kNames = {"№ точки", "Rт/3", "Xт/3", "Rл", "Xл", "Rпр",
                                         "Rф-н", "Xф-н", "|Zф-н|", "Iокз", "Iср", "Tср"};
// "А" is Cyrillic (U+0410), the time unit a Latin "c".
const std::vector<std::string> kUnits = {"", "мОм", "мОм", "мОм", "мОм", "мОм",
                                         "мОм", "мОм", "мОм", "\u0410", "\u0410", "c"};

class ExportCallsTest : public ::testing::Test {
protected:
    void SetUp() override { ExcelApp = Variant(); }
    void TearDown() override { ExcelApp = Variant(); }

    RecordingServer server;
    ScopedServerRegistration registration{SystemAutomationRegistry(), "Excel.Application", server.Class()};
    RecordingMessages messages;
};

const std::string kBook = "xl.WorkBooks().Add()";
const std::string kSheet = kBook + ".WorkSheets(1)";

TEST_F(ExportCallsTest, EmptyReportWritesHeadingsOnly)
{
    const ReportTable table;
    ExportReportToExcel(table, messages);

    const std::string cell1 = kSheet + ".Cells(1, 1)";
    const std::string cell2 = kSheet + ".Cells(2, 12)";
    const std::string range = kSheet + ".Range(" + cell1 + ", " + cell2 + ")";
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
    for (int column = 1; column <= 12; ++column) {
        const std::string col = "Columns(" + std::to_string(column) + ")";
        expected.push_back(kBook + " get WorkSheets(1)");
        expected.push_back(kSheet + " get " + col);
        expected.push_back(kSheet + "." + col + " put ColumnWidth(" + (column < 12 ? "8" : "11") + ")");
    }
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
    EXPECT_EQ(server.log->lines, expected);

    ASSERT_TRUE(server.log->block.has_value());
    const VariantArray& block = *server.log->block;
    ASSERT_EQ(block.Rows(), 2);
    ASSERT_EQ(block.Cols(), 12);
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(block.At(1, k + 1), Variant(kNames[k])) << "column " << k + 1;
        EXPECT_EQ(block.At(2, k + 1), Variant(kUnits[k])) << "column " << k + 1;
    }
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_TRUE(ExcelApp.IsEmpty());
    EXPECT_EQ(server.creates, 1);
    EXPECT_TRUE(server.running.expired()) << "the program must let the application go";
}

TEST_F(ExportCallsTest, ReportWithGapExportsLeadingFilledRows)
{
    const ReportTable table = GapTable();
    const ReportTable before = table;
    ExportReportToExcel(table, messages);

    ASSERT_TRUE(server.log->block.has_value());
    const VariantArray& block = *server.log->block;
    ASSERT_EQ(block.Rows(), 5);
    ASSERT_EQ(block.Cols(), 12);
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ(block.At(3 + i, k + 1), Variant(table.Cell(k, i))) << "row " << i << " column " << k;

    const auto& lines = server.log->lines;
    auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(has(kSheet + " get Cells(5, 12)"));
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

struct FailureCase {
    std::string tag;
    std::string unknownMember;  // as the server spells it; the lookup ignores case
    std::string failingMember;
    std::string failureText;
    std::string expectedText;
    std::string lastLine;       // the call that failed
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.tag; }

class ExportFailureTest : public ExportCallsTest, public ::testing::WithParamInterface<FailureCase> {};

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
    EXPECT_EQ(server.log->lines.back(), fc.lastLine);
    EXPECT_TRUE(messages.entries.empty()) << "the export shows nothing itself";
    ASSERT_FALSE(ExcelApp.IsEmpty()) << "a failed export keeps its reference";
    EXPECT_EQ(ExcelApp.ToObject(), server.running.lock());

    // The next export attaches to the application that is still held and replaces the reference.
    server.log->unknownMembers.clear();
    server.log->failures.clear();
    ExportReportToExcel(table, messages);
    EXPECT_EQ(server.creates, 1);
    EXPECT_TRUE(ExcelApp.IsEmpty());
    EXPECT_EQ(server.log->lines.back(), "xl.Parent() put Visible(true)");
}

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

TEST_F(ExportCallsTest, StartFailureLeavesReferenceUnchanged)
{
    auto previous = std::make_shared<RecordingObject>(server.log, "stale");
    ExcelApp = Variant(previous);
    server.createFailure = "Server execution failed";
    EXPECT_THROW(
        {
            try {
                ExportReportToExcel(GapTable(), messages);
            } catch (const AutomationError& e) {
                EXPECT_STREQ(e.what(), "Server execution failed");
                throw;
            }
        },
        AutomationError);
    EXPECT_EQ(ExcelApp.ToObject(), previous);
    EXPECT_TRUE(server.log->lines.empty());
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(ExportCallsTest, MissingServerShowsOnlyTheMessage)
{
    server.installed = false;
    const ReportTable table = GapTable();
    const ReportTable before = table;
    ExportReportToExcel(table, messages);
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(messages.entries[0].kind, RecordingMessages::Kind::Message);
    EXPECT_EQ(messages.entries[0].text, "Требуется установить MS Excel на компьютер");
    EXPECT_EQ(server.creates, 0);
    EXPECT_TRUE(server.log->lines.empty());
    EXPECT_TRUE(ExcelApp.IsEmpty());
    EXPECT_EQ(table, before);
}

// ---- the spreadsheet server, read back independently ---------------------------------

class StubOpener : public DocumentOpener {
public:
    void Open(const std::string& path) override { paths.push_back(path); }
    std::vector<std::string> paths;
};

// Runs a command through popen and returns its output and exit status.
std::pair<std::string, int> RunCommand(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {"", -1};
    char buffer[4096];
    std::size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    return {output, pclose(pipe)};
}

std::string ShellQuote(const std::string& text)
{
    std::string out = "'";
    for (char ch : text)
        out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return out + "'";
}

const char* kPython = "/usr/bin/python3";

bool ReaderAvailable()
{
    return access(kPython, X_OK) == 0 &&
           RunCommand(std::string(kPython) + " -c 'import openpyxl' >/dev/null 2>&1").second == 0;
}

struct CellFacts {
    bool bold = false;
    std::string align;
    std::string borders;
    std::string value;  // JSON: null or a quoted text
};

struct WorkbookFacts {
    std::vector<std::string> sheets;
    std::map<std::string, std::string> widths;  // column letter -> width in characters
    std::map<std::string, CellFacts> cells;     // "A1" -> facts
};

std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

WorkbookFacts ReadBack(const std::string& path)
{
    const std::string script = std::string(ZOMIR_TEST_DATA) + "/../export/read_xlsx.py";
    const auto [output, status] = RunCommand(std::string(kPython) + " " + ShellQuote(script) + " " + ShellQuote(path));
    EXPECT_EQ(status, 0) << output;
    WorkbookFacts facts;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        const auto f = SplitTabs(line);
        if (f[0] == "sheet" && f.size() == 2)
            facts.sheets.push_back(f[1]);
        else if (f[0] == "width" && f.size() == 4)
            facts.widths[f[1]] = f[2];
        else if (f[0] == "cell" && f.size() == 6)
            facts.cells[f[1]] = {f[2] == "1", f[3], f[4], f[5]};
        else
            ADD_FAILURE() << "unexpected reader line: " << line;
    }
    return facts;
}

std::string Json(const std::string& text)
{
    if (text.empty())
        return "null";  // writing an empty text leaves the cell empty
    std::string out = "\"";
    for (char ch : text) {
        if (ch == '"' || ch == '\\')
            out += '\\';
        out += ch;
    }
    return out + "\"";
}

std::string CellName(int row, int col) { return std::string(1, static_cast<char>('A' + col - 1)) + std::to_string(row); }

// The block the sheet must hold: headings, then the leading filled rows of the table.
std::vector<std::vector<std::string>> ExpectedSheet(const ReportTable& table)
{
    std::vector<std::vector<std::string>> rows = {kNames, kUnits};
    for (int i = 0; i < table.FilledRowCount(); ++i)
        rows.emplace_back(table.Row(i).Cells.begin(), table.Row(i).Cells.end());
    return rows;
}

class XlsxExportTest : public ::testing::Test {
protected:
    void SetUp() override { ExcelApp = Variant(); }
    void TearDown() override { ExcelApp = Variant(); }

    ScopedCacheHome cache;
    std::shared_ptr<StubOpener> opener = std::make_shared<StubOpener>();
    ScopedServerRegistration registration{SystemAutomationRegistry(), kExcelProgId,
                                          MakeExcelServerClass({opener, [] { return true; }})};
    RecordingMessages messages;
};

struct XlsxCase {
    std::string tag;
    ReportTable table;
};

void PrintTo(const XlsxCase& c, std::ostream* os) { *os << c.tag; }

class XlsxContentTest : public XlsxExportTest, public ::testing::WithParamInterface<XlsxCase> {};

TEST_P(XlsxContentTest, WorkbookHoldsTheFormattedReport)
{
    const ReportTable& table = GetParam().table;
    ExportReportToExcel(table, messages);
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_TRUE(ExcelApp.IsEmpty());
    ASSERT_EQ(opener->paths.size(), 1u);
    const fs::path path = opener->paths[0];
    EXPECT_EQ(path.filename(), "Книга1.xlsx");
    EXPECT_EQ(path.parent_path().parent_path(), cache.Workbooks());
    struct stat st {};
    ASSERT_EQ(stat(path.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the workbook's folder must be private";

    if (!ReaderAvailable())
        GTEST_SKIP() << "/usr/bin/python3 with openpyxl is needed to read the workbook back";
    const WorkbookFacts facts = ReadBack(path);
    EXPECT_EQ(facts.sheets, std::vector<std::string>{"Расчет ОКЗ"});
    std::map<std::string, std::string> widths;
    for (int col = 1; col <= 12; ++col)
        widths[CellName(1, col).substr(0, 1)] = col < 12 ? "8" : "11";
    EXPECT_EQ(facts.widths, widths);

    const auto expected = ExpectedSheet(table);
    const int lastRow = static_cast<int>(expected.size());
    for (int row = 1; row <= lastRow + 1; ++row) {
        for (int col = 1; col <= 13; ++col) {
            const std::string name = CellName(row, col);
            const auto it = facts.cells.find(name);
            ASSERT_NE(it, facts.cells.end()) << name;
            const CellFacts& cell = it->second;
            if (row > lastRow || col > 12) {
                EXPECT_EQ(cell.borders, "-,-,-,-") << name;
                EXPECT_EQ(cell.value, "null") << name;
                continue;
            }
            EXPECT_EQ(cell.value, Json(expected[row - 1][col - 1])) << name;
            EXPECT_EQ(cell.borders, "thin,thin,thin,thin") << name;
            EXPECT_EQ(cell.bold, row <= 2) << name;
            EXPECT_EQ(cell.align, row <= 2 ? "center" : "right") << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Export, XlsxContentTest,
                         ::testing::Values(XlsxCase{"EmptyReport", ReportTable{}}, XlsxCase{"ReportWithGap", GapTable()}),
                         [](const auto& info) { return info.param.tag; });

TEST_F(XlsxExportTest, EachExportMakesItsOwnWorkbook)
{
    ExportReportToExcel(GapTable(), messages);
    ExportReportToExcel(ReportTable{}, messages);
    ASSERT_EQ(opener->paths.size(), 2u);
    EXPECT_NE(opener->paths[0], opener->paths[1]);
    EXPECT_TRUE(fs::is_regular_file(opener->paths[0]));
    EXPECT_TRUE(fs::is_regular_file(opener->paths[1]));
}

// Splits one line of comma-separated values with double-quoted fields.
std::vector<std::string> SplitCsv(const std::string& line)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        if (quoted) {
            if (ch == '"' && i + 1 < line.size() && line[i + 1] == '"')
                fields.back() += '"', ++i;
            else if (ch == '"')
                quoted = false;
            else
                fields.back() += ch;
        } else if (ch == '"') {
            quoted = true;
        } else if (ch == ',') {
            fields.emplace_back();
        } else if (ch != '\r') {
            fields.back() += ch;
        }
    }
    return fields;
}

TEST_F(XlsxExportTest, WorkbookOpensInLibreOfficeCalc)
{
    if (RunCommand("command -v soffice >/dev/null 2>&1").second != 0)
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    const ReportTable table = GapTable();
    ExportReportToExcel(table, messages);
    ASSERT_EQ(opener->paths.size(), 1u);
    const fs::path book = opener->paths[0];
    const fs::path out = book.parent_path() / "csv";
    const fs::path profile = book.parent_path() / "profile";
    // Comma-separated, double quotes, UTF-8 (76); a profile of its own keeps the user's alone.
    const std::string command = "soffice -env:UserInstallation=file://" + profile.string() +
                                " --headless --convert-to " + ShellQuote("csv:Text - txt - csv (StarCalc):44,34,76") +
                                " --outdir " + ShellQuote(out.string()) + " " + ShellQuote(book.string()) + " 2>&1";
    const auto [log, status] = RunCommand(command);
    ASSERT_EQ(status, 0) << log;
    std::ifstream csv(out / (book.stem().string() + ".csv"));
    ASSERT_TRUE(csv) << log;
    const auto expected = ExpectedSheet(table);
    std::string line;
    std::size_t row = 0;
    while (std::getline(csv, line)) {
        ASSERT_LT(row, expected.size()) << "extra line: " << line;
        EXPECT_EQ(SplitCsv(line), expected[row]) << "row " << row + 1;
        ++row;
    }
    EXPECT_EQ(row, expected.size());
}

// ---- the desktop hooks ------------------------------------------------------------------

// A folder of fake desktop programs put alone on PATH for one test.
class FakeDesktop {
public:
    FakeDesktop()
    {
        std::string pattern = (fs::temp_directory_path() / "zomir-desktop-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
        setenv("PATH", dir_.c_str(), 1);
    }
    ~FakeDesktop()
    {
        setenv("PATH", oldPath_.c_str(), 1);
        fs::remove_all(dir_);
    }

    void AddProgram(const std::string& name, const std::string& body) const
    {
        const fs::path file = dir_ / name;
        std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(file, fs::perms::owner_all);
    }
    const fs::path& Dir() const { return dir_; }

private:
    fs::path dir_;
    std::string oldPath_;
};

struct DesktopCase {
    std::string tag;
    bool hasOpener;
    std::string xdgMime;  // body of the fake xdg-mime; empty: no xdg-mime at all
    bool expected;
};

void PrintTo(const DesktopCase& c, std::ostream* os) { *os << c.tag; }

class DesktopRegistrationTest : public ::testing::TestWithParam<DesktopCase> {};

TEST_P(DesktopRegistrationTest, NeedsAnOpenerAndAHandlerForXlsx)
{
    const DesktopCase& dc = GetParam();
    FakeDesktop desktop;
    if (dc.hasOpener)
        desktop.AddProgram("xdg-open", "exit 0");
    if (!dc.xdgMime.empty())
        desktop.AddProgram("xdg-mime", dc.xdgMime);
    EXPECT_EQ(DesktopHandlesXlsx(), dc.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Export, DesktopRegistrationTest,
    ::testing::Values(
        DesktopCase{"HandlerFound", true,
                    "[ \"$1 $2 $3\" = \"query default " + std::string(kXlsxMimeType) + "\" ] && echo calc.desktop", true},
        DesktopCase{"NoHandler", true, "exit 0", false},
        DesktopCase{"BlankAnswer", true, "echo '  '", false},
        DesktopCase{"QueryFails", true, "echo calc.desktop; exit 3", false},
        DesktopCase{"NoXdgMime", true, "", false},
        DesktopCase{"NoOpener", false, "echo calc.desktop", false}),
    [](const auto& info) { return info.param.tag; });

TEST(DesktopOpenerTest, PassesThePathAsOneArgumentWithoutAShell)
{
    FakeDesktop desktop;
    const fs::path record = desktop.Dir() / "opened";
    desktop.AddProgram("xdg-open", "printf '%s|' \"$#\" \"$@\" > " + ShellQuote(record.string() + ".tmp") + " && /bin/mv " +
                                       ShellQuote(record.string() + ".tmp") + " " + ShellQuote(record.string()));
    // Through a shell this name would run two commands that leave a file "hacked".
    const std::string hacked = (desktop.Dir() / "hacked").string();
    const std::string path =
        (desktop.Dir() / ("Книга 1; /usr/bin/touch " + hacked + " $(/usr/bin/touch " + hacked + ") 'x'.xlsx")).string();
    DesktopOpener opener;
    opener.Open(path);  // returns once the opener has ended
    std::ifstream in(record);
    std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(recorded, "1|" + path + "|");
    EXPECT_FALSE(fs::exists(hacked));
}

struct OpenerCase {
    std::string tag;
    std::optional<std::string> script;  // the fake xdg-open's body; nullopt: none on PATH
    std::chrono::milliseconds wait;
    std::string error;  // empty: the file counts as handed over
};

void PrintTo(const OpenerCase& c, std::ostream* os) { *os << c.tag; }

class OpenerOutcomeTest : public ::testing::TestWithParam<OpenerCase> {};

TEST_P(OpenerOutcomeTest, FailureSaysWhy)
{
    const OpenerCase& c = GetParam();
    FakeDesktop desktop;
    if (c.script)
        desktop.AddProgram("xdg-open", *c.script);
    DesktopOpener opener(c.wait);
    std::string error;
    try {
        opener.Open((desktop.Dir() / "Книга1.xlsx").string());
    } catch (const AutomationError& e) {
        error = e.what();
    }
    EXPECT_EQ(error, c.error);
}

const std::string kCannotOpen = "Cannot open the workbook: xdg-open ";

INSTANTIATE_TEST_SUITE_P(
    Export, OpenerOutcomeTest,
    ::testing::Values(
        OpenerCase{"Handed", "exit 0", kOpenerWait, ""},
        OpenerCase{"NoOpener", std::nullopt, kOpenerWait,
                   kCannotOpen + "cannot be started (No such file or directory)"},
        OpenerCase{"ActionFailed", "exit 4", kOpenerWait, kCannotOpen + "ended with exit code 4 (the action failed)"},
        OpenerCase{"NoTool", "exit 3", kOpenerWait,
                   kCannotOpen + "ended with exit code 3 (a required tool could not be found)"},
        OpenerCase{"OtherCode", "exit 7", kOpenerWait, kCannotOpen + "ended with exit code 7"},
        OpenerCase{"Killed", "kill -KILL $$", kOpenerWait, kCannotOpen + "was ended by signal 9 (Killed)"},
        // Still running after the wait: the program it started is taken to show the file,
        // and what it does later is no longer the export's.
        OpenerCase{"StillRunning", "exec >/dev/null 2>&1; /bin/sleep 2; exit 4", std::chrono::milliseconds(100), ""}),
    [](const auto& info) { return info.param.tag; });

// The spreadsheet program cannot start: the export ends with the reason (the window's guard
// shows it in the error box), the report stays as it was, and the reference is kept as after
// any failed call.
TEST(DesktopOpenerTest, FailingOpenerEndsTheExportWithTheReason)
{
    ExcelApp = Variant();
    ScopedCacheHome cache;
    FakeDesktop desktop;
    desktop.AddProgram("xdg-open", "exit 4");
    ScopedServerRegistration registration{SystemAutomationRegistry(), kExcelProgId,
                                          MakeExcelServerClass({std::make_shared<DesktopOpener>(), [] { return true; }})};
    RecordingMessages messages;
    const ReportTable table = GapTable();
    const ReportTable before = table;
    std::string error;
    try {
        ExportReportToExcel(table, messages);
    } catch (const AutomationError& e) {
        error = e.what();
    }
    EXPECT_EQ(error, kCannotOpen + "ended with exit code 4 (the action failed)");
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(table, before);
    EXPECT_FALSE(ExcelApp.IsEmpty());
    ExcelApp = Variant();
}

// ---- the server's own members -----------------------------------------------------------

TEST(ExcelServerTest, MembersAreFoundWhateverTheirCaseAndUnknownOnesNamedAsPassed)
{
    auto opener = std::make_shared<StubOpener>();
    const Variant app(MakeExcelServerClass({opener, [] { return true; }}).create());
    const Variant book = app.Get("workbooks").Call("ADD");
    const Variant sheet = book.Get("worksheets", {1});
    sheet.Put("NAME", "Лист отчета");
    EXPECT_EQ(sheet.Get("Name"), Variant("Лист отчета"));

    struct Bad {
        std::function<void()> call;
        std::string text;
    };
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
            ADD_FAILURE() << "no error, expected: " << b.text;
        } catch (const AutomationError& e) {
            EXPECT_EQ(e.what(), b.text);
        }
    }
    EXPECT_TRUE(opener->paths.empty()) << "nothing is shown before Visible";
}

} // namespace
