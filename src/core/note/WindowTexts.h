// SPDX-License-Identifier: MIT
// The texts of a calculation as the windows word and format them, shared by the windows and
// the calculation note so that both say the same: the results window's values, the main
// window's result line, the reach window's lines and the report's column headings.
// Names use Latin R, X, Z, I with Cyrillic subscripts ("Rт", "Rф-н", "Iокз"); units are Cyrillic.
#pragma once
#include <array>
#include <string>

#include "calc/CalcRecord.h"
#include "calc/ProtectionReach.h"
#include "common/NumberText.h"
#include "report/ReportTable.h"

namespace zomir {

// What the results window shows for one calculation.
struct CalculationTexts {
    std::string St;          // "Sном=630 кВ*А"
    std::string Rt;          // "Rт=... мОм", three phases
    std::string Xt;
    std::string Zt;
    PerSegment<std::string> RLine;  // the segment's value alone, 2 decimals
    PerSegment<std::string> XLine;
    PerSegment<std::string> ZLine;
    std::string RLineSum;
    std::string XLineSum;
    std::string ZLineSum;
    std::string Rother;      // "Rпр=40 мОм"
    std::string Rsum;        // "Rф-н=... мОм"
    std::string Xsum;
    std::string Zsum;
    std::string Result;      // "Ток однофазного короткого замыкания равен 179 А"
};

// `transPowerText` is the power as the main window's field showed it.
CalculationTexts MakeCalculationTexts(const CalcRecord& record, const std::string& transPowerText,
                                      const NumberFormat& format);

// Iокз as every window shows it: rounded to a whole number, without grouping ("179").
std::string IokzText(double iokz, const NumberFormat& format);

// The main window's and results window's line: "Ток однофазного короткого замыкания равен 179 А".
std::string ResultLineText(double iokz, const NumberFormat& format);

// The reach window's lines for one segment.
struct ReachTexts {
    std::string Reach;   // "Предельная длина участка: 12,34 м", or why there is none
    std::string Margin;  // "Запас по длине: ...", or the shortage with the way out
    std::string Length;  // "Длина участка в расчете: 40 м"
    std::string Iokz;    // "Ток однофазного КЗ в расчетной точке: Iокз=179 А"
    std::string TokSR;   // "Ток срабатывания аппарата защиты: Iср=176 А"
    bool Shortage = false;  // the segment is longer than its reach: Margin in the warning colour
};

inline constexpr const char* kReachNeverTrips =
    "Аппарат защиты не срабатывает за нормативное время при любой длине участка";
inline constexpr const char* kReachNoDevice = "Аппарат защиты не задан: сначала укажите его параметры";
inline constexpr const char* kReachNoSegment = "В расчете нет ни одного участка линии";
inline constexpr const char* kNoValue = "---";

ReachTexts MakeReachTexts(const ProtectionReach& reach, const NumberFormat& format);

// The lines when nothing can be shown: `reach` says why, the others show "---".
ReachTexts NoReachTexts(const std::string& reach);

// A segment's name as the windows write it: "Линия 1" for segment 0.
std::string SegmentName(int segment);

// The report's column headings: the name, its unit (empty: none) and the hint.
struct ReportHeading {
    const char* Name;
    const char* Unit;
    const char* Hint;
};

extern const std::array<ReportHeading, kReportCols> kReportHeadings;

} // namespace zomir
