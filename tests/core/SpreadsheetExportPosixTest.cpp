// SPDX-License-Identifier: MIT
// The export of the report on POSIX: the spreadsheet server's workbook read back by
// independent readers (openpyxl, LibreOffice), and the desktop's hooks (xdg-mime for the
// registration decision, xdg-open for the opener).
#include <gtest/gtest.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "ExportFixtures.h"
#include "ScopedCacheHome.h"
#include "support/RussianNumbers.h"
#include "common/RecordingMessages.h"
#include "export/Automation.h"
#include "export/ExcelServer.h"
#include "export/NumberEntry.h"
#include "export/SpreadsheetExport.h"

namespace {

using namespace zomir;
namespace fs = std::filesystem;

class StubOpener : public DocumentOpener {
public:
    void Open(const std::string& path) override { paths.push_back(path); }
    std::vector<std::string> paths;
};

// ---- the spreadsheet server, read back independently ---------------------------------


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
    std::string value;   // JSON: null, a quoted text or a number
    std::string format;  // the number format code
    std::string type;    // "n" a number, "s" a text, "f" a formula
};

struct WorkbookFacts {
    std::vector<std::string> sheets;
    std::map<std::string, std::string> widths;   // column letter -> width in characters
    std::map<std::string, CellFacts> cells;      // "A1" -> facts
    std::map<std::string, std::string> ignored;  // kind of error -> cells it is not marked in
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
        else if (f[0] == "cell" && f.size() == 8)
            facts.cells[f[1]] = {f[2] == "1", f[3], f[4], f[5], f[6], f[7]};
        else if (f[0] == "ignored" && f.size() == 3)
            facts.ignored[f[1]] = f[2];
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

// The number a JSON value holds; nullopt for null or a text.
std::optional<double> JsonNumber(const std::string& json)
{
    if (json.empty() || json == "null" || json.front() == '"')
        return std::nullopt;
    // from_chars reads "." whatever the C numeric locale is, as JSON writes it.
    double value = 0;
    const auto [end, error] = std::from_chars(json.data(), json.data() + json.size(), value);
    EXPECT_TRUE(error == std::errc() && end == json.data() + json.size()) << json;
    return value;
}

// What a cell entered as this text holds as a text: the spreadsheet's text prefix, an
// apostrophe, is not part of it.
std::string StoredText(const std::string& entered) { return entered.starts_with('\'') ? entered.substr(1) : entered; }

const NumberFormat kComma{",", "\u00A0"};
const NumberFormat kPoint{".", ","};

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
    // The report's texts are written with "," and U+00A0.
    ScopedServerRegistration registration{SystemAutomationRegistry(), kExcelProgId,
                                          MakeExcelServerClass({opener, [] { return true; }, [] { return kComma; }})};
    RecordingMessages messages;
};

// The number texts of the reports below under "," and U+00A0, as the sheet holds them.
const std::map<std::string, NumberEntry> kReportNumbers = {
    {"5,61", {5.61, "#,##0.00"}},          {"10,53", {10.53, "#,##0.00"}},
    {"1\u00A0234,57", {1234.57, "#,##0.00"}}, {"0,80", {0.8, "#,##0.00"}},
    {"15", {15, "#,##0"}},                 {"1\u00A0265,18", {1265.18, "#,##0.00"}},
    {"12,34", {12.34, "#,##0.00"}},         {"1\u00A0265,24", {1265.24, "#,##0.00"}},
    {"183", {183, "#,##0"}},               {"0,00", {0, "#,##0.00"}},
    {"400", {400, "#,##0"}},               {"0,4", {0.4, "#,##0.0"}},
    {"9,99", {9.99, "#,##0.00"}},          {"2093", {2093, "0"}},
    {"12", {12, "#,##0"}},                 {"-0,50", {-0.5, "#,##0.00"}},
};

