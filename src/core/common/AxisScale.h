// SPDX-License-Identifier: MIT
// Axes for plots: "nice" linear divisions (steps of 1, 2 or 5 times a power of ten) and
// logarithmic ones with ticks at 1, 2 and 5 in every decade.
#pragma once
#include <vector>

namespace zomir {

struct AxisScale {
    double Step = 1;  // distance between two ticks
    double Top = 1;   // the last tick, at or above the largest value
    int Intervals = 1;  // Top / Step
};

// The smallest 1-2-5 step that covers 0..maxValue with at most maxIntervals intervals
// (maxIntervals >= 1). A value that is not positive and finite gives 0..1 in one step.
AxisScale NiceAxis(double maxValue, int maxIntervals);

struct AxisTick {
    double Value = 0;
    bool Labelled = true;  // a tick without a label still draws its grid line
};

// One axis of a plot: its range, its ticks from Low to High and where a value falls on it.
struct PlotAxis {
    bool Logarithmic = false;
    double Low = 0;
    double High = 1;
    std::vector<AxisTick> Ticks;

    // 0 at Low, 1 at High; on a logarithmic axis a value that is not positive gives 0.
    double Fraction(double value) const;
};

// 0..NiceAxis(maxValue, maxIntervals).Top with a labelled tick at every step.
PlotAxis LinearAxis(double maxValue, int maxIntervals);

// From the greatest 1-2-5 value at or below `low` to the least at or above `high` (0 < low
// <= high, both finite), ticks at every 1, 2 and 5 between. When there would be more than
// maxLabels labels, only the powers of ten carry one (every second, third … power when even
// they are too many).
PlotAxis LogAxis(double low, double high, int maxLabels);

// Which ticks of a logarithmic axis `length` pixels long carry a label `labelHeight` high:
// every 1-2-5 tick where labels fit between 1 and 2 (the closest pair), else the powers of ten,
// every second, third … of them where even those would touch.
void FitLogLabels(PlotAxis& axis, double length, double labelHeight);

// The 1-2-5 values nearest to `value` (positive, finite) from below and from above.
double OneTwoFiveBelow(double value);
double OneTwoFiveAbove(double value);

// The axis for values from `low` to `high`: logarithmic when they span more than a decade
// (high > 10 low, low > 0), else linear from 0 with at most maxIntervals steps, its top a
// little above `high` so that a mark there keeps some room.
PlotAxis ValueAxis(double low, double high, int maxIntervals);

} // namespace zomir
