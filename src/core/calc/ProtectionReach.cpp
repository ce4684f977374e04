// SPDX-License-Identifier: MIT
#include "calc/ProtectionReach.h"

#include <algorithm>
#include <cmath>

#include "calc/ShortCircuit.h"
#include "common/PlatformError.h"

namespace zomir {

namespace {

constexpr long double kPhaseVoltage = 231000.0L;  // 231 V in mV, so that mV / mOhm gives A

// A long double that must stay finite on its way to the screen.
long double Checked(long double value)
{
    if (std::isnan(value))
        throw FloatingPointError(FloatFault::Invalid);
    if (std::isinf(value))
        throw FloatingPointError(FloatFault::Overflow);
    return value;
}

// The calculation does not look at the length once it has it, so a copy of the record with
// one length changed and the loop computed again is the calculation at that length.
bool TripsAt(const CalcRecord& record, int segment, double length)
{
    return IokzByCalculation(record, segment, length) >= record.TokSR;
}

// The root of (R + aL)^2 + (X + bL)^2 = Zmax^2 that is not negative, written as
// L = -C / (B + sqrt(B^2 - AC)) with A = a^2 + b^2, B = Ra + Xb, C = R^2 + X^2 - Zmax^2:
// B is never negative, so nothing cancels where the other form of the root would.
long double ReachRoot(const SegmentLoop& loop, long double maxImpedance)
{
    const long double a = loop.PerMetreR;
    const long double b = loop.PerMetreX;
    const long double r = loop.OtherR;
    const long double x = loop.OtherX;
    const long double c = Checked(r * r + x * x - maxImpedance * maxImpedance);
    if (c >= 0)
        return 0;
    const long double quadratic = Checked(a * a + b * b);
    const long double linear = Checked(r * a + x * b);
    const long double discriminant = Checked(linear * linear - quadratic * c);
    // A segment in use always has resistance; without any the current would never fall.
    return Checked(CheckedDivide(-c, linear + std::sqrt(discriminant)));
}

} // namespace

std::vector<int> SegmentsInUse(const CalcRecord& record)
{
    std::vector<int> segments;
    for (int i = 0; i < kSegmentCount; ++i)
        if (record.R0Phase[i] != 0)
            segments.push_back(i);
    return segments;
}

SegmentLoop LoopAlongSegment(const CalcRecord& record, int segment)
{
    SegmentLoop loop;
    const long double count = record.QuanParLine[segment];
    loop.PerMetreR = (static_cast<long double>(record.R0Phase[segment]) + record.R0Neutral[segment]) / count;
    loop.PerMetreX = (static_cast<long double>(record.X0Phase[segment]) + record.X0Neutral[segment]) / count;
    // The rest of the loop as the calculation sums it: a third of the transformer, the other
    // segments as stored, the contact and arc resistance whole.
    long double otherR = 0;
    long double otherX = 0;
    for (int i = 0; i < kSegmentCount; ++i) {
        if (i == segment)
            continue;
        otherR += record.RLine[i];
        otherX += record.XLine[i];
    }
    loop.OtherR = Checked(static_cast<long double>(record.Rt) / 3 + otherR + record.Rother);
    loop.OtherX = Checked(static_cast<long double>(record.Xt) / 3 + otherX);
    return loop;
}

double IokzAlong(const SegmentLoop& loop, double length)
{
    const long double r = Checked(loop.OtherR + loop.PerMetreR * length);
    const long double x = Checked(loop.OtherX + loop.PerMetreX * length);
    return StoreDouble(CheckedDivide(kPhaseVoltage, std::sqrt(r * r + x * x)));
}

double IokzByCalculation(const CalcRecord& record, int segment, double length)
{
    CalcRecord copy = record;
    copy.LengthLine[segment] = length;
    ComputeLoop(copy);
    return copy.Iokz;
}

ProtectionReach FindProtectionReach(const CalcRecord& record, int segment)
{
    ProtectionReach result;
    result.Segment = segment;
    result.Length = record.LengthLine[segment];
    result.Iokz = record.Iokz;
    result.TokSR = record.TokSR;
    result.IokzAtZero = IokzByCalculation(record, segment, 0);
    // Below 0 after a reset, 0 before any device: every current "reaches" it.
    if (!(record.TokSR > 0)) {
        result.Outcome = ReachOutcome::NoDevice;
        return result;
    }
    if (result.IokzAtZero < record.TokSR) {
        result.Outcome = ReachOutcome::NeverTrips;
        return result;
    }

    const SegmentLoop loop = LoopAlongSegment(record, segment);
    const long double maxImpedance = Checked(CheckedDivide(kPhaseVoltage, record.TokSR));
    double reach = StoreDouble(ReachRoot(loop, maxImpedance));

    // The root is exact to a few units in the last place; the calculation rounds each field
    // to a double. Where the two disagree, step down until the calculation trips as well.
    if (!TripsAt(record, segment, reach)) {
        double step = std::ldexp(reach, -52);
        double lower = reach;
        for (int i = 0; i < 64 && lower > 0; ++i, step *= 2) {
            lower = std::max(0.0, reach - step);
            if (TripsAt(record, segment, lower))
                break;
        }
        reach = lower;
    }
    // The verdict at the segment's own length decides the margin's sign.
    const bool tripsNow = record.Iokz >= record.TokSR;
    if (tripsNow && reach < result.Length)
        reach = result.Length;
    if (!tripsNow && reach >= result.Length)
        reach = std::nextafter(result.Length, 0.0);

    result.Outcome = ReachOutcome::Reach;
    result.Reach = reach;
    result.Margin = StoreDouble(static_cast<long double>(reach) - result.Length);
    return result;
}

double RoundDownForShowing(double metres)
{
    Checked(metres);
    if (metres == 0)
        return 0;
    // Seven significant digits at most, and no finer than a centimetre.
    const int digitsBeforePoint = static_cast<int>(std::floor(std::log10(std::fabs(metres)))) + 1;
    const int decimals = std::min(2, 7 - digitsBeforePoint);
    const long double scale = std::pow(10.0L, decimals);
    const long double rounded = std::floor(static_cast<long double>(metres) * scale) / scale;
    return StoreDouble(rounded);
}

double PlotSpan(const ProtectionReach& reach, const SegmentLoop& loop)
{
    double longest = reach.Length;
    if (reach.Outcome == ReachOutcome::Reach)
        longest = std::max(longest, reach.Reach);
    if (longest > 0)
        return StoreDouble(1.5L * longest);
    const long double perMetre = std::sqrt(loop.PerMetreR * loop.PerMetreR + loop.PerMetreX * loop.PerMetreX);
    const long double rest = std::sqrt(loop.OtherR * loop.OtherR + loop.OtherX * loop.OtherX);
    const long double half = CheckedDivide(rest, perMetre);
    return StoreDouble(half > 0 ? 1.5L * half : 1.0L);
}

std::vector<CurvePoint> IokzCurve(const SegmentLoop& loop, double span, int count)
{
    count = std::max(count, 2);
    std::vector<CurvePoint> points;
    points.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // The last point is the span itself, not a sum of steps.
        const double length = i == count - 1 ? span : StoreDouble(static_cast<long double>(span) * i / (count - 1));
        points.push_back({length, IokzAlong(loop, length)});
    }
    return points;
}

} // namespace zomir
