// SPDX-License-Identifier: MIT
#include "note/WindowTexts.h"

namespace zomir {

namespace {

// Turns the numbers of a calculation and of a segment's reach into the finished Russian lines that
// the windows and the note show. Two small helpers add units and choose the direction of rounding,
// and the caption strings are shared by MakeReachTexts and NoReachTexts, so a line begins the same
// with or without a value. Each function builds its result from its arguments alone and changes no
// shared state.
std::string Milliohms(const char* name, const std::string& value)
{
    return std::string(name) + "=" + value + " мОм";
}

// Lengths are shown rounded down, so that a shown reach is never beyond the true one.
std::string Metres(double value, const NumberFormat& format)
{
    return FormatGrouped(RoundDownForShowing(value), 2, format) + " м";
}

// How much a negative margin lacks, from the margin rounded down: never shown smaller than it is.
std::string Shortage(double margin, const NumberFormat& format)
{
    // The sign is turned after the rounding, because rounding down moves a negative number away
    // from zero: -1.234 taken down to two decimals is -1.24 and shows as 1.24, while turning the
    // sign first would give 1.23.
    return FormatGrouped(-RoundDownForShowing(margin), 2, format) + " м";
}

// These are std::string, not const char*, so that adding the plain pointer kNoValue joins texts.
const std::string kMarginCaption = "Запас по длине: ";
const std::string kLengthCaption = "Длина участка в расчете: ";
const std::string kIokzCaption = "Ток однофазного КЗ в расчетной точке: ";
const std::string kTokSRCaption = "Ток срабатывания аппарата защиты: ";

} // namespace

CalculationTexts MakeCalculationTexts(const CalcRecord& record, const std::string& transPowerText,
                                      const NumberFormat& format)
{
    CalculationTexts texts;
    // The power is passed through as text, so it keeps the spelling of the window's field.
    texts.St = "Sном=" + transPowerText + " кВ*А";
    texts.Rt = Milliohms("Rт", FormatGeneral(record.Rt, format));
    texts.Xt = Milliohms("Xт", FormatGeneral(record.Xt, format));
    texts.Zt = Milliohms("Zт", FormatGrouped(record.Zt, 2, format));
    // Segment values carry no name or unit, unlike the transformer and loop values.
    for (int i = 0; i < kSegmentCount; ++i) {
        texts.RLine[i] = FormatGrouped(record.RLine[i], 2, format);
        texts.XLine[i] = FormatGrouped(record.XLine[i], 2, format);
        texts.ZLine[i] = FormatGrouped(record.ZLine[i], 2, format);
    }
    texts.RLineSum = FormatGrouped(record.RLineSum, 2, format);
    texts.XLineSum = FormatGrouped(record.XLineSum, 2, format);
    texts.ZLineSum = FormatGrouped(record.ZLineSum, 2, format);
    texts.Rother = Milliohms("Rпр", FormatGrouped(record.Rother, 0, format));
    texts.Rsum = Milliohms("Rф-н", FormatGrouped(record.Rsum, 2, format));
    texts.Xsum = Milliohms("Xф-н", FormatGrouped(record.Xsum, 2, format));
    texts.Zsum = Milliohms("Zф-н", FormatGrouped(record.Zsum, 2, format));
    texts.Result = ResultLineText(record.Iokz, format);
    return texts;
}

std::string IokzText(double iokz, const NumberFormat& format)
{
    // Rounding comes before formatting, so 178.6 reaches FormatGeneral as 179 and no decimals are
    // left to show.
    return FormatGeneral(static_cast<double>(RoundToInt(iokz)), format);
}

std::string ResultLineText(double iokz, const NumberFormat& format)
{
    return "Ток однофазного короткого замыкания равен " + IokzText(iokz, format) + " А";
}

ReachTexts MakeReachTexts(const ProtectionReach& reach, const NumberFormat& format)
{
    ReachTexts texts;
    // The placeholder stands for every outcome without a reach; only the Reach case replaces it.
    texts.Margin = kMarginCaption + kNoValue;
    switch (reach.Outcome) {
    case ReachOutcome::Reach:
        texts.Reach = "Предельная длина участка: " + Metres(reach.Reach, format);
        // The flag follows the unrounded margin: exactly 0 still counts as enough, -0.001 is a
        // shortage.
        texts.Shortage = reach.Margin < 0;
        // A negative margin is what the segment has too much: said as such, with the way out.
        texts.Margin = texts.Shortage ? "Запаса нет: участок длиннее предельного на " + Shortage(reach.Margin, format) +
                                            ", его длина должна быть не более " + Metres(reach.Reach, format)
                                      : kMarginCaption + Metres(reach.Margin, format);
        break;
    case ReachOutcome::NeverTrips:
        texts.Reach = kReachNeverTrips;
        break;
    case ReachOutcome::NoDevice:
        texts.Reach = kReachNoDevice;
        break;
    }
    // The remaining lines are filled for every outcome, since they describe the input and not the
    // reach.
    texts.Length = kLengthCaption + FormatGeneral(reach.Length, format) + " м";
    texts.Iokz = kIokzCaption + "Iокз=" + IokzText(reach.Iokz, format) + " А";
    // A trip current of zero or less means that no device is given.
    texts.TokSR = reach.TokSR > 0 ? kTokSRCaption + "Iср=" + FormatGeneral(reach.TokSR, format) + " А"
                                  : kTokSRCaption + "не задан";
    return texts;
}

// Shortage keeps its default false, so the placeholder margin is not coloured as a warning.
ReachTexts NoReachTexts(const std::string& reach)
{
    ReachTexts texts;
    texts.Reach = reach;
    texts.Margin = kMarginCaption + kNoValue;
    texts.Length = kLengthCaption + kNoValue;
    texts.Iokz = kIokzCaption + kNoValue;
    texts.TokSR = kTokSRCaption + kNoValue;
    return texts;
}

std::string SegmentName(int segment)
{
    // Segments count from 0 inside and from 1 on screen; the index is not range-checked here.
    return "Линия " + std::to_string(segment + 1);
}

// The rows stand in column order. A row too many does not compile, but a missing one leaves null
// pointers in the last entry, so change this list together with kReportCols.
const std::array<ReportHeading, kReportCols> kReportHeadings = {{
    {"№ точки", "", "Номер точки однофазного короткого замыкания"},
    {"Rт/3", "мОм", "Активное сопротивление обмотки трансформатора однофазному короткому замыканию"},
    {"Xт/3", "мОм", "Реактивное сопротивление обмотки трансформатора однофазному короткому замыканию"},
    {"Rл", "мОм", "Активное сопротивление линии"},
    {"Xл", "мОм", "Реактивное сопротивление линии"},
    {"Rпр", "мОм", "Активное переходное сопротивление контактов + сопротивление электрической дуги"},
    {"Rф-н", "мОм", "Активное сопротивление петли \"фаза-ноль\""},
    {"Xф-н", "мОм", "Реактивное сопротивление петли \"фаза-ноль\""},
    {"| Zф-н |", "мОм", "Модуль полного сопротивления петли \"фаза-ноль\""},
    {"Iокз", "А", "Расчетный ток однофазного короткого замыкания"},
    {"Iср", "А", "Ток срабатывания аппарата защиты"},
    {"Tср", "с", "Время срабатывания аппарата защиты"},
}};

} // namespace zomir
