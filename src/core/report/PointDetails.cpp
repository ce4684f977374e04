// SPDX-License-Identifier: MIT
#include "report/PointDetails.h"

#include "calc/ShortCircuit.h"
#include "common/PlatformError.h"
#include "device/ProtectiveDevice.h"
#include "report/ReportPoint.h"

namespace zomir {

namespace {

// The checks of a recalculation talk to nobody: their messages were shown when the user ran
// the calculation.
class SilentMessages : public MessageSink {
public:
    void Message(const std::string&) override {}
    bool WarningQuestion(const std::string&) override { return false; }
    Answer YesNoCancelQuestion(const std::string&) override { return Answer::Cancel; }
    void ErrorBox(const std::string&) override {}
};

} // namespace

bool RecalculatePoint(const CircuitInput& circuit, bool hasDevice, const DeviceInput& device,
                      const NumberFormat& format, MessageSink& messages, CalcRecord& record)
{
    record = CalcRecord{};
    if (Calculate(circuit, record, messages) != CalcOutcome::CalcOk)
        return false;
    AlertDeviceDefence(record);
    return !hasDevice || CalculateTripCurrent(device, record, messages, format);
}

PointDetailsPtr DetailsForPoint(const CalcRecord& current, const CircuitInput& circuit, bool hasDevice,
                                const DeviceInput& device, const NumberFormat& format)
{
    auto details = std::make_shared<PointDetails>();
    details->Circuit = circuit;
    details->HasDevice = hasDevice;
    details->Device = device;
    SilentMessages silent;
    try {
        if (!RecalculatePoint(circuit, hasDevice, device, format, silent, details->Record))
            return nullptr;
        // The name plays no part in the comparison.
        if (MakeReportRow("", details->Record, format).Cells != MakeReportRow("", current, format).Cells ||
            details->Record.StatusDDText != current.StatusDDText)
            return nullptr;
    } catch (const FloatingPointError&) {
        return nullptr;
    }
    return details;
}

} // namespace zomir
