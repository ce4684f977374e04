// SPDX-License-Identifier: MIT
#include "common/AxisScale.h"

#include <algorithm>
#include <cmath>

namespace zomir {

AxisScale NiceAxis(double maxValue, int maxIntervals)
{
    if (!(maxValue > 0) || !std::isfinite(maxValue) || maxIntervals < 1)
        return {};
    // Start one decade below the raw step and walk up 1, 2, 5, 10, ... until it covers.
    const double raw = maxValue / maxIntervals;
    double decade = std::pow(10.0, std::floor(std::log10(raw)) - 1);
    static constexpr double kMultiples[] = {1, 2, 5};
    for (int guard = 0; guard < 16; ++guard, decade *= 10) {
        for (const double m : kMultiples) {
            const double step = m * decade;
            const double intervals = std::max(1.0, std::ceil(maxValue / step - 1e-9));
            if (intervals <= maxIntervals && std::isfinite(step))
                return {step, intervals * step, static_cast<int>(intervals)};
        }
    }
    return {raw, raw * maxIntervals, maxIntervals};
}

} // namespace zomir
