// SPDX-License-Identifier: MIT
// Time of one short-circuit calculation over a circuit with all six segments in use.
#include <benchmark/benchmark.h>

#include "calc/ShortCircuit.h"

using namespace zomir;

namespace {

// Builds one circuit with all six segments filled in and times Calculate on it, through a message
// sink that drops its texts and answers questions without a user. The input is built once, before
// the timed loop; one record is written again by each pass and by the call after the loop. That
// last call is not timed: it turns a result other than CalcOk into a benchmark error, so the time
// of a refused circuit cannot pass for the time of a calculation.
class SilentMessages : public MessageSink {
public:
    void Message(const std::string&) override {}
    bool WarningQuestion(const std::string&) override { return true; }
    Answer YesNoCancelQuestion(const std::string&) override { return Answer::Cancel; }
    void ErrorBox(const std::string&) override {}
};

CircuitInput SixSegments()
{
    CircuitInput in;
    in.TransPowerText = "630";
    in.WindKindText = "Y/Y-0";
    const char* const ff[6] = {"240", "150", "95", "50", "16", "2.5"};
    const char* const fn[6] = {"120", "70", "50", "25", "16", "2.5"};
    const char* const stuff[6] = {"Алюминий", "Алюминий", "Медь", "Медь", "Алюминий", "Медь"};
    const char* const kind[6] = {"Кабель с бумажной изоляцией", "Кабель с ПВХ изоляцией", "Кабель с ПВХ изоляцией",
                                 "Воздушная", "Воздушная", "Кабель с ПВХ изоляцией"};
    const char* const length[6] = {"120", "85.5", "60", "300", "45", "12.5"};
    const char* const count[6] = {"2", "нет", "нет", "1", "нет", "нет"};
    // Each array above has six entries, so kSegmentCount must not exceed six; a shorter array
    // would be filled up with null pointers.
    for (int i = 0; i < kSegmentCount; ++i) {
        in.FfLineText[i] = ff[i];
        in.FnLineText[i] = fn[i];
        in.StuffLineText[i] = stuff[i];
        in.KindPerformLineText[i] = kind[i];
        in.LengthLineText[i] = length[i];
        in.QuanParLineText[i] = count[i];
    }
    in.RArcText = "15";
    return in;
}

void BM_CalculateSixSegments(benchmark::State& state)
{
    const CircuitInput input = SixSegments();
    CalcRecord record;
    SilentMessages messages;
    for (auto _ : state) {
        const CalcOutcome outcome = Calculate(input, record, messages);
        benchmark::DoNotOptimize(outcome);
        benchmark::DoNotOptimize(record.Iokz);
    }
    if (Calculate(input, record, messages) != CalcOutcome::CalcOk)
        state.SkipWithError("the circuit did not calculate");
}
BENCHMARK(BM_CalculateSixSegments);

} // namespace
