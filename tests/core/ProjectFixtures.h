// SPDX-License-Identifier: MIT
// What the project file and point-details tests share: points made the way the main window
// makes them, from a circuit's and a device's texts.
#pragma once
#include <memory>
#include <stdexcept>
#include <string>

#include "TestCircuit.h"
#include "common/RecordingMessages.h"
#include "report/PointDetails.h"
#include "report/ReportPoint.h"

namespace zomir {
namespace {

// A circuit of three segments, Cyrillic texts in every field that has them.
inline CircuitInput FeederCircuit(const char* length = "150")
{
    CircuitInput in = test::DefaultInput();
    in.TransPowerText = "400";
    in.WindKindText = "T/Y-0";
    const auto segment = [&](int i, const char* ff, const char* fn, const char* stuff, const char* kind,
                             const char* len, const char* count) {
        in.FfLineText[i] = ff;
        in.FnLineText[i] = fn;
        in.StuffLineText[i] = stuff;
        in.KindPerformLineText[i] = kind;
        in.LengthLineText[i] = len;
        in.QuanParLineText[i] = count;
    };
    segment(0, "120", "70", test::kAl, test::kPaper, length, "2");
    segment(1, "50", "25", test::kCu, test::kPvc, "80.5", "нет");
    segment(2, "16", "16", test::kAl, test::kAir, "200", "1");
    in.RArcText = "15";
    return in;
}

// The details of a point and its row, as the main window adds it after "Расчет" and, when
// `hasDevice`, an accepted "Да".
inline ReportRow PointRow(const std::string& name, const CircuitInput& circuit, bool hasDevice,
                          const DeviceInput& device, const NumberFormat& format = {})
{
    auto details = std::make_shared<PointDetails>();
    details->Circuit = circuit;
    details->HasDevice = hasDevice;
    details->Device = device;
    RecordingMessages messages;
    if (!RecalculatePoint(circuit, hasDevice, device, format, messages, details->Record))
        throw std::logic_error("the test's point does not calculate");
    return MakeReportRow(name, details->Record, format, details);
}

} // namespace
} // namespace zomir
