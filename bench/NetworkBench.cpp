// SPDX-License-Identifier: MIT
// Times of the network's two operations on the largest report an okz file holds: replacing a
// point's first segment with 1000 other points behind the same line, each found and
// recalculated with a breaker, and laying out the diagram of 1001 points (one transformer,
// 10 feeders, 10 boards on each, 10 points a board and one on the transformer) in A4 sheets,
// measured with a fixed width a character as a stand-in for the font's metrics.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "FixedMetrics.h"
#include "TestCircuit.h"
#include "common/RecordingMessages.h"
#include "network/NetworkDiagram.h"
#include "network/SharedLine.h"
#include "report/ReportPoint.h"

using namespace zomir;

namespace {

constexpr int kPoints = 1001;

void SetSegment(CircuitInput& in, int i, const char* phase, const char* neutral, const std::string& length)
{
    in.FfLineText[i] = phase;
    in.FnLineText[i] = neutral;
    in.LengthLineText[i] = length;
}

ReportRow Point(const std::string& name, const CircuitInput& circuit, const NumberFormat& format)
{
    auto details = std::make_shared<PointDetails>();
    details->Circuit = circuit;
    details->HasDevice = true;
    details->Device = test::Breaker("100", "5", "1.1");
    RecordingMessages messages;
    RecalculatePoint(circuit, true, details->Device, format, messages, details->Record);
    const CalcRecord& record = details->Record;
    return MakeReportRow(name, record, format, details);
}

// Point 0 on the transformer; point i > 0 on feeder (i-1)/100, board ((i-1)/10)%10.
ReportTable LargestNetwork(const NumberFormat& format)
{
    ReportTable table;
    table.SetRowCount(kPoints + 1);
    table.SetRow(0, Point("0", test::DefaultInput(), format));
    for (int i = 1; i < kPoints; ++i) {
        CircuitInput in = test::DefaultInput();
        SetSegment(in, 0, "120", "95", std::to_string(100 + (i - 1) / 100));
        SetSegment(in, 1, "35", "35", std::to_string(20 + ((i - 1) / 10) % 10));
        SetSegment(in, 2, "4", "4", std::to_string(5 + (i - 1) % 10));
        table.SetRow(i, Point(std::to_string(i), in, format));
    }
    return table;
}

// Point 0 and 1000 others share the transformer and segment 1.
ReportTable OneLine(const NumberFormat& format)
{
    ReportTable table;
    table.SetRowCount(kPoints + 1);
    for (int i = 0; i < kPoints; ++i) {
        CircuitInput in = test::DefaultInput();
        SetSegment(in, 0, "120", "95", "100");
        SetSegment(in, 1, "16", "16", std::to_string(10 + i % 50));
        table.SetRow(i, Point(std::to_string(i), in, format));
    }
    return table;
}

void BM_ReplacePointBehindSharedLine(benchmark::State& state)
{
    const NumberFormat format{",", " "};
    const ReportTable original = OneLine(format);
    const CircuitInput before = original.Row(0).Details->Circuit;
    CircuitInput after = before;
    after.LengthLineText[0] = "150";
    for (auto _ : state) {
        ReportTable table = original;
        const std::vector<int> rows = PointsBehindLine(table, 0, before, *ChangeDepth(before, after));
        const std::vector<FailedPoint> failed = ApplyUpstreamChange(table, rows, after, 1, format);
        if (rows.size() != kPoints - 1 || !failed.empty())
            state.SkipWithError("not every point followed");
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(BM_ReplacePointBehindSharedLine)->Unit(benchmark::kMillisecond);

void BM_LayoutNetworkDiagram(benchmark::State& state)
{
    const NumberFormat format{",", " "};
    const NetworkTree tree = BuildNetwork(LargestNetwork(format));
    const TextMetrics metrics = test::SansMetrics();
    std::size_t sheets = 0;
    for (auto _ : state) {
        const std::vector<Picture> pictures = LayoutNetworkDiagram(tree, {}, metrics, format);
        sheets = pictures.size();
        benchmark::DoNotOptimize(pictures.data());
    }
    state.counters["sheets"] = static_cast<double>(sheets);
}
BENCHMARK(BM_LayoutNetworkDiagram)->Unit(benchmark::kMillisecond);

void BM_BuildNetwork(benchmark::State& state)
{
    const ReportTable table = LargestNetwork(NumberFormat{});
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildNetwork(table));
}
BENCHMARK(BM_BuildNetwork)->Unit(benchmark::kMillisecond);

} // namespace
