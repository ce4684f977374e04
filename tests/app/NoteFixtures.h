// SPDX-License-Identifier: MIT
// A report for the calculation note's tests: points calculated as the windows calculate them,
// each keeping how it was calculated, and a point read from a file, which keeps nothing.
#pragma once
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>

#include "calc/ProtectionReach.h"
#include "calc/ShortCircuit.h"
#include "common/RecordingMessages.h"
#include "device/ProtectiveDevice.h"
#include "note/WindowTexts.h"
#include "report/ReportPoint.h"
#include "report/ReportTable.h"
#include "TestCircuit.h"

namespace zomir::test {

struct NotePoint {
    const char* name;
    CircuitInput circuit;
    bool hasDevice;
    DeviceInput device;
};

inline std::vector<NotePoint> NotePoints()
{
    CircuitInput cable = DefaultInput();
    cable.FfLineText[0] = "95";
    cable.FnLineText[0] = "50";
    cable.LengthLineText[0] = "120";
    CircuitInput twoSegments = cable;
    twoSegments.FfLineText[1] = "2.5";
    twoSegments.FnLineText[1] = "2.5";
    twoSegments.LengthLineText[1] = "1250";
    twoSegments.RArcText = "15";
    return {
        {"К-1", DefaultInput(), false, {}},
        {"Щит №2", cable, true, Breaker("16", "10 (\"C\")", "1.1")},
        {"ТП-5а", twoSegments, true, Fuse("ППН", "63", "Тср < 5 с", "1.1")},
    };
}

// The points in rows 0.., each with its details; then a row as an okz file gives it.
inline ReportTable NoteTable(const NumberFormat& format)
{
    ReportTable table;
    int row = 0;
    for (const NotePoint& point : NotePoints()) {
        RecordingMessages messages;
        auto details = std::make_shared<PointDetails>();
        details->Circuit = point.circuit;
        Calculate(point.circuit, details->Record, messages);
        if (point.hasDevice) {
            details->HasDevice = true;
            details->Device = point.device;
            CalculateTripCurrent(point.device, details->Record, messages, format);
        }
        ReportRow made = MakeReportRow(point.name, details->Record, format);
        made.Details = details;
        table.SetRow(row++, made);
    }
    ReportRow read;
    read.Cells = {"Из файла", "1.60", "4.30", "0.50", "0.10", "15", "17.10", "4.40", "17.66", "13081", "660", "Тср < 5 с"};
    table.SetRow(row, read);
    return table;
}

// The texts a point's block shows as they were typed: the transformer, the used segments'
// fields and the arc's resistance, and the device's fields.
inline QStringList InputTexts(const PointDetails& details)
{
    QStringList texts;
    const CircuitInput& in = details.Circuit;
    texts << QString::fromStdString(in.TransPowerText) << QString::fromStdString(in.WindKindText)
          << QString::fromStdString(in.RArcText);
    for (const int i : SegmentsInUse(details.Record)) {
        for (const std::string* text : {&in.FfLineText[i], &in.FnLineText[i], &in.StuffLineText[i],
                                        &in.KindPerformLineText[i], &in.LengthLineText[i], &in.QuanParLineText[i]})
            texts << QString::fromStdString(*text);
    }
    if (details.HasDevice) {
        const DeviceInput& device = details.Device;
        if (device.AVSelected) {
            texts << QString::fromStdString(device.TokNRText);
        } else {
        }
    }
    return texts;
}

// The values of a point as the note's sheets write them: the transformer's resistances in its
// row, each used segment's per-metre values, R and X and the line's sums, the loop's sums with
// the values they add, the current, the device and the verdict, and where the device does not
// trip the reach of each segment that the conclusions give.
inline QStringList ValueTexts(const PointDetails& details, const NumberFormat& format)
{
    const CalcRecord& r = details.Record;
    const CalculationTexts calc = MakeCalculationTexts(r, details.Circuit.TransPowerText, format);
    auto grouped = [&](double value) { return FormatGrouped(value, 2, format); };
    std::vector<std::string> values{FormatGeneral(r.Rt, format), FormatGeneral(r.Xt, format),
                                    FormatGrouped(r.Zt, 2, format), calc.RLineSum, calc.XLineSum,
                                    "Rпр=" + FormatGeneral(r.Rother, format) + " мОм", calc.Result,
                                    "Rф-н = Rт/3 + Rл + Rпр = " + grouped(r.Rt / 3) + " + " + calc.RLineSum + " + " +
                                        FormatGeneral(r.Rother, format) + " = " + grouped(r.Rsum) + " мОм",
                                    "Xф-н = Xт/3 + Xл = " + grouped(r.Xt / 3) + " + " + calc.XLineSum + " = " +
                                        grouped(r.Xsum) + " мОм"};
    for (const int i : SegmentsInUse(r)) {
        values.push_back(FormatGeneral(r.R0Phase[i], format) + " + " + FormatGeneral(r.R0Neutral[i], format));
        values.push_back(FormatGeneral(r.X0Phase[i], format) + " + " + FormatGeneral(r.X0Neutral[i], format));
        values.push_back(calc.RLine[i]);
        values.push_back(calc.XLine[i]);
    }
    if (details.HasDevice)
        for (const std::string* text : {&r.TypeDDText, &r.ToknomText, &r.KZText, &r.TokSRText, &r.TimeSRText})
            values.push_back(*text);
    values.push_back(r.StatusDDText);
    QStringList texts;
    for (const std::string& text : values)
        texts << QString::fromStdString(text);
    // The reach of each segment, where the device does not trip.
    if (details.HasDevice && r.TokSR > 0 && r.Iokz < r.TokSR)
        for (const int i : SegmentsInUse(r)) {
            const ProtectionReach reach = FindProtectionReach(r, i);
            const ReachTexts lines = MakeReachTexts(reach, format);
            texts << QString::fromStdString(lines.Reach);
            if (reach.Outcome == ReachOutcome::Reach)
                texts << QString::fromStdString(lines.Margin);
        }
    return texts;
}

// A text of the windows as the note writes it: кВ·А, « » for straight quotes, and a "." between
// digits (a typed input) with the user's decimal separator.
inline QStringList AsNoteWrites(QStringList texts, const NumberFormat& format)
{
    static const QRegularExpression typedPoint(QStringLiteral("(?<=\\d)\\.(?=\\d)"));
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
    for (QString& text : texts) {
        text.replace(QStringLiteral("кВ*А"), QStringLiteral("кВ·А"));
        text.replace(quoted, QStringLiteral("«\\1»"));
        text.replace(typedPoint, QString::fromStdString(format.DecimalSeparator));
    }
    return texts;
}

} // namespace zomir::test
