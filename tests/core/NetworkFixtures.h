// SPDX-License-Identifier: MIT
// Report points that keep their inputs, for the tests of the network and the points that
// share a line.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestCircuit.h"
#include "common/RecordingMessages.h"
#include "report/PointDetails.h"
#include "report/ReportPoint.h"
#include "report/ReportTable.h"

namespace zomir::test {

// One segment's six fields.
struct SegmentTexts {
    std::string Phase;
    std::string Neutral;
    std::string Material = kCu;
    std::string Kind = kPvc;
    std::string Length = "10";
    std::string Parallel = "нет";
};

inline void SetSegment(CircuitInput& in, int i, const SegmentTexts& s)
{
    in.FfLineText[i] = s.Phase;
    in.FnLineText[i] = s.Neutral;
    in.StuffLineText[i] = s.Material;
    in.KindPerformLineText[i] = s.Kind;
    in.LengthLineText[i] = s.Length;
    in.QuanParLineText[i] = s.Parallel;
}

// The main window's initial circuit with the given first segments in use.
inline CircuitInput CircuitWith(const std::vector<SegmentTexts>& segments, const char* power = "630",
                                const char* scheme = "Y/Y-0")
{
    CircuitInput in = DefaultInput();
    in.TransPowerText = power;
    in.WindKindText = scheme;
    for (std::size_t i = 0; i < segments.size(); ++i)
        SetSegment(in, static_cast<int>(i), segments[i]);
    return in;
}

// A point as the report keeps it after "Расчет" (and the device's "Да").
inline ReportRow PointRow(const std::string& name, const CircuitInput& circuit,
                          const std::optional<DeviceInput>& device = std::nullopt)
{
    auto details = std::make_shared<PointDetails>();
    details->Circuit = circuit;
    details->HasDevice = device.has_value();
    if (device)
        details->Device = *device;
    RecordingMessages messages;
    const bool ok = RecalculatePoint(circuit, details->HasDevice, details->Device, NumberFormat{}, messages,
                                     details->Record);
    EXPECT_TRUE(ok) << name << ": " << (messages.entries.empty() ? "" : messages.entries.front().text);
    return MakeReportRow(name, details->Record, NumberFormat{}, details);
}

inline ReportTable TableOf(std::vector<ReportRow> rows)
{
    ReportTable table;
    table.SetRowCount(std::max<int>(kReportMinRows, static_cast<int>(rows.size()) + 1));
    for (std::size_t r = 0; r < rows.size(); ++r)
        table.SetRow(static_cast<int>(r), std::move(rows[r]));
    return table;
}

} // namespace zomir::test
