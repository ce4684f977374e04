// SPDX-License-Identifier: MIT
// The plot of the protection reach as a picture: Iokz along one segment with its own label,
// the device's trip current, the calculated point and the reach, on a current axis that turns
// logarithmic when the curve spans more than a decade. Every mark and label stays inside the
// picture. A picture meant to stand alone carries a caption above the plot.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "calc/CalcRecord.h"
#include "calc/ProtectionReach.h"
#include "common/AxisScale.h"
#include "common/NumberText.h"
#include "plot/Picture.h"

namespace zomir {

// The font of every text of the plot, and how wide the renderer finds a text in it.
inline constexpr const char* kReachPlotFont = "Arial";
inline constexpr double kReachPlotFontSize = 12;  // logical pixels (9 pt at 96 dpi)

// The colour of what fails: the trip current, a point where the device does not trip.
inline constexpr Rgb kReachWarning{0xC0, 0x00, 0x00};

struct TextMetrics {
    std::function<double(const std::string& text, bool bold)> Width;
    double Ascent = 10;
    double Descent = 3;
    double Height() const { return Ascent + Descent; }
};

// What the plot shows, computed once per reach.
struct ReachPlotData {
    ProtectionReach Reach;
    std::vector<CurvePoint> Curve;  // empty: nothing to plot
    PlotAxis LengthAxis;
    PlotAxis CurrentAxis;
};

// The curve over a length axis that ends on a round tick at or beyond PlotSpan, and a current
// axis over the curve and the trip current, except a trip current that the curve never
// reaches and lies far above it (the plot then names it at its top instead).
// Floating-point faults propagate.
ReachPlotData MakeReachPlotData(const ProtectionReach& reach, const SegmentLoop& loop, int curvePoints = 401);

// The plot in `width` x `height` logical pixels, with the caption's lines (wrapped at ", "
// where they are too wide) in a band above it that adds to the height.
Picture DrawReachPlot(const ReachPlotData& data, const NumberFormat& format, double width, double height,
                      const TextMetrics& metrics, const std::vector<std::string>& caption = {});

// The caption of a picture that stands alone: the segment and its length, the device and its
// trip current. `device` holds the device's texts (TypeDDText, ToknomText).
std::vector<std::string> ReachCaption(const ProtectionReach& reach, const CalcRecord& device,
                                      const NumberFormat& format);

} // namespace zomir
