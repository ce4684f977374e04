// SPDX-License-Identifier: MIT
// Time of laying out the calculation note of the largest report an okz file holds: 1001
// points, each with its inputs, a device and the reach of its segments, in pages of
// primitives (measured with a fixed width a character, as a stand-in for the font's metrics);
// and of writing those pages as a PDF file in Liberation Serif, measured in its advances.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "calc/ShortCircuit.h"
#include "common/RecordingMessages.h"
#include "device/ProtectiveDevice.h"
#include "FixedMetrics.h"
#include "note/CalculationNote.h"
#include "plot/PdfDocument.h"
#include "system/System.h"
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

void BM_LayoutCalculationNote1001(benchmark::State& state)
{
    const NumberFormat format{",", "\xC2\xA0"};
    const ReportTable table = LargestReport(format);
    // About as wide and as high as Liberation Serif at 10 points.
    const TextMetrics metrics = test::FixedMetrics(4.6, 5, 8.9, 2.2);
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

std::shared_ptr<const TrueTypeFont> FontFile(const std::string& name)
{
    std::string bytes;
    if (sys::ReadWholeFile("/usr/share/fonts/truetype/liberation/" + name, bytes) != 0)
        return nullptr;
    std::optional<TrueTypeFont> font = TrueTypeFont::ReadFile(bytes);
    return font ? std::make_shared<const TrueTypeFont>(std::move(*font)) : nullptr;
}

void BM_WritePdfNote1001(benchmark::State& state)
{
    const auto regular = FontFile("LiberationSerif-Regular.ttf");
    const auto bold = FontFile("LiberationSerif-Bold.ttf");
    if (!regular || !bold) {
        state.SkipWithError("Liberation Serif is not installed");
        return;
    }
    auto fonts = std::make_shared<TextFonts>();
    fonts->Regular = FontChain({{regular, {}}});
    fonts->Bold = FontChain({{bold, {}}});
    const NumberFormat format{",", "\xC2\xA0"};
    const NoteInfo info{"Зомир", "2.1", "16.12.2026", "/home/инженер/отчет.okz"};
    const std::vector<Picture> note = LayoutCalculationNote(LargestReport(format), info, format, MeasureWith(fonts, kNoteFontSize));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string pdf = WritePdf(note, *fonts, {"Расчетная записка", "Зомир 2.1", ""});
        bytes = pdf.size();
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["pages"] = static_cast<double>(note.size());
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WritePdfNote1001)->Unit(benchmark::kMillisecond);

} // namespace
