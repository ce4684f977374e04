// SPDX-License-Identifier: MIT
// The protection reach against the calculation itself: the calculation run at the reach gives
// the trip current, just below it the device still trips, just above it no longer does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "calc/ProtectionReach.h"
#include "calc/ShortCircuit.h"
#include "common/AxisScale.h"
#include "common/PlatformError.h"
#include "common/RecordingMessages.h"
#include "device/ProtectiveDevice.h"
#include "TestCircuit.h"

using namespace zomir;
using namespace zomir::test;

namespace {

// Circuits given as input texts go through the whole short-circuit calculation, and the resulting
// Iokz is compared with the device's trip current TokSR; the reach is the segment length at which
// the two meet. A CalcRecord carries the state between steps: Calculated fills it, SetDevice adds
// the trip current, and the reach and loop functions then read it, so this order must hold. Trial
// lengths are fed back in as text, which checks the reach against the full calculation instead of
// against its own formula. The later tests cover the plotted span and curve, rounding for display
// and the steps of an axis.
struct Segment {
    int index;
    const char* ff;
    const char* fn;
    const char* stuff;
    const char* kind;
    const char* length;
    const char* count;
};

// Starts from DefaultInput and overwrites the transformer texts and the listed segments. A segment
// goes where its index says, not where it stands in the list, so gaps are allowed: indices 0, 1
// and 3 leave segment 2 as DefaultInput has it. An index must fit the input's text arrays.
CircuitInput Circuit(const char* power, const char* wind, const char* arc, const std::vector<Segment>& segments)
{
    CircuitInput in = DefaultInput();
    in.TransPowerText = power;
    in.WindKindText = wind;
    in.RArcText = arc;
    for (const Segment& s : segments) {
        in.FfLineText[s.index] = s.ff;
        in.FnLineText[s.index] = s.fn;
        in.StuffLineText[s.index] = s.stuff;
        in.KindPerformLineText[s.index] = s.kind;
        in.LengthLineText[s.index] = s.length;
        in.QuanParLineText[s.index] = s.count;
    }
    return in;
}

// A failed calculation is recorded with ADD_FAILURE because GoogleTest's fatal assertions need a
// void function; the caller goes on with whatever the record holds. An outcome that left no
// message is reported as a bad power.
CalcRecord Calculated(const CircuitInput& in)
{
    CalcRecord record;
    RecordingMessages messages;
    if (Calculate(in, record, messages) != CalcOutcome::CalcOk)
        ADD_FAILURE() << "the circuit does not calculate: "
                      << (messages.entries.empty() ? std::string("bad power") : messages.entries.front().text);
    return record;
}

// Call it after Calculated, on the same record: each calculation here starts a fresh record, which
// carries no trip current from an earlier one.
void SetDevice(CalcRecord& record, const DeviceInput& device)
{
    RecordingMessages messages;
    if (!CalculateTripCurrent(device, record, messages, NumberFormat{}))
        ADD_FAILURE() << "the device is not accepted";
}

// Iokz of the whole calculation, from the texts, with one segment's length text replaced.
double CalculateWithLength(CircuitInput in, int segment, double length)
{
    // Seventeen significant digits identify a double exactly, so a length of reach * (1 + 1e-9)
    // does not collapse onto the reach when it passes through text.
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", length);
    in.LengthLineText[segment] = text;
    return Calculated(in).Iokz;
}

struct ReachCase {
    const char* name;
    CircuitInput circuit;
    // Index of the segment whose length is varied while the others stay fixed; it must be one of
    // the circuit's own entries.
    int segment;
    DeviceInput device;
    bool tripsNow;  // the verdict at the segment's own length, so that both signs of the margin are seen
};

std::ostream& operator<<(std::ostream& out, const ReachCase& c) { return out << c.name; }

// Breaker trip currents are rating times multiple times factor: 16 * 10 * 1.1 = 176 A in the first
// case, 2 * 3 * 1 = 6 A in the last. MiddleSegmentFailingPoint needs 25 * 10 * 1.1 = 275 A and
// does not get it at 250 m, so its margin is negative. The varied segment is first, in the middle
// or last, and one case starts from a length of 0.
const ReachCase kReachCases[] = {
    {"CableBreakerC16", Circuit("630", "Y/Y-0", "40", {{0, "120", "70", kAl, kPaper, "150", "нет"}}), 0,
     Breaker("16", "10 (\"C\")", "1.1"), true},
    {"SmallTransformerBreakerB25", Circuit("100", "Y/Y-0", "15", {{0, "35", "16", kAl, kPaper, "80", "нет"}}), 0,
     Breaker("25", "5 (\"B\")", "1.25"), true},
    {"OverheadLineFuse", Circuit("250", "T/Y-0", "25", {{0, "50", "50", kAl, kAir, "400", "нет"}}), 0,
     Fuse("ППН", "63", "Тср < 5 с", "1.1"), true},
    {"ParallelCablesLargeBreaker",
     Circuit("1000", "T/Y-0", "0", {{0, "240", "120", kCu, kPaper, "60", "3"}}), 0, Breaker("400", "10 (\"C\")", "1.1"), true},
    {"LastOfThreeSegments",
     Circuit("400", "T/Y-0", "20",
             {{0, "120", "70", kAl, kPaper, "150", "2"}, {1, "50", "25", kCu, kPvc, "80.5", "нет"},
              {3, "2.5", "2.5", kCu, kPvc, "12.5", "нет"}}),
     3, Breaker("16", "5 (\"B\")", "1.1"), true},
    {"MiddleSegmentFailingPoint",
     Circuit("160", "Y/Y-0", "40",
             {{0, "95", "50", kAl, kPaper, "300", "нет"}, {1, "16", "16", kCu, kPvc, "250", "нет"},
              {2, "4", "4", kCu, kPvc, "40", "нет"}}),
     1, Breaker("25", "10 (\"C\")", "1.1"), false},
    {"ShortSegmentFarFromTransformer",
     Circuit("630", "Y/Y-0", "40",
             {{0, "185", "95", kAl, kPaper, "500", "нет"}, {4, "1.5", "1.5", kCu, kPvc, "0", "нет"}}),
     4, Fuse("НПН", "6.3", "Тср < 0,4 с", "1.0"), true},
    {"LowTripCurrent", Circuit("2500", "T/Y-0", "5", {{5, "6", "6", kCu, kPvc, "25", "нет"}}), 5,
     Breaker("2", "3 (\"A\")", "1"), true},
};

class ReachAgreement : public testing::TestWithParam<ReachCase> {};

// The record is calculated once at the segment's own length to find the reach, then the circuit is
// recalculated from its texts at and around that reach.
TEST_P(ReachAgreement, CalculationTripsUpToTheReachAndNotBeyond)
{
    const ReachCase& c = GetParam();
    CalcRecord record = Calculated(c.circuit);
    SetDevice(record, c.device);
    ASSERT_GT(record.TokSR, 0);
    EXPECT_EQ(record.Iokz >= record.TokSR, c.tripsNow);

    const ProtectionReach reach = FindProtectionReach(record, c.segment);
    ASSERT_EQ(reach.Outcome, ReachOutcome::Reach);
    ASSERT_GT(reach.Reach, 0);
    // Length and Iokz are compared exactly because the result should hand on the record's values,
    // not recompute them.
    EXPECT_EQ(reach.Length, record.LengthLine[c.segment]);
    EXPECT_EQ(reach.Iokz, record.Iokz);
    EXPECT_EQ(reach.Margin, reach.Reach - reach.Length);
    // The margin's sign is the verdict at the segment's own length.
    EXPECT_EQ(reach.Margin >= 0, record.Iokz >= record.TokSR);

    const double atReach = CalculateWithLength(c.circuit, c.segment, reach.Reach);
    EXPECT_NEAR(atReach, record.TokSR, record.TokSR * 1e-9);
    // Near is not enough: a reach rounded up by one bit could already fail to trip, so the current
    // at the reach must lie on the tripping side.
    EXPECT_GE(atReach, record.TokSR);
    // These two lines bracket the reach within one part in 10^9, about half a micrometre for a
    // reach of 500 m.
    EXPECT_GE(CalculateWithLength(c.circuit, c.segment, reach.Reach * (1 - 1e-9)), record.TokSR);
    EXPECT_LT(CalculateWithLength(c.circuit, c.segment, reach.Reach * (1 + 1e-9)), record.TokSR);
}

// The closed formula may differ from the calculation by rounding, hence the relative 1e-12, while
// IokzByCalculation must match the text route bit for bit. Lengths run from 0 to 100 km, so both
// the fixed part of the loop and the segment itself get to dominate.
TEST_P(ReachAgreement, FormulaFollowsTheCalculationAlongTheSegment)
{
    const ReachCase& c = GetParam();
    const CalcRecord record = Calculated(c.circuit);
    const SegmentLoop loop = LoopAlongSegment(record, c.segment);
    for (const double length : {0.0, 0.5, 7.25, 100.0, 1234.5, 1e5}) {
        const double expected = CalculateWithLength(c.circuit, c.segment, length);
        EXPECT_NEAR(IokzAlong(loop, length), expected, expected * 1e-12) << "length " << length;
        EXPECT_EQ(IokzByCalculation(record, c.segment, length), expected) << "length " << length;
    }
}

INSTANTIATE_TEST_SUITE_P(Circuits, ReachAgreement, testing::ValuesIn(kReachCases),
                         [](const testing::TestParamInfo<ReachCase>& info) { return info.param.name; });

// Segment 1 is left out on purpose, so that code which assumes adjacent segments shows up; the
// tests below vary segment 2, whose own length is 30 m.
CircuitInput TwoSegments()
{
    return Circuit("630", "Y/Y-0", "40",
                   {{0, "120", "70", kAl, kPaper, "150", "нет"}, {2, "16", "16", kCu, kPvc, "30", "нет"}});
}

TEST(SegmentsInUse, OnlySegmentsWithAPhaseSectionInOrder)
{
    EXPECT_EQ(SegmentsInUse(Calculated(DefaultInput())), std::vector<int>{});
    EXPECT_EQ(SegmentsInUse(Calculated(TwoSegments())), (std::vector<int>{0, 2}));
}

// No trip current: 0 before any device (or after a rejected fuse type), -1 after a reset.
TEST(ProtectionReach, WithoutDeviceThereIsNoReachButACurve)
{
    for (const double tokSR : {0.0, -1.0}) {
        CalcRecord record = Calculated(TwoSegments());
        record.TokSR = tokSR;
        const ProtectionReach reach = FindProtectionReach(record, 2);
        EXPECT_EQ(reach.Outcome, ReachOutcome::NoDevice);
        EXPECT_EQ(reach.Reach, 0);
        const SegmentLoop loop = LoopAlongSegment(record, 2);
        // With no reach to show, the span is 1.5 times the segment's length: 1.5 * 30 = 45.
        EXPECT_EQ(PlotSpan(reach, loop), 45);
        const std::vector<CurvePoint> curve = IokzCurve(loop, 45, 10);
        ASSERT_EQ(curve.size(), 10u);
        EXPECT_EQ(curve.front().Length, 0);
        EXPECT_EQ(curve.back().Length, 45);
        EXPECT_NEAR(curve.front().Iokz, reach.IokzAtZero, reach.IokzAtZero * 1e-12);
        EXPECT_NEAR(curve.back().Iokz, CalculateWithLength(TwoSegments(), 2, 45), 1e-9);
        // A longer segment adds impedance, so the current must fall strictly from point to point.
        for (std::size_t i = 1; i < curve.size(); ++i)
            EXPECT_LT(curve[i].Iokz, curve[i - 1].Iokz);
    }
}

TEST(ProtectionReach, NeverTripsWhenEvenAnEmptySegmentIsTooMuch)
{
    CalcRecord record = Calculated(TwoSegments());
    // The trip current is 1000 * 10 * 1.1 = 11000 A, above what the circuit gives even with
    // segment 2 at zero length.
    SetDevice(record, Breaker("1000", "10 (\"C\")", "1.1"));
    const ProtectionReach reach = FindProtectionReach(record, 2);
    EXPECT_EQ(reach.Outcome, ReachOutcome::NeverTrips);
    EXPECT_LT(reach.IokzAtZero, record.TokSR);
    // Nothing to mark on the axis: the plot spans the segment's own length.
    EXPECT_EQ(PlotSpan(reach, LoopAlongSegment(record, 2)), 45);
}

TEST(ProtectionReach, ReachIsZeroWhenTheEmptySegmentGivesExactlyTheTripCurrent)
{
    const CircuitInput in = TwoSegments();
    CalcRecord record = Calculated(in);
    // Taking the trip current from the calculation at length 0 makes the equality exact. It
    // separates a reach of 0 from NeverTrips: the margin is 0 - 30 = -30, and one micrometre more
    // already loses the trip.
    record.TokSR = IokzByCalculation(record, 2, 0);
    const ProtectionReach reach = FindProtectionReach(record, 2);
    ASSERT_EQ(reach.Outcome, ReachOutcome::Reach);
    EXPECT_EQ(reach.Reach, 0);
    EXPECT_EQ(reach.Margin, -30);
    EXPECT_EQ(CalculateWithLength(in, 2, 0), record.TokSR);
    EXPECT_LT(CalculateWithLength(in, 2, 1e-6), record.TokSR);
}

// With neither a reach nor a length, 1.5 times the length would give an axis of zero width, so
// PlotSpan has to fall back on the loop's impedances.
TEST(ProtectionReach, ZeroLengthSegmentWithZeroSpanStillPlots)
{
    CalcRecord record = Calculated(
        Circuit("630", "Y/Y-0", "40", {{0, "120", "70", kAl, kPaper, "0", "нет"}}));
    record.TokSR = 1e6;
    const ProtectionReach reach = FindProtectionReach(record, 0);
    ASSERT_EQ(reach.Outcome, ReachOutcome::NeverTrips);
    const SegmentLoop loop = LoopAlongSegment(record, 0);
    const double span = PlotSpan(reach, loop);
    // At two thirds of the span the segment equals the rest of the loop.
    const double half = span / 1.5;
    const long double segment = std::hypot(loop.PerMetreR, loop.PerMetreX) * half;
    EXPECT_NEAR(static_cast<double>(segment), static_cast<double>(std::hypot(loop.OtherR, loop.OtherX)), 1e-9);
}

// A tiny trip current permits a length beyond the double range; it must surface as an overflow
// fault, not as an infinite reach.
TEST(ProtectionReach, OverflowingReachIsAFault)
{
    CalcRecord record = Calculated(TwoSegments());
    record.TokSR = 1e-305;
    try {
        FindProtectionReach(record, 0);
        ADD_FAILURE() << "no fault";
    } catch (const FloatingPointError& e) {
        EXPECT_EQ(e.Fault(), FloatFault::Overflow);
    }
}

struct ShowCase {
    double metres;
    double shown;
};

class RoundDown : public testing::TestWithParam<ShowCase> {};

TEST_P(RoundDown, NeverShowsMoreThanTheValue)
{
    EXPECT_EQ(RoundDownForShowing(GetParam().metres), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Lengths, RoundDown,
                         testing::Values(ShowCase{123.456, 123.45}, ShowCase{0.999, 0.99}, ShowCase{12.3, 12.3},
                                         ShowCase{0, 0}, ShowCase{-0.001, -0.01}, ShowCase{-12.341, -12.35},
                                         ShowCase{123456.789, 123456.7}, ShowCase{123456789, 123456700},
                                         ShowCase{9999999.99, 9999999}));

struct AxisCase {
    double maxValue;
    int maxIntervals;
    double step;
    double top;
};

class Axis : public testing::TestWithParam<AxisCase> {};

// The step is the smallest 1, 2 or 5 times a power of ten that needs no more than maxIntervals.
// For 1234 and 6 intervals, 1234 / 6 is about 206, so the step is 500 and three intervals reach
// 1500. A maximum of zero or less still gets one interval of 1.
TEST_P(Axis, OneTwoFiveSteps)
{
    const AxisCase& c = GetParam();
    const AxisScale scale = NiceAxis(c.maxValue, c.maxIntervals);
    EXPECT_DOUBLE_EQ(scale.Step, c.step);
    EXPECT_DOUBLE_EQ(scale.Top, c.top);
    EXPECT_LE(scale.Intervals, c.maxIntervals);
    EXPECT_DOUBLE_EQ(scale.Step * scale.Intervals, scale.Top);
}

INSTANTIATE_TEST_SUITE_P(Values, Axis,
                         testing::Values(AxisCase{1000, 5, 200, 1000}, AxisCase{1234, 6, 500, 1500},
                                         AxisCase{0.7, 5, 0.2, 0.8}, AxisCase{5, 5, 1, 5}, AxisCase{3483, 8, 500, 3500},
                                         AxisCase{0, 5, 1, 1}, AxisCase{-3, 5, 1, 1}, AxisCase{1e300, 4, 5e299, 1e300}));

} // namespace
