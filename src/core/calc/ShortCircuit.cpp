// SPDX-License-Identifier: MIT
#include "calc/ShortCircuit.h"

#include <cmath>

#include "calc/ConductorTable.h"
#include "calc/TransformerTable.h"
#include "common/NumberText.h"
#include "common/PlatformError.h"

namespace zomir {

namespace {

// The per-segment messages end with the segment's number, 1 to 6.
std::string SegmentMessage(const char* text, int segment)
{
    return std::string(text) + std::to_string(segment + 1);
}

CalcOutcome Fail(MessageSink& messages, const std::string& text)
{
    messages.Message(text);
    return CalcOutcome::CalcFailed;
}

// Modulus of a resistance and a reactance; the squares are summed in extended precision so
// that they cannot overflow, and only the root is stored.
double Modulus(double r, double x)
{
    const long double lr = r;
    const long double lx = x;
    return StoreDouble(std::sqrt(lr * lr + lx * lx));
}

} // namespace

CalcOutcome Calculate(const CircuitInput& input, CalcRecord& record, MessageSink& messages)
{
    int errorPos = 0;

    // 1. Power. The caller shows the message after its own failure texts.
    record.TransPower = ParseInteger(input.TransPowerText, errorPos);
    if (errorPos != 0)
        return CalcOutcome::CalcBadPower;

    // 2. Transformer.
    record.WindKind = input.WindKindText;
    LookupTransformer(record.TransPower, record.WindKind, record, messages);
    if (record.TransError)
        return CalcOutcome::CalcFailed;

    // 3. Conductors, each segment completely before the next. A segment with both sections
    // "0" is not in use, but its material and kind still have to be known.
    for (int i = 0; i < kSegmentCount; ++i) {
        record.FfLine[i] = input.FfLineText[i];
        record.FnLine[i] = input.FnLineText[i];
        record.StuffLine[i] = input.StuffLineText[i];
        record.KindPerformLine[i] = input.KindPerformLineText[i];

        LookupConductor(record.FfLine[i], record.StuffLine[i], record.KindPerformLine[i], record, messages);
        if (record.LineError)
            return CalcOutcome::CalcFailed;
        record.R0Phase[i] = record.R0;
        record.X0Phase[i] = record.X0;

        LookupConductor(record.FnLine[i], record.StuffLine[i], record.KindPerformLine[i], record, messages);
        if (record.LineError)
            return CalcOutcome::CalcFailed;
        record.R0Neutral[i] = record.R0;
        record.X0Neutral[i] = record.X0;

        if (record.R0Phase[i] != 0 && record.R0Neutral[i] == 0)
            return Fail(messages, SegmentMessage("Выберите сечение жилы нулевого провода линии ", i));
        if (record.R0Phase[i] == 0 && record.R0Neutral[i] != 0)
            return Fail(messages, SegmentMessage("Выберите сечение жилы фазного провода линии ", i));
    }

    // 4. Lengths, of every segment whether in use or not.
    for (int i = 0; i < kSegmentCount; ++i) {
        record.LengthLine[i] = ParseReal(input.LengthLineText[i], errorPos);
        if (errorPos != 0 || !(record.LengthLine[i] >= 0))
            return Fail(messages, SegmentMessage("Неверная длина линии ", i));
    }

    // 5. Parallel conductors; "нет" means a single one. There is no upper bound.
    for (int i = 0; i < kSegmentCount; ++i) {
        if (input.QuanParLineText[i] == "нет") {
            record.QuanParLine[i] = 1;
            errorPos = 0;
        } else {
            record.QuanParLine[i] = ParseInteger(input.QuanParLineText[i], errorPos);
        }
        if (errorPos != 0 || record.QuanParLine[i] < 1)
            return Fail(messages, SegmentMessage("Неверное количество параллельных проводов линии ", i));
    }

    // 6. Contact transition plus arc resistance, 0..40 mOhm inclusive.
    record.Rother = ParseReal(input.RArcText, errorPos);
    if (errorPos != 0 || record.Rother < 0 || record.Rother > 40)
        return Fail(messages, "Неверное сопротивление электрической дуги. Введите величину в диапазоне 0..40 мОм");

    // 7. The loop.
    ComputeLoop(record);
    return CalcOutcome::CalcOk;
}

void ComputeLoop(CalcRecord& record)
{
    // Each formula runs in extended precision and every field is stored as a
    // double where it is written, so an overflow stops the run with the fields before it
    // already written. Parallel conductors divide the whole segment, phase and neutral alike.
    for (int i = 0; i < kSegmentCount; ++i)
        record.RLine[i] = StoreDouble((static_cast<long double>(record.R0Phase[i]) + record.R0Neutral[i]) *
                                      record.LengthLine[i] / record.QuanParLine[i]);
    long double sum = 0;
    for (int i = 0; i < kSegmentCount; ++i)
        sum += record.RLine[i];
    record.RLineSum = StoreDouble(sum);

    for (int i = 0; i < kSegmentCount; ++i)
        record.XLine[i] = StoreDouble((static_cast<long double>(record.X0Phase[i]) + record.X0Neutral[i]) *
                                      record.LengthLine[i] / record.QuanParLine[i]);
    sum = 0;
    for (int i = 0; i < kSegmentCount; ++i)
        sum += record.XLine[i];
    record.XLineSum = StoreDouble(sum);

    for (int i = 0; i < kSegmentCount; ++i)
        record.ZLine[i] = Modulus(record.RLine[i], record.XLine[i]);
    // The line's modulus is that of the summed resistance and reactance, not a sum of moduli.
    record.ZLineSum = Modulus(record.RLineSum, record.XLineSum);

    // The loop takes one third of the transformer's three-phase totals; Zt plays no part.
    record.Rsum = StoreDouble(static_cast<long double>(record.Rt) / 3 + record.RLineSum + record.Rother);
    record.Xsum = StoreDouble(static_cast<long double>(record.Xt) / 3 + record.XLineSum);
    record.Zsum = Modulus(record.Rsum, record.Xsum);

    // 231 V over the loop impedance in Ohm, i.e. 231000 over Zsum in mOhm; kept unrounded.
    record.Iokz = StoreDouble(CheckedDivide(231000.0L, record.Zsum));
}

} // namespace zomir
