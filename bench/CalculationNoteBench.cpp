// SPDX-License-Identifier: MIT
// Time of laying out the calculation note of the largest report an okz file holds: 1001
// points, each with its inputs, a device and the reach of its segments, in pages of
// primitives (measured with a fixed width a character, as a stand-in for the font's metrics).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "calc/ShortCircuit.h"
#include "common/RecordingMessages.h"
#include "device/ProtectiveDevice.h"
#include "note/CalculationNote.h"
#include "report/ReportPoint.h"
#include "TestCircuit.h"

using namespace zomir;

namespace {

constexpr int kPoints = 1001;

const char* const kSections[] = {"120", "95", "70", "50", "35", "25"};

// Point i has 1 + i % 6 segments in use, a breaker or a fuse, every fourth one a long last segment.
ReportTable LargestReport(const NumberFormat& format)
{
    ReportTable table;
    table.SetRowCount(kPoints);
    RecordingMessages messages;
    for (int i = 0; i < kPoints; ++i) {
        auto details = std::make_shared<PointDetails>();
        details->Circuit = test::DefaultInput();
        const int segments = 1 + i % kSegmentCount;
        for (int s = 0; s < segments; ++s) {
            details->Circuit.FfLineText[s] = kSections[s];
            details->Circuit.FnLineText[s] = kSections[std::min(s + 1, kSegmentCount - 1)];
            details->Circuit.LengthLineText[s] = s + 1 == segments && i % 4 == 3 ? "700" : "35";
        }
        Calculate(details->Circuit, details->Record, messages);
        details->HasDevice = true;
        details->Device = i % 2 ? test::Breaker("100", "10 (\"C\")", "1.1") : test::Fuse("ППН", "63", "Тср < 5 с", "1");
        CalculateTripCurrent(details->Device, details->Record, messages, format);
        ReportRow row = MakeReportRow("Т" + std::to_string(i + 1), details->Record, format);
        row.Details = details;
        table.SetRow(i, row);
    }
    return table;
}

TextMetrics FixedMetrics()
{
    TextMetrics metrics;
    metrics.Width = [](const std::string& text, bool bold) {
        const auto characters = std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
        return static_cast<double>(characters) * (bold ? 5 : 4.6);
    };
    metrics.Ascent = 8.9;
    metrics.Descent = 2.2;
    return metrics;
}

void BM_LayoutCalculationNote1001(benchmark::State& state)
{
    const NumberFormat format{",", "\xC2\xA0"};
    const ReportTable table = LargestReport(format);
    const TextMetrics metrics = FixedMetrics();
    const NoteInfo info{"Зомир", "2.1", "16.12.2026", "/home/инженер/отчет.okz"};
    std::size_t pages = 0;
    for (auto _ : state) {
        const std::vector<Picture> note = LayoutCalculationNote(table, info, format, metrics);
        pages = note.size();
        benchmark::DoNotOptimize(note.data());
    }
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_LayoutCalculationNote1001)->Unit(benchmark::kMillisecond);

} // namespace
