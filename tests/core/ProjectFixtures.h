// SPDX-License-Identifier: MIT
// What the project file and point-details tests share: points made the way the main window
// makes them, from a circuit's and a device's texts.
#pragma once
#include <memory>
#include <stdexcept>
#include <string>

#include "TestCircuit.h"
#include "calc/ShortCircuit.h"
#include "common/RecordingMessages.h"
#include "device/ProtectiveDevice.h"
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

// One short copper cable from the transformer: a current that trips a 63 A breaker at once.
inline CircuitInput ShortFeeder()
{
    CircuitInput in = test::DefaultInput();
    in.FfLineText[0] = "95";
    in.FnLineText[0] = "50";
    in.StuffLineText[0] = test::kCu;
    in.KindPerformLineText[0] = test::kPvc;
    in.LengthLineText[0] = "30";
    in.QuanParLineText[0] = "1";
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

// A point added the way a new user got one: a 63 A breaker accepted, then a fuse whose rating
// the table lacks ("Неизвестный номинальный ток..."), then "Расчет" of `circuit`. The verdict
// takes the fuse's time class with the breaker's trip current, which no device's inputs give.
inline ReportRow AsShownRow(const std::string& name, const CircuitInput& circuit, const NumberFormat& format = {})
{
    CalcRecord record;
    RecordingMessages messages;
    const DeviceInput breaker = test::Breaker("63", "10 (\"C\")", "1.1");
    if (!CalculateTripCurrent(breaker, record, messages, format) ||
        CalculateTripCurrent(test::Fuse("ППН", "7", "Тср < 5 с", "1.1"), record, messages, format) ||
        Calculate(circuit, record, messages) != CalcOutcome::CalcOk)
        throw std::logic_error("the test's point does not go as planned");
    AlertDeviceDefence(record);
    PointDetailsPtr details = DetailsForPoint(record, circuit, true, breaker, format);
    if (!details || !details->DeviceAsShown)
        throw std::logic_error("the test's point keeps its device's inputs");
    return MakeReportRow(name, record, format, std::move(details));
}

} // namespace
} // namespace zomir
