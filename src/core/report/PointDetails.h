// SPDX-License-Identifier: MIT
// How a point of the report was calculated: the circuit's fields and the device dialog's
// fields as they showed when the calculation and the device's trip current were last
// confirmed, and the calculation record they gave. A point added after a calculation keeps
// them beside its twelve cells; a point read from an okz file has none.
#pragma once
#include <memory>

#include "calc/CalcRecord.h"

namespace zomir {

struct PointDetails {
    CircuitInput Circuit;    // the fields that the last successful "Расчет" read
    bool HasDevice = false;  // a trip current was confirmed in the device dialog
    DeviceInput Device;      // the device dialog's fields of that confirmation
    CalcRecord Record;       // the record after the calculation and the verdict

    bool operator==(const PointDetails&) const = default;
};

// Shared and immutable: rows are copied and moved freely, the details with them.
using PointDetailsPtr = std::shared_ptr<const PointDetails>;

} // namespace zomir
