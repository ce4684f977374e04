// SPDX-License-Identifier: MIT
// The network drawn as a single-line diagram, laid out once as sheets of drawing primitives for
// the windows and the calculation note to draw (QPainter, SVG, PDF).
//
// It reads top-down: each transformer with its power and scheme, under it the boards at the
// ends of its lines, indented one step per segment, and under each board the points fed from
// it and the lines that leave it. A line runs from its board's bus down and across to the next
// board and carries the segment's label: its number and length, kind, material, phase/neutral
// sections and parallel conductors. A point carries its name, Iокз, its device and the
// verdict; a point whose device does not trip is drawn in the warning colour and says so in
// words, for a black-and-white print. No text leaves its sheet or covers another or a mark; a
// text too wide for its place is broken over lines. Rows go down in columns, side by side on a
// sheet as many as fit with their texts unbroken, or, where that takes fewer sheets, with only
// the heads, the points' names and their verdicts unbroken; a column that goes
// on from another first repeats the transformer and boards its rows hang from, with the sheet
// they begin on. What does not fit one sheet continues on the next, and the sheet says on which.
// Typed numbers (the sections, the length, the power, the device's rating) are written in the
// user's separators as typed, straight quotes as « ».
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "common/NumberText.h"
#include "network/NetworkTree.h"
#include "plot/Picture.h"
#include "plot/ReachPicture.h"

namespace zomir {

inline constexpr const char* kNetworkFont = "Arial";
inline constexpr double kNetworkFontSize = 12;  // logical pixels (9 pt at 96 dpi)

// The sheet's name, as the diagram's title and the calculation note's sheet call it.
inline constexpr const char* kNetworkTitle = "Расчетная схема";

// A4 landscape at 96 logical pixels an inch.
struct DiagramSheet {
    double Width = 1123;
    double Height = 794;
    std::string FontFamily = kNetworkFont;
    double FontSize = kNetworkFontSize;  // the size that `metrics` measures
};

// How the diagram writes the winding scheme and how it names its sheets. The defaults are
// those of a diagram of its own (the network window's): the scheme as the main window's list
// writes it, the sheets numbered from 1, and on a network of several sheets the title saying
// "лист k из M". A document that numbers its sheets itself (the calculation note) gives its
// notation, the number its first diagram sheet has in it, and leaves the count to its own
// sheet numbers.
struct DiagramStyle {
    std::function<std::string(const std::string&)> Scheme;  // empty: the program's own text
    int FirstSheet = 1;       // the first sheet's number in "Продолжение на листе N" and the like
    bool SheetCount = true;   // the title says "лист k из M" (k counts the diagram's own sheets)
};

// The sheets in order, each `sheet.Width` x `sheet.Height`; always at least one (a network
// without points says so). Points that keep no inputs are named at the end, not drawn.
// Numbers are written with `format`'s separators. Floating-point faults propagate.
std::vector<Picture> LayoutNetworkDiagram(const NetworkTree& tree, const DiagramSheet& sheet,
                                          const TextMetrics& metrics, const NumberFormat& format,
                                          const DiagramStyle& style = {});

// The texts of one point as the diagram writes them: the name line (with the warning in words
// when the device does not trip), Iокз with the device, and the verdict.
std::vector<std::string> PointLabel(const NetworkPoint& point, const NumberFormat& format);
// The device does not trip at the point's Iокз.
bool PointFailsToTrip(const PointDetails& details);

// The words that mark a point whose device does not trip.
inline constexpr const char* kNotTripping = "не отключается";

} // namespace zomir