// Points named as numbers, a date, a text with the text prefix and formulas, and values
// that are formulas: the sheet makes numbers of the number texts, as the spreadsheet makes of
// what the user types, and keeps the formulas the texts they are.
ReportTable NumberedTable()
{
    ReportTable table;
    table.SetRow(0, MakeRow("12", "5,61"));
    table.SetRow(1, MakeRow("1-2", "2093"));
    table.SetRow(2, MakeRow("'3", "0,4"));
    table.SetRow(3, MakeRow("0,80", "1,234.57"));
    ReportRow formulas = MakeRow("=1+2", "=HYPERLINK(\"x\")");
    formulas.Cells[11] = "-2+3";
    table.SetRow(4, formulas);
    table.SetRow(5, MakeRow("-A1", "-0,50"));
    return table;
}

struct XlsxCase {
    std::string tag;
    ReportTable table;
    std::string typedAsText;  // the cells that went with the text prefix, not marked as numbers stored as text
    // Written while the process's C numeric locale is Russian, as under the window program
    // started in a Russian environment: the library's printf would write "3,43" and "8,71".
    bool russianNumbers = false;
};

// The process's C numeric locale Russian while the result lives, when wanted.
std::unique_ptr<test::RussianNumbers> RussianNumbersIf(bool wanted)
{
    return wanted ? std::make_unique<test::RussianNumbers>() : nullptr;
}

void PrintTo(const XlsxCase& c, std::ostream* os) { *os << c.tag; }

class XlsxContentTest : public XlsxExportTest, public ::testing::WithParamInterface<XlsxCase> {};

