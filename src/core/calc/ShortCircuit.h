// SPDX-License-Identifier: MIT
// The short-circuit calculation: checks a circuit's texts and computes the phase-neutral loop.
#pragma once
#include "calc/CalcRecord.h"
#include "common/MessageSink.h"

namespace zomir {

enum class CalcOutcome { CalcOk, CalcFailed, CalcBadPower };

// Runs the checks in their fixed order and, when all pass, the computation into the record.
// CalcBadPower shows no message: the caller shows "Неверная мощность трансформатора" after
// its own failure texts. Floating-point faults propagate as FloatingPointError.
CalcOutcome Calculate(const CircuitInput& input, CalcRecord& record, MessageSink& messages);

// The computation alone: from the per-metre values, lengths, parallel counts, Rother, Rt and
// Xt already in the record, the segment, line and loop impedances and Iokz. Calculate ends
// with it; the protection reach runs it on a copy of the record with one length changed.
void ComputeLoop(CalcRecord& record);

} // namespace zomir
