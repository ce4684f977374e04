// SPDX-License-Identifier: MIT
// Circuits and texts shared by the tests and benchmarks.
#pragma once
#include "calc/CalcRecord.h"

namespace zomir::test {

inline const char* const kAl = "Алюминий";
inline const char* const kCu = "Медь";
inline const char* const kPaper = "Кабель с бумажной изоляцией";
inline const char* const kPvc = "Кабель с ПВХ изоляцией";
inline const char* const kAir = "Воздушная";

// The main window's initial texts: 630 kVA "Y/Y-0", nothing on the lines, arc 40 mOhm.
inline CircuitInput DefaultInput()
{
    CircuitInput in;
    in.TransPowerText = "630";
    in.WindKindText = "Y/Y-0";
    for (int i = 0; i < kSegmentCount; ++i) {
        in.FfLineText[i] = "0";
        in.FnLineText[i] = "0";
        in.StuffLineText[i] = i == 0 ? kAl : kCu;
        in.KindPerformLineText[i] = i == 0 ? kPaper : kPvc;
        in.LengthLineText[i] = "0";
        in.QuanParLineText[i] = "нет";
    }
    in.RArcText = "40";
    return in;
}

// The protective device dialog's texts for a circuit breaker: its rated current, the multiple
// of its release (or, ticked, the release current itself) and its safety factor.
inline DeviceInput Breaker(const char* rated, const char* release, const char* factor, bool ticked = false)
{
    DeviceInput in;
    in.AVSelected = true;
    in.TokNRTicked = ticked;
    in.TokAVnomText = rated;
    in.TokNRText = release;
    in.KZAVText = factor;
    return in;
}

// The same for a fuse: its type, rating, normative time and safety factor.
inline DeviceInput Fuse(const char* type, const char* rating, const char* time, const char* factor)
{
    DeviceInput in;
    in.AVSelected = false;
    in.TypePPText = type;
    in.TokPPText = rating;
    in.TimePPText = time;
    in.KZPPText = factor;
    return in;
}

} // namespace zomir::test
