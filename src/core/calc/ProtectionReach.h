// SPDX-License-Identifier: MIT
// The protection reach: how long one segment of the last calculated circuit may be before
// the single-phase short-circuit current falls below the device's trip current, and how the
// current falls along that segment.
//
// With the segment's loop resistance a and reactance b per metre (phase plus neutral, divided
// by the parallel count) and the rest of the loop R and X (a third of the transformer, the
// other segments, the arc), Iokz(L) = 231000 / sqrt((R + aL)^2 + (X + bL)^2). The reach is
// the non-negative root of (R + aL)^2 + (X + bL)^2 = (231000 / TokSR)^2.
#pragma once
#include <vector>

#include "calc/CalcRecord.h"

namespace zomir {

// The loop seen along one segment, in mOhm and mOhm per metre.
struct SegmentLoop {
    long double PerMetreR = 0;  // a
    long double PerMetreX = 0;  // b
    long double OtherR = 0;     // R
    long double OtherX = 0;     // X
};

// Segments (0..5) whose phase section is not "0", in order. Only they can be lengthened.
std::vector<int> SegmentsInUse(const CalcRecord& record);

// a, b, R and X of `segment`, formed from a record after a successful calculation the same
// way the calculation forms the loop.
SegmentLoop LoopAlongSegment(const CalcRecord& record, int segment);

// Iokz by the formula at `length` metres of the segment. Faults raise FloatingPointError.
double IokzAlong(const SegmentLoop& loop, double length);

// Iokz as the calculation itself gives it with the segment's length set to `length`.
double IokzByCalculation(const CalcRecord& record, int segment, double length);

enum class ReachOutcome {
    Reach,       // the device trips in time up to Reach metres
    NeverTrips,  // even a segment of length 0 leaves Iokz below TokSR
    NoDevice,    // no trip current defined (TokSR <= 0)
};

struct ProtectionReach {
    ReachOutcome Outcome = ReachOutcome::NoDevice;
    int Segment = 0;
    double Length = 0;      // the segment's length in the calculation, m
    double Iokz = 0;        // Iokz of the calculation, A
    double IokzAtZero = 0;  // Iokz with the segment's length 0, A
    double TokSR = 0;       // the device's trip current, A
    double Reach = 0;       // the greatest length at which Iokz >= TokSR, m (Outcome Reach)
    double Margin = 0;      // Reach - Length, negative when the point already fails (Outcome Reach)
};

// The reach of `segment` (one of SegmentsInUse) for the record's device. The reach is the
// root of the quadratic, checked against the calculation itself: at the reach the
// calculation says Iokz >= TokSR, and the verdict at the segment's own length agrees with the
// sign of the margin. Overflow and invalid values raise FloatingPointError.
ProtectionReach FindProtectionReach(const CalcRecord& record, int segment);

// A length or margin rounded down for showing: to whole centimetres, and to no more than
// seven significant digits, so that a shown reach is never beyond the true one.
double RoundDownForShowing(double metres);

// The length the plot spans: 1.5 x the greater of the segment's length and the reach; when
// both are 0, 1.5 x the length at which the segment alone has the impedance of the rest of
// the loop (where the current has fallen to about half).
double PlotSpan(const ProtectionReach& reach, const SegmentLoop& loop);

struct CurvePoint {
    double Length = 0;
    double Iokz = 0;
};

// `count` (at least 2) points of Iokz(L), evenly from 0 to `span`.
std::vector<CurvePoint> IokzCurve(const SegmentLoop& loop, double span, int count);

} // namespace zomir
