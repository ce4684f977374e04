// SPDX-License-Identifier: MIT
// "Nice" axis divisions for plots: steps of 1, 2 or 5 times a power of ten.
#pragma once

namespace zomir {

struct AxisScale {
    double Step = 1;  // distance between two ticks
    double Top = 1;   // the last tick, at or above the largest value
    int Intervals = 1;  // Top / Step
};

// The smallest 1-2-5 step that covers 0..maxValue with at most maxIntervals intervals
// (maxIntervals >= 1). A value that is not positive and finite gives 0..1 in one step.
AxisScale NiceAxis(double maxValue, int maxIntervals);

} // namespace zomir
