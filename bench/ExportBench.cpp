// SPDX-License-Identifier: MIT
// Exporting a 1001-row report (the block, the automation calls and the .xlsx file, with the
// opener stubbed) beside writing the same cells and formats with libxlsxwriter directly.
// The ratio of BM_ExportReport to BM_DirectXlsxWriter is the cost of the automation layer.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <xlsxwriter.h>

#include "common/RecordingMessages.h"
#include "export/ExcelServer.h"
#include "export/SpreadsheetExport.h"

namespace {

using namespace zomir;
namespace fs = std::filesystem;

// Measures three costs on the same table of 1001 rows: building the export block, the full export
// through the registered spreadsheet server, and writing the cells straight to libxlsxwriter.
// MakeReport runs before each timed loop, so filling the table is not counted. Both file-writing
// benchmarks delete their workbook inside the loop, so creating and removing files counts on both
// sides.
constexpr int kRows = 1001;

ReportTable MakeReport()
{
    ReportTable table;
    table.SetRowCount(kRows);
    for (int i = 0; i < kRows; ++i) {
        ReportRow row;
        row.Cells = {"К-" + std::to_string(i + 1), "5,61", "10,53", "1\u00A0234,57", "0,80", "15", "1\u00A0265,18",
                     "12,34", "1\u00A0265,24", "183", "400", "0,4"};
        table.SetRow(i, std::move(row));
    }
    return table;
}

// Throws the shown workbook away at once, with its private folder in the workbook cache.
class DiscardingOpener : public DocumentOpener {
public:
    void Open(const std::string& path) override { fs::remove_all(fs::path(path).parent_path()); }
};

void BM_BuildExportBlock(benchmark::State& state)
{
    const ReportTable table = MakeReport();
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildExportBlock(table));
}
BENCHMARK(BM_BuildExportBlock)->Unit(benchmark::kMillisecond);

void BM_ExportReport(benchmark::State& state)
{
    const ReportTable table = MakeReport();
    // Must stand before the loop and outlive it, so that the export finds the class with the
    // discarding opener under kExcelProgId.
    ScopedServerRegistration registration(SystemAutomationRegistry(), kExcelProgId,
                                          MakeExcelServerClass({std::make_shared<DiscardingOpener>(), [] { return true; }}));
    RecordingMessages messages;
    // The workbooks go to a cache folder of the benchmark's own, not the user's.
    std::string cache = (fs::temp_directory_path() / "zomir-bench-cache-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so it needs the string's own writable buffer.
    if (mkdtemp(cache.data()) == nullptr) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const char* oldCache = std::getenv("XDG_CACHE_HOME");
    // Copied because the setenv below may invalidate the pointer getenv returned.
    const std::string saved = oldCache != nullptr ? oldCache : "";
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    for (auto _ : state)
        ExportReportToExcel(table, messages);
    // A variable that was unset is unset again rather than left empty, so later benchmarks in the
    // process see the environment as it was.
    if (oldCache != nullptr)
        setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
    fs::remove_all(cache);
    // Messages pile up over all iterations, so one check after the loop covers every export.
    if (!messages.entries.empty())
        state.SkipWithError("the export showed a message");
}
BENCHMARK(BM_ExportReport)->Unit(benchmark::kMillisecond);

void BM_DirectXlsxWriter(benchmark::State& state)
{
    const ReportTable table = MakeReport();
    const char* names[] = {"№ точки", "Rт/3", "Xт/3", "Rл", "Xл", "Rпр", "Rф-н", "Xф-н", "|Zф-н|", "Iокз", "Iср", "Tср"};
    const char* units[] = {"", "мОм", "мОм", "мОм", "мОм", "мОм", "мОм", "мОм", "мОм", "А", "А", "c"};
    for (auto _ : state) {
        std::string dir = (fs::temp_directory_path() / "zomir-bench-XXXXXX").string();
        if (mkdtemp(dir.data()) == nullptr) {
            state.SkipWithError("mkdtemp failed");
            break;
        }
        const std::string path = dir + "/Книга1.xlsx";
        lxw_workbook* book = workbook_new(path.c_str());
        lxw_worksheet* sheet = workbook_add_worksheet(book, "Расчет ОКЗ");
        lxw_format* heading = workbook_add_format(book);
        format_set_bold(heading);
        format_set_align(heading, LXW_ALIGN_CENTER);
        format_set_border(heading, LXW_BORDER_THIN);
        lxw_format* data = workbook_add_format(book);
        format_set_align(data, LXW_ALIGN_RIGHT);
        format_set_border(data, LXW_BORDER_THIN);
        worksheet_set_column(sheet, 0, 10, 8, nullptr);
        worksheet_set_column(sheet, 11, 11, 11, nullptr);
        // Names go to row 0 and units to row 1, which is why the data starts at i + 2: the last
        // point, i = 1000, lands in zero-based row 1002.
        for (lxw_col_t c = 0; c < 12; ++c) {
            worksheet_write_string(sheet, 0, c, names[c], heading);
            worksheet_write_string(sheet, 1, c, units[c], heading);
        }
        for (int i = 0; i < kRows; ++i)
            for (int c = 0; c < 12; ++c)
                worksheet_write_string(sheet, static_cast<lxw_row_t>(i + 2), static_cast<lxw_col_t>(c),
                                       table.Cell(c, i).c_str(), data);
        // libxlsxwriter assembles the file and frees the book and its formats here, so this has to
        // come before the folder is removed, and no handle may be used after it.
        if (workbook_close(book) != LXW_NO_ERROR)
            state.SkipWithError("workbook_close failed");
        fs::remove_all(dir);
    }
}
BENCHMARK(BM_DirectXlsxWriter)->Unit(benchmark::kMillisecond);

} // namespace