TEST_P(XlsxContentTest, WorkbookHoldsTheFormattedReport)
{
    const ReportTable& table = GetParam().table;
    const auto russian = RussianNumbersIf(GetParam().russianNumbers);
    if (russian && !russian->Active())
        GTEST_SKIP() << "the system has no Russian locale";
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
    std::map<std::string, std::string> ignored;
    if (!GetParam().typedAsText.empty())
        ignored["numberStoredAsText"] = GetParam().typedAsText;
    EXPECT_EQ(facts.ignored, ignored);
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
            const std::string& text = expected[row - 1][col - 1];
            const auto number = kReportNumbers.find(text);
            if (row > 2 && number != kReportNumbers.end()) {
                EXPECT_EQ(JsonNumber(cell.value), number->second.value) << name << " " << cell.value;
                EXPECT_EQ(cell.format, number->second.formatCode) << name;
                EXPECT_EQ(cell.type, "n") << name;
            } else {
                // A formula-like text, "=1+2", is the text itself, never a formula.
                EXPECT_EQ(cell.value, Json(StoredText(text))) << name;
                EXPECT_EQ(cell.format, "General") << name;
                if (!text.empty()) {
                    EXPECT_EQ(cell.type, "s") << name;
                }
            }
            EXPECT_EQ(cell.borders, "thin,thin,thin,thin") << name;
            EXPECT_EQ(cell.bold, row <= 2) << name;
            EXPECT_EQ(cell.align, row <= 2 ? "center" : "right") << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Export, XlsxContentTest,
                         ::testing::Values(XlsxCase{"EmptyReport", ReportTable{}, ""},
                                           XlsxCase{"ReportWithGap", GapTable(), ""},
                                           XlsxCase{"PointsNamedAsNumbersAndFormulas", NumberedTable(),
                                                    "A5 A7 B7 L7 A8"},
                                           XlsxCase{"ReportWithGapUnderRussianNumbers", GapTable(), "", true},
                                           XlsxCase{"PointsNamedAsNumbersUnderRussianNumbers", NumberedTable(),
                                                    "A5 A7 B7 L7 A8", true}),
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

bool OfficeAvailable() { return RunCommand("command -v soffice >/dev/null 2>&1").second == 0; }

// The workbooks converted by LibreOffice Calc as a user of the given locale ("ru-RU") runs it:
// the program in that environment (LC_ALL), in a profile of its own set to that locale (which
// leaves the user's profile alone), all in one run. The converted files, one per workbook.
std::vector<fs::path> ConvertedInOffice(const std::vector<fs::path>& books, const std::string& locale,
                                        const std::string& filter, const std::string& extension)
{
    const fs::path folder = books.front().parent_path();
    const fs::path profile = folder / ("profile-" + locale);
    const fs::path out = folder / (extension + "-" + locale);
    fs::create_directories(profile / "user");
    std::ofstream(profile / "user" / "registrymodifications.xcu")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" xmlns:xs=\"http://www.w3.org/2001/XMLSchema\""
           " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
           "<item oor:path=\"/org.openoffice.Setup/L10N\"><prop oor:name=\"ooSetupSystemLocale\" oor:op=\"fuse\">"
           "<value>" << locale << "</value></prop></item>\n</oor:items>\n";
    const std::string environment = locale == "ru-RU" ? "ru_RU.UTF-8" : "C.UTF-8";
    std::string command = "LC_ALL=" + environment + " soffice -env:UserInstallation=file://" + profile.string() +
                          " --headless --convert-to " + ShellQuote(extension + ":" + filter) + " --outdir " +
                          ShellQuote(out.string());
    for (const fs::path& book : books)
        command += " " + ShellQuote(book.string());
    const auto [log, status] = RunCommand(command + " 2>&1");
    EXPECT_EQ(status, 0) << log;
    std::vector<fs::path> converted;
    for (const fs::path& book : books) {
        converted.push_back(out / (book.stem().string() + "." + extension));
        EXPECT_TRUE(fs::is_regular_file(converted.back())) << log;
    }
    return converted;
}

// The workbooks as LibreOffice Calc shows them to a user of the given locale: comma-separated
// texts of the shown cells. One table of rows per workbook.
std::vector<std::vector<std::vector<std::string>>> ShownInOffice(const std::vector<fs::path>& books,
                                                                  const std::string& locale)
{
    // Comma-separated, double quotes, UTF-8 (76), the cells as shown.
    std::vector<std::vector<std::vector<std::string>>> shown;
    for (const fs::path& csvName : ConvertedInOffice(books, locale, "Text - txt - csv (StarCalc):44,34,76", "csv")) {
        std::ifstream csv(csvName);
        auto& rows = shown.emplace_back();
        std::string line;
        while (std::getline(csv, line))
            rows.push_back(SplitCsv(line));
    }
    return shown;
}

// Under "," and U+00A0, as LibreOffice shows it in Russian, every cell shows the grid's text.
TEST_F(XlsxExportTest, WorkbookShowsTheGridsTextsInLibreOfficeCalc)
{
    if (!OfficeAvailable())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    ReportTable table = GapTable();
    table.SetRow(3, NumberedTable().Row(0));  // named "12"
    table.SetRow(5, NumberedTable().Row(4));  // named "=1+2", with formulas for values
    ExportReportToExcel(table, messages);
    ASSERT_EQ(opener->paths.size(), 1u);
    const auto shown = ShownInOffice({opener->paths[0]}, "ru-RU");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], ExpectedSheet(table));
}

// Written while the process's C numeric locale is Russian and read by LibreOffice in a Russian
// environment: every cell shows the grid's text, and what Calc took from the file (the values,
// their formats, the column widths, saved again as .xlsx and read by openpyxl) is what was
// meant, not "5,61" read as 5 and "8,7109375" as 8.
TEST_F(XlsxExportTest, UnderRussianNumbersLibreOfficeReadsWhatWasMeant)
{
    if (!OfficeAvailable() || !ReaderAvailable())
        GTEST_SKIP() << "LibreOffice (soffice) and /usr/bin/python3 with openpyxl are needed";
    ReportTable table = GapTable();
    table.SetRow(3, NumberedTable().Row(0));
    {
        const test::RussianNumbers russian;
        if (!russian.Active())
            GTEST_SKIP() << "the system has no Russian locale";
        ExportReportToExcel(table, messages);
    }
    ASSERT_EQ(opener->paths.size(), 1u);
    const auto shown = ShownInOffice({opener->paths[0]}, "ru-RU");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], ExpectedSheet(table));

    const auto saved = ConvertedInOffice({opener->paths[0]}, "ru-RU", "Calc MS Excel 2007 XML", "xlsx");
    ASSERT_EQ(saved.size(), 1u);
    const WorkbookFacts facts = ReadBack(saved[0]);
    for (int col = 1; col <= 12; ++col) {
        const std::string letter = CellName(1, col).substr(0, 1);
        EXPECT_EQ(facts.widths.count(letter) ? facts.widths.at(letter) : "none", col < 12 ? "8" : "11") << letter;
    }
    const auto expected = ExpectedSheet(table);
    int numbers = 0;
    for (std::size_t row = 2; row < expected.size(); ++row)
        for (int col = 1; col <= 12; ++col) {
            const auto number = kReportNumbers.find(expected[row][col - 1]);
            if (number == kReportNumbers.end())
                continue;
            const std::string name = CellName(static_cast<int>(row) + 1, col);
            ASSERT_TRUE(facts.cells.count(name)) << name;
            EXPECT_EQ(JsonNumber(facts.cells.at(name).value), number->second.value) << name;
            EXPECT_EQ(facts.cells.at(name).format, number->second.formatCode) << name;
            ++numbers;
        }
    EXPECT_GT(numbers, 0) << "the table holds no number to read back";
}

