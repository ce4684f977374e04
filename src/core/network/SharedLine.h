// SPDX-License-Identifier: MIT
// Points that share a line: the transformer and the first segments of their circuits are the
// same, field for field. When the user changes the circuit of one point, the others behind the
// same line may follow: this file finds them, words the question and applies the change.
//
// A line position is 0 for the transformer (its power and scheme) and 1..6 for the segments
// (all six of a segment's fields: phase and neutral section, material, kind, length, parallel
// conductors). "The line up to position k" is the transformer and segments 1..k.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "calc/CalcRecord.h"
#include "common/NumberText.h"
#include "report/ReportTable.h"

namespace zomir {

inline constexpr int kTransformerPosition = 0;

// True when the transformer and segments 1..depth of both circuits have the same texts, an
// unused segment's texts included. The contact and arc resistance plays no part.
bool SameLine(const CircuitInput& a, const CircuitInput& b, int depth);

// The deepest line position whose texts differ between `before` and `after`; none when the
// transformer and all six segments are the same (only the contact and arc resistance, or
// nothing, changed).
std::optional<int> ChangeDepth(const CircuitInput& before, const CircuitInput& after);

// The rows of the other points that keep their inputs and whose line up to `depth` is that of
// `before`, top to bottom. `pointRow` is the changed point's own row, left out; -1 when the
// change is not a point's (the main window's transformer).
std::vector<int> PointsBehindLine(const ReportTable& table, int pointRow, const CircuitInput& before, int depth);

// How many names the question lists before "…".
inline constexpr int kListedPointNames = 10;

// The question asked before the change is applied to the points behind the line:
// "Трансформатор и участок 1 такие же еще у 5 точек: ЩР-2, ЩР-3, ЩР-4, ЩР-5, ЩР-6. Изменить и их?"
// The names are listed up to kListedPointNames, then "…"; a single point is asked about as
// "…еще у 1 точки: ЩР-2. Изменить и ее?". `names` is not empty.
std::string ChangeWording(int depth, const std::vector<std::string>& names);

// A point that could not take the change: it stays as it was.
struct FailedPoint {
    int Row = -1;
    std::string Name;
    std::string Message;  // what the calculation showed, or the floating-point fault's text
};

// Applies the line up to `depth` of `after` to the points in `rows` (as PointsBehindLine gave
// them): each keeps its own segments beyond `depth`, its contact and arc resistance and its
// device, is recalculated and gets a new row (its name, the cells of the new record, the new
// inputs). A point whose recalculation fails, by a check or a floating-point fault, keeps its
// row untouched and is returned, in the order of `rows`.
std::vector<FailedPoint> ApplyUpstreamChange(ReportTable& table, const std::vector<int>& rows,
                                             const CircuitInput& after, int depth, const NumberFormat& format);

// The message that lists the points that did not follow, one a line with its reason:
// "Эти точки не пересчитаны и остались прежними:\nЩР-4: Floating point overflow\n…".
// Empty for none.
std::string FailedPointsWording(const std::vector<FailedPoint>& failed);

} // namespace zomir
