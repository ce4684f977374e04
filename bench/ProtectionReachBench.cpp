// SPDX-License-Identifier: MIT
// Time of the protection reach of one segment (the root and its check against the
// calculation), and of the plot's curve.
#include <benchmark/benchmark.h>

#include "calc/ProtectionReach.h"
#include "calc/ShortCircuit.h"
#include "device/ProtectiveDevice.h"

using namespace zomir;

namespace {

class SilentMessages : public MessageSink {
public:
    void Message(const std::string&) override {}
    bool WarningQuestion(const std::string&) override { return true; }
    void ErrorBox(const std::string&) override {}
};

// Three segments in use and a breaker of 16 A "C" (176 A); the last segment is varied.
CalcRecord Calculated()
{
    CircuitInput in;
    in.TransPowerText = "630";
    in.WindKindText = "Y/Y-0";
    for (int i = 0; i < kSegmentCount; ++i) {
        in.FfLineText[i] = "0";
        in.FnLineText[i] = "0";
        in.StuffLineText[i] = i == 0 ? "Алюминий" : "Медь";
        in.KindPerformLineText[i] = i == 0 ? "Кабель с бумажной изоляцией" : "Кабель с ПВХ изоляцией";
        in.LengthLineText[i] = "0";
        in.QuanParLineText[i] = "нет";
    }
    in.RArcText = "40";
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
    SilentMessages messages;
    Calculate(in, record, messages);
    DeviceInput device;
    device.TokAVnomText = "16";
    device.TokNRText = "10 (\"C\")";
    device.KZAVText = "1.1";
    CalculateTripCurrent(device, record, messages, NumberFormat{});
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
