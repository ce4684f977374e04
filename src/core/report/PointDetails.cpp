// SPDX-License-Identifier: MIT
#include "report/PointDetails.h"

#include <string>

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
    // A question gets a refusal, so no consent is given in the user's name.
    bool WarningQuestion(const std::string&) override { return false; }
    Answer YesNoCancelQuestion(const std::string&) override { return Answer::Cancel; }
    void ErrorBox(const std::string&) override {}
};

} // namespace

bool RecalculatePoint(const CircuitInput& circuit, bool hasDevice, const DeviceInput& device,
                      const NumberFormat& format, MessageSink& messages, CalcRecord& record)
{
    // Starting from an empty record keeps an earlier device's trip current and verdict out of the
    // result.
    record = CalcRecord{};
    if (Calculate(circuit, record, messages) != CalcOutcome::CalcOk)
        return false;
    AlertDeviceDefence(record);
    // Without a device the circuit's record is already complete; with one, success depends on the
    // trip current calculation.
    return !hasDevice || CalculateTripCurrent(device, record, messages, format);
}

void ApplyShownDevice(CalcRecord& record, double tokSR, const std::string& timeSRText,
                      const std::string& statusDDText, const NumberFormat& format)
{
    record.TokSR = tokSR;
    // A `tokSR` of 0 gives "---" in the text, while the number itself is stored unchanged.
    record.TokSRText = tokSR > 0 ? "Iср=" + FormatGeneral(tokSR, format) + " А" : std::string("---");
    record.TimeSRText = timeSRText;
    record.StatusDDText = statusDDText;
}

// Tries the full inputs first, then the circuit alone with the device's part copied from
// `current`. Each attempt is kept only if its record gives the same cells and verdict as
// `current`.
PointDetailsPtr DetailsForPoint(const CalcRecord& current, const CircuitInput& circuit, bool hasDevice,
                                const DeviceInput& device, const NumberFormat& format)
{
    auto details = std::make_shared<PointDetails>();
    details->Circuit = circuit;
    details->HasDevice = hasDevice;
    details->Device = device;
    SilentMessages silent;
    // The name plays no part in the comparisons.
    const ReportRow shown = MakeReportRow("", current, format);
    const auto showsTheSame = [&](const CalcRecord& record) {
        return MakeReportRow("", record, format).Cells == shown.Cells && record.StatusDDText == current.StatusDDText;
    };
    // The row for comparison is made before this block, so a floating-point fault there reaches
    // the caller, while one inside gives null.
    try {
        // The order matters: the record is compared only once the recalculation has succeeded.
        if (RecalculatePoint(circuit, hasDevice, device, format, silent, details->Record) &&
            showsTheSame(details->Record))
            return details;
        // The device's inputs do not give the row: the circuit alone, the device as shown.
        details->HasDevice = false;
        details->Device = DeviceInput{};
        details->DeviceAsShown = true;
        // The recalculation resets the record, so nothing of the first attempt's device remains in
        // it.
        if (!RecalculatePoint(circuit, false, {}, format, silent, details->Record))
            return nullptr;
        ApplyShownDevice(details->Record, current.TokSR, current.TimeSRText, current.StatusDDText, format);
        // The verdict has just been copied and must match, so only the cells can still differ.
        if (!showsTheSame(details->Record))
            return nullptr;
    } catch (const FloatingPointError&) {
        return nullptr;
    }
    return details;
}

bool HasTripCurrent(const PointDetails& details)
{
    // A confirmed device whose trip current is 0 does not count as having one.
    return (details.HasDevice || details.DeviceAsShown) && details.Record.TokSR > 0;
}

bool FailsToTrip(const PointDetails& details)
{
    // A part kept as shown is judged by its verdict text alone, even where its trip current is 0.
    if (details.DeviceAsShown)
        return details.Record.StatusDDText == kNoTripInTimeStatus;
    // The comparison is strict: with a trip current of 200, an Iokz of 180 fails and an Iokz of
    // 200 does not. Without a trip current the answer is false.
    return HasTripCurrent(details) && details.Record.Iokz < details.Record.TokSR;
}

} // namespace zomir
