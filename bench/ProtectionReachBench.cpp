// SPDX-License-Identifier: MIT
// Time of the protection reach of one segment (the root and its check against the
// calculation), and of the plot's curve.
#include <benchmark/benchmark.h>

#include "calc/ProtectionReach.h"
#include "calc/ShortCircuit.h"
#include "common/RecordingMessages.h"
#include "device/ProtectiveDevice.h"
#include "TestCircuit.h"

using namespace zomir;

namespace {

// Three segments in use and a breaker of 16 A "C" (176 A); the last segment is varied.
CalcRecord Calculated()
{
    CircuitInput in = test::DefaultInput();
    in.FfLineText[0] = "120";
    in.FnLineText[0] = "70";
    in.LengthLineText[0] = "150";
    in.FfLineText[1] = "50";
    in.FnLineText[1] = "25";
    in.LengthLineText[1] = "80.5";
    in.FfLineText[2] = "2.5";
    in.FnLineText[2] = "2.5";
    in.LengthLineText[2] = "12.5";
    CalcRecord record;
    RecordingMessages messages;
    Calculate(in, record, messages);
    CalculateTripCurrent(test::Breaker("16", "10 (\"C\")", "1.1"), record, messages, NumberFormat{});
    return record;
}

void BM_FindProtectionReach(benchmark::State& state)
{
    const CalcRecord record = Calculated();
    for (auto _ : state)
        benchmark::DoNotOptimize(FindProtectionReach(record, 2));
}
BENCHMARK(BM_FindProtectionReach);

void BM_IokzCurve401(benchmark::State& state)
{
    const CalcRecord record = Calculated();
    const SegmentLoop loop = LoopAlongSegment(record, 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(IokzCurve(loop, 1000, 401));
}
BENCHMARK(BM_IokzCurve401);

} // namespace