// One cell's text as a grid under "," and U+00A0 holds it and as one under "." and "," does;
// the number it stands for, or nullopt where it stays a text (and then both grids hold the
// same text).
struct NumberCell {
    std::string comma;
    std::string point;
    std::optional<NumberEntry> number;
};

const std::vector<NumberCell> kNumberCells = {
    {"12,11", "12.11", NumberEntry{12.11, "#,##0.00"}},
    {"0,00", "0.00", NumberEntry{0, "#,##0.00"}},
    {"1\u00A0234,57", "1,234.57", NumberEntry{1234.57, "#,##0.00"}},
    {"123\u00A0456,80", "123,456.80", NumberEntry{123456.8, "#,##0.00"}},
    {"-5,61", "-5.61", NumberEntry{-5.61, "#,##0.00"}},
    {"1\u00A0234\u00A0567", "1,234,567", NumberEntry{1234567, "#,##0"}},
    {"183", "183", NumberEntry{183, "#,##0"}},
    {"2093", "2093", NumberEntry{2093, "0"}},
    {"1957,2", "1957.2", NumberEntry{1957.2, "0.0"}},
    {"0,0001", "0.0001", NumberEntry{0.0001, "#,##0.0000"}},
    {"1,234568E07", "1.234568E07", NumberEntry{12345680, "0.000000E-00"}},
    {"1,234568E7", "1.234568E7", NumberEntry{12345680, "0.000000E-0"}},
    {"1,5E-5", "1.5E-5", NumberEntry{1.5e-5, "0.0E-0"}},
    {"1E15", "1E15", NumberEntry{1e15, "0E-00"}},
    {"---", "---", std::nullopt},
    {"12 \u0410", "12 \u0410", std::nullopt},
    {"1,2,3", "1,2,3", std::nullopt},
    {"Тср < 0,4 с", "Тср < 0,4 с", std::nullopt},
    {"007", "007", std::nullopt},
    {"-0", "-0", std::nullopt},
    {"'12", "'12", std::nullopt},
    // Texts stay texts, whatever a spreadsheet would make of them when typed.
    {"'=1+2", "'=1+2", std::nullopt},
    {"=1+2", "=1+2", std::nullopt},
    {"-2+3", "-2+3", std::nullopt},
    // The other grid's number texts are texts here.
    {"1.5", "1,5", std::nullopt},
    {"1,234.57", "1\u00A0234,57", std::nullopt},
};

class NumberCellsTest : public XlsxExportTest {
protected:
    // The cells' texts assigned in one block each, the grid's under "," and U+00A0 to Книга1
    // and under "." and "," to Книга2: the server reads them with the separators in force at
    // each assignment.
    std::vector<fs::path> WriteBooks()
    {
        NumberFormat separators;
        const ServerClass server =
            MakeExcelServerClass({opener, [] { return true; }, [&separators] { return separators; }});
        const Variant app(server.create());
        const int n = static_cast<int>(kNumberCells.size());
        for (const bool comma : {true, false}) {
            separators = comma ? kComma : kPoint;
            VariantArray column(n, 1);
            for (int i = 0; i < n; ++i)
                column.At(i + 1, 1) = comma ? kNumberCells[i].comma : kNumberCells[i].point;
            const Variant sheet = app.Get("WorkBooks").Call("Add").Get("WorkSheets", {1});
            sheet.Get("Range", {sheet.Get("Cells", {1, 1}), sheet.Get("Cells", {n, 1})}).Put("Value", Variant(column));
        }
        app.Put("Visible", true);
        EXPECT_EQ(opener->paths.size(), 2u);
        return {opener->paths.begin(), opener->paths.end()};
    }
};

