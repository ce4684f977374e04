// SPDX-License-Identifier: MIT
// The protective device: trip current of a circuit breaker or a fuse, and the verdict.
#pragma once
#include <cstdint>
#include <span>

#include "calc/CalcRecord.h"
#include "common/MessageSink.h"
#include "common/NumberText.h"

namespace zomir {

// One rated current of a fuse type and the link's currents for the two time classes, A.
struct FuseRow {
    int32_t Rating_A;
    double Current5s_A;   // "Тср < 5 с"
    double Current04s_A;  // "Тср < 0,4 с"
};

// The fuse tables by FuseType - 1 (ППН, ПН2, НПН), keys ascending.
extern const std::span<const FuseRow> FuseTable[3];

// Fuse-link currents by type (1..3), time class (1..2) and the integer rated current;
// returns false when the table has no entry.
bool LookupFuse(int32_t fuseType, int32_t fuseTime, int64_t rating, double& current);

// Validates the dialog's texts, fills the device values and texts and, on success, runs
// the verdict. On failure exactly one message has been shown.
bool CalculateTripCurrent(const DeviceInput& input, CalcRecord& record, MessageSink& messages,
                          const NumberFormat& format);

// The verdict: does Iokz reach TokSR. Sets StatusDDText and, where defined, TimeSRText.
void AlertDeviceDefence(CalcRecord& record);
// The verdict AlertDeviceDefence writes where the device does not trip in time.
inline constexpr const char* kNoTripInTimeStatus = "Несрабатывание за нормативное время";

// Leaves the trip current undefined and the five device texts "---".
void ResetDeviceDefence(CalcRecord& record);

} // namespace zomir
