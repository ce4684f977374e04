// SPDX-License-Identifier: MIT
// Networks of points that keep their inputs, added to the report as the main window adds a
// calculated point: a newcomer's job and a building of many boards.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/RecordingMessages.h"
#include "report/PointDetails.h"
#include "ReportWindow.h"
#include "TestCircuit.h"

namespace zomir::test {

struct LineTexts {
    const char* Phase;
    const char* Neutral;
    const char* Material;
    const char* Kind;
    std::string Length;
    const char* Parallel = "нет";
};

struct JobPoint {
    std::string Name;
    CircuitInput Circuit;
    std::optional<DeviceInput> Device;
};

inline CircuitInput JobCircuit(const std::vector<LineTexts>& lines, const char* power = "630")
{
    CircuitInput in = DefaultInput();
    in.TransPowerText = power;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        in.FfLineText[i] = lines[i].Phase;
        in.FnLineText[i] = lines[i].Neutral;
        in.StuffLineText[i] = lines[i].Material;
        in.KindPerformLineText[i] = lines[i].Kind;
        in.LengthLineText[i] = lines[i].Length;
        in.QuanParLineText[i] = lines[i].Parallel;
    }
    return in;
}

// A 630 kVA transformer, one cable to the building's main board and three outgoing lines with
// a point at the end of each. The third line's breaker is too large for it: it does not trip.
inline std::vector<JobPoint> NewcomersJob()
{
    const LineTexts mainCable{"185", "95", kAl, kPaper, "120", "2"};
    return {
        {"ЩР-1", JobCircuit({mainCable, {"35", "16", kCu, kPvc, "45"}}), Breaker("100", "10 (\"C\")", "1.1")},
        {"ЩР-2", JobCircuit({mainCable, {"16", "16", kCu, kPvc, "80"}}), Breaker("63", "10 (\"C\")", "1.1")},
        {"ЩО", JobCircuit({mainCable, {"2.5", "2.5", kCu, kPvc, "150"}}), Breaker("25", "10 (\"C\")", "1.1")},
    };
}

// `count` points of a building: a main cable, feeders to floor boards, a line to each point;
// every seventh point's breaker is too large for its line.
inline std::vector<JobPoint> Building(int count)
{
    const LineTexts mainCable{"240", "120", kAl, kPaper, "85", "2"};
    std::vector<JobPoint> points;
    for (int i = 0; i < count; ++i) {
        const int feeder = i / 50;
        const int board = i / 10 % 5;
        const LineTexts toFeeder{"95", "50", kAl, kPvc, std::to_string(40 + 15 * feeder)};
        const LineTexts toBoard{"25", "16", kCu, kPvc, std::to_string(12 + 6 * board)};
        const LineTexts toPoint{"4", "4", kCu, kPvc, std::to_string(8 + 3 * (i % 10))};
        const char* rated = i % 7 == 6 ? "160" : "16";
        points.push_back({"Т" + std::to_string(feeder + 1) + "." + std::to_string(board + 1) + "." +
                              std::to_string(i % 10 + 1),
                          JobCircuit({mainCable, toFeeder, toBoard, toPoint}), Breaker(rated, "5", "1.1")});
    }
    return points;
}

// The record and the details that the main window would have after "Расчет" and the device's
// "Да" for this point; null when it does not calculate.
inline PointDetailsPtr CalculatedDetails(const JobPoint& point, const NumberFormat& format)
{
    auto details = std::make_shared<PointDetails>();
    details->Circuit = point.Circuit;
    details->HasDevice = point.Device.has_value();
    if (point.Device)
        details->Device = *point.Device;
    RecordingMessages messages;
    if (!RecalculatePoint(details->Circuit, details->HasDevice, details->Device, format, messages, details->Record))
        return nullptr;
    return details;
}

// Adds the points to the report as "Добавить в отчет..." does; whether every one was added.
inline bool AddPoints(ReportWindow& report, const std::vector<JobPoint>& points, const NumberFormat& format)
{
    bool all = true;
    for (const JobPoint& point : points) {
        const PointDetailsPtr details = CalculatedDetails(point, format);
        all = details && report.addPoint(point.Name, details->Record, details) && all;
    }
    return all;
}

} // namespace zomir::test
