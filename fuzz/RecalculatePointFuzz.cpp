// SPDX-License-Identifier: MIT
// A point's recalculation on arbitrary inputs: the texts of the main window's circuit and of
// the device dialog, taken from the bytes one field after another (each up to a NUL byte; the
// first byte's bits choose the breaker or the fuse, the release current given or the multiple,
// and whether the device was confirmed). It must never crash or trip the sanitizers (a
// floating-point fault is raised as the program's error), and the same inputs always give the
// same outcome and the same record.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/PlatformError.h"
#include "common/RecordingMessages.h"
#include "report/PointDetails.h"

namespace {

class Fields {
public:
    explicit Fields(std::string_view bytes) : bytes_(bytes) {}
    std::string Next()
    {
        const std::size_t end = bytes_.find('\0');
        const std::string field(bytes_.substr(0, end));
        bytes_.remove_prefix(end == std::string_view::npos ? bytes_.size() : end + 1);
        return field;
    }

private:
    std::string_view bytes_;
};

struct Outcome {
    bool calculated = false;
    bool fault = false;
    zomir::CalcRecord record;
};

Outcome Recalculate(const zomir::CircuitInput& circuit, bool hasDevice, const zomir::DeviceInput& device)
{
    zomir::RecordingMessages messages;
    Outcome outcome;
    try {
        outcome.calculated =
            zomir::RecalculatePoint(circuit, hasDevice, device, zomir::NumberFormat{",", " "}, messages, outcome.record);
    } catch (const zomir::FloatingPointError&) {
        outcome.fault = true;
    }
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zomir;
    if (size == 0)
        return 0;
    const unsigned flags = data[0];
    Fields fields(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    CircuitInput circuit;
    circuit.TransPowerText = fields.Next();
    circuit.WindKindText = fields.Next();
    for (int i = 0; i < kSegmentCount; ++i) {
        circuit.KindPerformLineText[i] = fields.Next();
        circuit.StuffLineText[i] = fields.Next();
        circuit.LengthLineText[i] = fields.Next();
        circuit.QuanParLineText[i] = fields.Next();
        circuit.FfLineText[i] = fields.Next();
        circuit.FnLineText[i] = fields.Next();
    }
    circuit.RArcText = fields.Next();
    DeviceInput device;
    device.AVSelected = (flags & 1) != 0;
    device.TokNRTicked = (flags & 2) != 0;
    const bool hasDevice = (flags & 4) != 0;
    device.TokAVnomText = fields.Next();
    device.TokNRText = fields.Next();
    device.KZAVText = fields.Next();
    device.TypePPText = fields.Next();
    device.TokPPText = fields.Next();
    device.KZPPText = fields.Next();
    device.TimePPText = fields.Next();

    const Outcome first = Recalculate(circuit, hasDevice, device);
    const Outcome second = Recalculate(circuit, hasDevice, device);
    if (first.calculated != second.calculated || first.fault != second.fault)
        std::abort();
    if (first.calculated && !(first.record == second.record))
        std::abort();
    return 0;
}
