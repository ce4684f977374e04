// SPDX-License-Identifier: MIT
#include "common/AxisScale.h"

#include <algorithm>
#include <cmath>

namespace zomir {

namespace {

constexpr double kMultiples[] = {1, 2, 5};

// 10^k, exact for the decades a plot meets (pow of an integer exponent is exact up to 1e22).
// 10^k, the double nearest to it: 10^|k| is exact up to 10^22, and one division rounds
// correctly, where some C libraries' pow is a unit off (10^-3 above 0.001).
double Decade(int k)
{
    if (k < -22 || k > 22)
        return std::pow(10.0, k);
    double power = 1;
    for (int i = 0; i < (k < 0 ? -k : k); ++i)
        power *= 10;
    return k < 0 ? 1 / power : power;
}

// The decade of `value`: 10^k <= value < 10^(k+1), mended where log10 rounds across a power.
int DecadeOf(double value)
{
    int k = static_cast<int>(std::floor(std::log10(value)));
    if (Decade(k) > value)
        --k;
    else if (Decade(k + 1) <= value)
        ++k;
    return k;
}

} // namespace

AxisScale NiceAxis(double maxValue, int maxIntervals)
{
    if (!(maxValue > 0) || !std::isfinite(maxValue) || maxIntervals < 1)
        return {};
    // Start one decade below the raw step and walk up 1, 2, 5, 10, ... until it covers.
    const double raw = maxValue / maxIntervals;
    double decade = std::pow(10.0, std::floor(std::log10(raw)) - 1);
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

double PlotAxis::Fraction(double value) const
{
    if (!Logarithmic)
        return (value - Low) / (High - Low);
    if (!(value > 0))
        return 0;
    return std::log10(value / Low) / std::log10(High / Low);
}

PlotAxis LinearAxis(double maxValue, int maxIntervals)
{
    const AxisScale scale = NiceAxis(maxValue, maxIntervals);
    PlotAxis axis;
    axis.Low = 0;
    axis.High = scale.Top;
    for (int i = 0; i <= scale.Intervals; ++i)
        axis.Ticks.push_back({i == scale.Intervals ? scale.Top : i * scale.Step, true});
    return axis;
}

double OneTwoFiveBelow(double value)
{
    const int k = DecadeOf(value);
    for (auto m = std::rbegin(kMultiples); m != std::rend(kMultiples); ++m)
        if (*m * Decade(k) <= value)
            return *m * Decade(k);
    return Decade(k);
}

double OneTwoFiveAbove(double value)
{
    const int k = DecadeOf(value);
    for (const double m : kMultiples)
        if (m * Decade(k) >= value)
            return m * Decade(k);
    return Decade(k + 1);
}

PlotAxis LogAxis(double low, double high, int maxLabels)
{
    PlotAxis axis;
    axis.Logarithmic = true;
    axis.Low = OneTwoFiveBelow(low);
    axis.High = OneTwoFiveAbove(std::max(low, high));
    if (axis.High == axis.Low)
        axis.High = OneTwoFiveAbove(std::nextafter(axis.High, HUGE_VAL));
    const int first = DecadeOf(axis.Low);
    const int last = DecadeOf(axis.High);
    for (int k = first; k <= last; ++k)
        for (const double m : kMultiples) {
            const double value = m * Decade(k);
            if (value >= axis.Low && value <= axis.High)
                axis.Ticks.push_back({value, true});
        }
    maxLabels = std::max(maxLabels, 2);
    if (static_cast<int>(axis.Ticks.size()) > maxLabels) {
        // Powers of ten only, every `every`-th of them.
        const int decades = last - first + 1;
        const int every = (decades + maxLabels - 1) / maxLabels;
        for (AxisTick& tick : axis.Ticks) {
            const int k = DecadeOf(tick.Value);
            tick.Labelled = tick.Value == Decade(k) && (k - first) % every == 0;
        }
    }
    return axis;
}

void FitLogLabels(PlotAxis& axis, double length, double labelHeight)
{
    if (!axis.Logarithmic || !(axis.High > axis.Low) || !(length > 0))
        return;
    const double perDecade = length / std::log10(axis.High / axis.Low);
    if (perDecade * std::log10(2.0) >= labelHeight) {
        for (AxisTick& tick : axis.Ticks)
            tick.Labelled = true;
        return;
    }
    const int every = std::max(1, static_cast<int>(std::ceil(labelHeight / perDecade)));
    // Counted from the first power of ten on the axis.
    const int lowDecade = DecadeOf(axis.Low);
    const int firstPower = axis.Low == Decade(lowDecade) ? lowDecade : lowDecade + 1;
    for (AxisTick& tick : axis.Ticks) {
        const int k = DecadeOf(tick.Value);
        tick.Labelled = tick.Value == Decade(k) && (k - firstPower) % every == 0;
    }
}

PlotAxis ValueAxis(double low, double high, int maxIntervals)
{
    if (low > 0 && std::isfinite(high) && high > 10 * low)
        return LogAxis(low, high, maxIntervals + 1);
    return LinearAxis(high * 1.05, maxIntervals);
}

} // namespace zomir
