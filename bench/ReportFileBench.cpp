// SPDX-License-Identifier: MIT
// Loading and saving a report of 1001 lines, beside reading and writing the same bytes with
// plain fread/fwrite. The ratio of the two is what matters: the report's own work (code page,
// splitting the cells, the safe replace of the old file) on top of the bare file access. And
// what the report pays to know whether it holds what no file has: the copy kept at each save
// and load, and the comparison before the program ends or a load replaces it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/ProjectFixtures.h"
#include "report/ProjectFile.h"
#include "report/ReportFile.h"
#include "report/ReportModel.h"

namespace {

using namespace zomir;

ReportTable BigReport()
{
    ReportTable table;
    table.SetRowCount(1001);
    for (int r = 0; r < 1001; ++r) {
        table.SetCell(0, r, "Т-" + std::to_string(r));
        for (int c = 1; c < kReportCols; ++c)
            table.SetCell(c, r, std::to_string(r * 13 + c) + ".25");
        table.SetCell(11, r, "Тср < 0,4 с");
    }
    return table;
}

std::string FileName(const char* name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

void BM_SaveReport(benchmark::State& state)
{
    const ReportTable table = BigReport();
    const std::string name = FileName("zomir-bench-save.okz");
    for (auto _ : state)
        SaveReportFile(table, name);
    std::filesystem::remove(name);
}

// The same save without the flush to the disk that the safe replace does before renaming.
void BM_SaveBytesOnly(benchmark::State& state)
{
    const ReportTable table = BigReport();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReportFileBytes(table));
}

void BM_PlainFwrite(benchmark::State& state)
{
    const std::string bytes = ReportFileBytes(BigReport());
    const std::string name = FileName("zomir-bench-fwrite.okz");
    for (auto _ : state) {
        FILE* f = std::fopen(name.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::filesystem::remove(name);
}

void BM_PlainFwriteFsync(benchmark::State& state)
{
    const std::string bytes = ReportFileBytes(BigReport());
    const std::string name = FileName("zomir-bench-fwrite-sync.okz");
    for (auto _ : state) {
        FILE* f = std::fopen(name.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fflush(f);
        ::fsync(fileno(f));
        std::fclose(f);
    }
    std::filesystem::remove(name);
}

void BM_LoadReport(benchmark::State& state)
{
    const std::string name = FileName("zomir-bench-load.okz");
    SaveReportFile(BigReport(), name);
    for (auto _ : state) {
        ReportModel model;
        ApplyReportFile(model, LoadReportFile(name));
        benchmark::DoNotOptimize(model.Table().RowCount());
    }
    std::filesystem::remove(name);
}

void BM_PlainFread(benchmark::State& state)
{
    const std::string name = FileName("zomir-bench-fread.okz");
    SaveReportFile(BigReport(), name);
    std::string buffer(1 << 20, '\0');
    for (auto _ : state) {
        FILE* f = std::fopen(name.c_str(), "rb");
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), f);
        std::fclose(f);
        benchmark::DoNotOptimize(got);
    }
    std::filesystem::remove(name);
}

// The comparison at its longest: an unchanged report, every cell equal to the one kept.
void BM_UnsavedCheck(benchmark::State& state)
{
    ReportModel model;
    model.EditTable() = BigReport();
    model.MarkWritten();
    for (auto _ : state)
        benchmark::DoNotOptimize(model.Unsaved());
}

void BM_MarkWritten(benchmark::State& state)
{
    ReportModel model;
    model.EditTable() = BigReport();
    for (auto _ : state)
        model.MarkWritten();
}

// A project of 1000 points, each with its circuit and, every other one, a breaker or a fuse,
// read from its bytes: the parse and the recalculation of every point, as a load does them.
void BM_ParseProject(benchmark::State& state)
{
    ReportTable table;
    table.SetRowCount(1000);
    for (int r = 0; r < 1000; ++r) {
        const std::string length = std::to_string(20 + r % 200);
        const CircuitInput circuit = FeederCircuit(length.c_str());
        if (r % 2 == 0)
            table.SetRow(r, PointRow("ТП-" + std::to_string(r), circuit, false, {}));
        else if (r % 4 == 1)
            table.SetRow(r, PointRow("Щит " + std::to_string(r), circuit, true, test::Breaker("16", "10 (\"C\")", "1.1")));
        else
            table.SetRow(r, PointRow("К-" + std::to_string(r), circuit, true, test::Fuse("НПН", "6.3", "Тср < 5 с", "1.05")));
    }
    const std::string bytes = ProjectFileBytes(table);
    for (auto _ : state) {
        const ProjectContent content = ParseProjectFile(bytes, NumberFormat{});
        if (content.Status != ProjectStatus::Read || content.Rows.size() != 1000u)
            state.SkipWithError("the project did not read");
        benchmark::DoNotOptimize(content.Rows.data());
    }
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}

// A foreign JSON file of state.range(0) keys in one object, about 10 bytes a key: refused as
// not a project, once the whole of it is parsed. Its time should grow with the keys, not with
// their square.
void BM_RefuseManyKeys(benchmark::State& state)
{
    std::string bytes = "{";
    for (int k = 0; k < state.range(0); ++k)
        bytes += (k > 0 ? ",\"k" : "\"k") + std::to_string(k) + "\":1";
    bytes += "}";
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseProjectFile(bytes, NumberFormat{}).Status);
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}

} // namespace

BENCHMARK(BM_RefuseManyKeys)->Arg(20000)->Arg(40000)->Arg(80000)->Arg(160000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ParseProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveReport)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveBytesOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainFwrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainFwriteFsync)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadReport)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainFread)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnsavedCheck)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MarkWritten)->Unit(benchmark::kMicrosecond);
