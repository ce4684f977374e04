// SPDX-License-Identifier: MIT
// The program-wide calculation record: the last calculation, the transformer and conductor
// lookups and the protective device. One instance lives for the whole run and is never saved.
// Segment arrays are indexed 0..5 for the segments ("lines") 1..6.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace zomir {

inline constexpr int kSegmentCount = 6;

template <typename T>
using PerSegment = std::array<T, kSegmentCount>;

// Snapshot of the main window's circuit fields, exactly as they show.
struct CircuitInput {
    std::string TransPowerText;
    std::string WindKindText;
    PerSegment<std::string> FfLineText;
    PerSegment<std::string> FnLineText;
    PerSegment<std::string> StuffLineText;
    PerSegment<std::string> KindPerformLineText;
    PerSegment<std::string> LengthLineText;
    PerSegment<std::string> QuanParLineText;
    std::string RArcText;

    bool operator==(const CircuitInput&) const = default;
};

// The texts of the protective device dialog, as the user left them.
struct DeviceInput {
    bool AVSelected = true;    // circuit breaker; otherwise a fuse
    bool TokNRTicked = false;  // the release current is given instead of the multiple
    std::string TokAVnomText;
    std::string TokNRText;
    std::string KZAVText;
    std::string TypePPText;
    std::string TokPPText;
    std::string KZPPText;
    std::string TimePPText;

    bool operator==(const DeviceInput&) const = default;
};

struct CalcRecord {
    // Calculation (written by Calculate).
    int32_t TransPower = 0;
    std::string WindKind;
    PerSegment<std::string> StuffLine;
    PerSegment<std::string> KindPerformLine;
    PerSegment<std::string> FfLine;
    PerSegment<std::string> FnLine;
    PerSegment<double> R0Phase{};
    PerSegment<double> X0Phase{};
    PerSegment<double> R0Neutral{};
    PerSegment<double> X0Neutral{};
    double Rother = 0;
    PerSegment<double> RLine{};
    PerSegment<double> XLine{};
    PerSegment<double> ZLine{};
    double RLineSum = 0;
    double XLineSum = 0;
    double ZLineSum = 0;
    double Rsum = 0;
    double Xsum = 0;
    double Zsum = 0;
    double Iokz = 0;
    PerSegment<int32_t> QuanParLine{};
    PerSegment<double> LengthLine{};

    // Transformer (written by LookupTransformer): three-phase totals, mOhm.
    double Rt = 0;
    double Xt = 0;
    double Zt = 0;
    bool TransError = false;

    // Conductor lookup (written by LookupConductor): per metre, mOhm/m.
    double R0 = 0;
    double X0 = 0;
    bool LineError = false;

    // Protective device.
    int32_t DeviceKind = 0;  // 0 none yet, 1 circuit breaker, 2 fuse
    double TokSR = 0;        // trip current, A; > 0 defined
    int32_t FuseType = 0;    // 0 none, 1 ППН, 2 ПН2, 3 НПН
    int32_t FuseTime = 0;    // 0 none, 1 "Тср < 5 с", 2 "Тср < 0,4 с"
    double TokAVnom = 0;
    double KNR = 0;
    double TokNR = 0;
    double KZAV = 0;
    double TokPP = 0;
    double KZPP = 0;

    std::string TypeDDText = "---";
    std::string ToknomText = "---";
    std::string KZText = "---";
    std::string TokSRText = "---";
    std::string TimeSRText = "---";
    std::string StatusDDText;  // empty until the first verdict or reset

    bool operator==(const CalcRecord&) const = default;
};

} // namespace zomir