TEST_F(NumberCellsTest, NumberTextsBecomeNumbersThatShowTheSameText)
{
    const std::vector<fs::path> books = WriteBooks();
    if (!ReaderAvailable())
        GTEST_SKIP() << "/usr/bin/python3 with openpyxl is needed to read the workbook back";
    for (const bool comma : {true, false}) {
        const WorkbookFacts facts = ReadBack(books[comma ? 0 : 1]);
        std::string typedAsText;  // the cells entered with the text prefix
        for (std::size_t i = 0; i < kNumberCells.size(); ++i) {
            const NumberCell& c = kNumberCells[i];
            const std::string entered = comma ? c.comma : c.point;
            const std::string name = CellName(static_cast<int>(i) + 1, 1);
            const CellFacts& cell = facts.cells.at(name);
            if (c.number) {
                EXPECT_EQ(JsonNumber(cell.value), c.number->value) << entered << " " << cell.value;
                EXPECT_EQ(cell.format, c.number->formatCode) << entered;
                EXPECT_EQ(cell.type, "n") << entered;
            } else {
                EXPECT_EQ(cell.value, Json(StoredText(entered))) << entered;
                EXPECT_EQ(cell.format, "General") << entered;
                EXPECT_EQ(cell.type, "s") << entered;
            }
            if (entered.starts_with('\''))
                typedAsText += (typedAsText.empty() ? "" : " ") + name;
        }
        EXPECT_EQ(facts.ignored, (std::map<std::string, std::string>{{"numberStoredAsText", typedAsText}}));
    }
}

struct ShownCase {
    std::string locale;           // the reader's, as LibreOffice names it
    bool russianNumbers = false;  // the books written while the process's C numeric locale is Russian
};

class NumberCellsShownTest : public NumberCellsTest, public ::testing::WithParamInterface<ShownCase> {};

// A reader in Russian sees every cell of both workbooks as the grid under "," and U+00A0 has
// it, a reader in English as the grid under "." and ",": a number in his own separators, a
// text as it was entered.
TEST_P(NumberCellsShownTest, ShownInTheReadersSeparators)
{
    const std::string& locale = GetParam().locale;
    const auto russian = RussianNumbersIf(GetParam().russianNumbers);
    if (russian && !russian->Active())
        GTEST_SKIP() << "the system has no Russian locale";
    const std::vector<fs::path> books = WriteBooks();
    if (!OfficeAvailable())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    const auto shown = ShownInOffice(books, locale);
    ASSERT_EQ(shown.size(), 2u);
    for (const bool comma : {true, false}) {
        const auto& rows = shown[comma ? 0 : 1];
        ASSERT_EQ(rows.size(), kNumberCells.size());
        for (std::size_t i = 0; i < kNumberCells.size(); ++i) {
            const NumberCell& c = kNumberCells[i];
            const std::string expected = c.number ? (locale == "ru-RU" ? c.comma : c.point)
                                                  : StoredText(comma ? c.comma : c.point);
            EXPECT_EQ(rows[i], std::vector<std::string>{expected}) << "Книга" << (comma ? 1 : 2) << " row " << i + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Export, NumberCellsShownTest,
                         ::testing::Values(ShownCase{"ru-RU"}, ShownCase{"en-US"}, ShownCase{"ru-RU", true}),
                         [](const auto& info) {
                             return info.param.locale.substr(0, 2) + (info.param.russianNumbers ? "UnderRussianNumbers" : "");
                         });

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

} // namespace
