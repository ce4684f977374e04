// SPDX-License-Identifier: MIT
// How a point of the report was calculated: the circuit's fields and the device dialog's
// fields as they showed when the calculation and the device's trip current were last
// confirmed, and the calculation record they give. A point added after a calculation keeps
// them beside its twelve cells; a point read from an okz file has none.
#pragma once
#include <memory>
#include <string>

#include "calc/CalcRecord.h"
#include "common/MessageSink.h"
#include "common/NumberText.h"

namespace zomir {

struct PointDetails {
    CircuitInput Circuit;    // the fields that the last successful "Расчет" read
    bool HasDevice = false;  // a trip current was confirmed in the device dialog
    DeviceInput Device;      // the device dialog's fields of that confirmation
    // The device's part of the row does not follow from any device dialog's fields: a "Да"
    // that failed had already changed part of the device before the calculation. The point
    // then keeps its trip current, time and verdict as the program showed them (in Record:
    // TokSR, TimeSRText, StatusDDText), and HasDevice and Device stay empty.
    bool DeviceAsShown = false;
    CalcRecord Record;       // the record after the calculation and the verdict

    bool operator==(const PointDetails&) const = default;
};

// Whether the point's record holds a trip current to judge it by: a confirmed device's, or
// the device part kept as the row showed it.
bool HasTripCurrent(const PointDetails& details);
// Whether the point's device does not trip in time: its Iокз below its trip current; for a
// device part kept as shown, the verdict it was shown with (its numbers need not say so).
bool FailsToTrip(const PointDetails& details);

// Shared and immutable: rows are copied and moved freely, the details with them.
using PointDetailsPtr = std::shared_ptr<const PointDetails>;

// The record that a point's inputs give on a record of its own, the way the main window gets
// it: Calculate, then the verdict, then, when the device was confirmed, the trip current (which
// ends with the verdict again). False when the circuit or the device does not calculate; the
// checks' messages go to `messages`. Floating-point faults propagate.
bool RecalculatePoint(const CircuitInput& circuit, bool hasDevice, const DeviceInput& device,
                      const NumberFormat& format, MessageSink& messages, CalcRecord& record);

// Gives a record of the circuit alone (no device) the device's part as a row showed it: the
// trip current `tokSR` (the row's "---" for 0 or below), the time text and the verdict. The
// verdict is taken as it was, not run again: a refused fuse type changes the trip current
// without a new verdict.
void ApplyShownDevice(CalcRecord& record, double tokSR, const std::string& timeSRText,
                      const std::string& statusDDText, const NumberFormat& format);

// The details of a point about to be added after a successful calculation of `circuit`: the
// circuit, always. The device's inputs go with it when they recalculate to a record that shows
// what `current` (the program's record, which the row's cells come from) shows: the same twelve
// cells and the same verdict. The program's record also carries what earlier device
// confirmations left behind (a failed "Да" may already have changed the device's kind, a fuse
// type refused leaves no trip current); for a row that no device's inputs give again, the
// details keep the device's part as `current` shows it (DeviceAsShown). Null only when the
// circuit itself does not calculate to `current`'s cells; never a message.
PointDetailsPtr DetailsForPoint(const CalcRecord& current, const CircuitInput& circuit, bool hasDevice,
                                const DeviceInput& device, const NumberFormat& format);

} // namespace zomir
