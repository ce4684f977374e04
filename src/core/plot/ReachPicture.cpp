// SPDX-License-Identifier: MIT
#include "plot/ReachPicture.h"

#include <algorithm>
#include <cmath>

namespace zomir {

namespace {

// Draws the short-circuit current against a segment's length, with the trip current, the reach and
// the calculated point, as a list of primitives. MakeReachPlotData chooses the axes and samples
// the curve; DrawReachPlot turns that into coordinates and appends the items in painting order, so
// what comes later covers what came before. LabelPlacer writes into the same Picture and reads the
// same screen curve, and it has to be told of the marks before it places a label that should avoid
// them. ReachCaption words the lines that can be passed in as the caption.
constexpr int kMaxIntervals = 8;
constexpr double kEdge = 4;        // the picture's own margin
constexpr double kLabelGap = 3;    // between a label and the plot's frame
constexpr double kPointRadius = 5;
constexpr double kMeetRadius = 3;
// A trip current that the curve never reaches is drawn on the axis while it is at most this
// many times the curve's highest current; above that it is named at the plot's top.
constexpr double kTripStretch = 1.5;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{0xFF, 0xFF, 0xFF};
constexpr Rgb kGrid{0xDD, 0xDD, 0xDD};
constexpr Rgb kCurve{0x00, 0x00, 0x80};
constexpr Rgb kPoint{0x00, 0x70, 0x00};
constexpr Rgb kReach{0x80, 0x00, 0x80};

std::string General(double value, const NumberFormat& format)
{
    return FormatGeneral(value, format);
}

std::string Metres(double value, const NumberFormat& format)
{
    // Rounded down, so that the shown reach is not beyond the true one; the caller adds the unit.
    return FormatGrouped(RoundDownForShowing(value), 2, format);
}

bool Overlap(const PictureRect& a, const PictureRect& b)
{
    // The comparisons are strict: boxes that only share an edge do not overlap.
    return a.X < b.Right() && b.X < a.Right() && a.Y < b.Bottom() && b.Y < a.Bottom();
}

// Lines that fit `width`, broken after ", " where a line is too wide.
std::vector<std::string> Wrap(const std::vector<std::string>& lines, double width, const TextMetrics& metrics)
{
    std::vector<std::string> wrapped;
    for (const std::string& line : lines) {
        std::string rest = line;
        // Each pass removes at least the separator's two characters from the rest, so the loop
        // ends.
        while (metrics.Width(rest, false) > width) {
            // The longest head up to a ", " that fits; without one the line stays whole.
            std::size_t cut = std::string::npos;
            for (std::size_t at = rest.find(", "); at != std::string::npos; at = rest.find(", ", at + 1)) {
                // The first separator is accepted even when the head before it is already too
                // wide; only a later one has to fit. A line with an overlong first part is
                // therefore still broken after that part.
                if (metrics.Width(rest.substr(0, at + 1), false) > width && cut != std::string::npos)
                    break;
                cut = at;
            }
            if (cut == std::string::npos)
                break;
            // The comma stays on the upper line and the space is dropped: "ab, cd" has its cut at
            // 2 and gives "ab," and "cd".
            wrapped.push_back(rest.substr(0, cut + 1));
            rest = rest.substr(cut + 2);
        }
        // The remainder is added even when it is empty, so an empty caption line keeps its row.
        wrapped.push_back(rest);
    }
    return wrapped;
}

// Places the picture's labels inside the plot's frame where they cover no mark, no other
// label and not the curve.
class LabelPlacer {
public:
    // The picture, the metrics and the curve are held by reference and must outlive the placer.
    // The curve needs at least one point, because CurveY reads its ends.
    LabelPlacer(Picture& picture, const PictureRect& area, const TextMetrics& metrics,
                const std::vector<PicturePoint>& curve)
        : picture_(picture), area_(area), metrics_(metrics), curve_(curve)
    {
    }

    void AddObstacle(const PictureRect& box) { taken_.push_back(box); }

    // The first candidate (left end of the baseline) that is free, else the first one.
    void Place(const std::string& text, const Rgb& colour, const std::vector<PicturePoint>& candidates)
    {
        const double width = metrics_.Width(text, false);
        PictureRect chosen{};
        PicturePoint at{};
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            // Candidates are moved inside the frame before the test, so the box that is tested is
            // the box that is drawn.
            const PicturePoint p = Clamp(candidates[i], width);
            const PictureRect box = Box(p, width);
            // The first candidate is kept as the fallback: a label with no free place is still
            // drawn, over whatever is there.
            if (i == 0) {
                chosen = box;
                at = p;
            }
            if (IsFree(box)) {
                chosen = box;
                at = p;
                break;
            }
        }
        // The label becomes an obstacle itself, which is why the order of the Place calls is the
        // order of importance.
        taken_.push_back(chosen);
        // The white box hides the grid behind the letters and has to be added before the text, or
        // it would cover it.
        picture_.Items.push_back(RectPrimitive{chosen, true, kWhite, false, {}});
        picture_.Items.push_back(TextPrimitive{at, text, colour});
    }

    // The curve's y at `x` (the curve runs left to right).
    double CurveY(double x) const
    {
        // Beyond its ends the curve is taken as level. These two returns also guarantee that the
        // search below finds a point that is not the first, so stepping back one is valid.
        if (x <= curve_.front().X)
            return curve_.front().Y;
        if (x >= curve_.back().X)
            return curve_.back().Y;
        const auto right = std::lower_bound(curve_.begin(), curve_.end(), x,
                                            [](const PicturePoint& p, double value) { return p.X < value; });
        const auto left = right - 1;
        // Linear interpolation between neighbours: with points (10, 20) and (20, 40), x = 15 gives
        // t = 0.5 and y = 30.
        const double t = right->X > left->X ? (x - left->X) / (right->X - left->X) : 0;
        return left->Y + t * (right->Y - left->Y);
    }

private:
    PicturePoint Clamp(PicturePoint p, double width) const
    {
        // std::clamp needs its lower bound not above its upper one. The inner max keeps that true
        // for a label wider than the frame, which then starts at the left and runs out at the
        // right.
        p.X = std::clamp(p.X, area_.X + kLabelGap, std::max(area_.X + kLabelGap, area_.Right() - kLabelGap - width));
        // The point is on the baseline, so the ascent is kept free above it and the descent below
        // it.
        p.Y = std::clamp(p.Y, area_.Y + kLabelGap + metrics_.Ascent,
                         std::max(area_.Y + kLabelGap + metrics_.Ascent, area_.Bottom() - kLabelGap - metrics_.Descent));
        return p;
    }

    PictureRect Box(const PicturePoint& p, double width) const
    {
        // Padded by 2 pixels at the sides and 1 above and below, so neighbouring labels do not
        // touch.
        return {p.X - 2, p.Y - metrics_.Ascent - 1, width + 4, metrics_.Height() + 2};
    }

    bool IsFree(const PictureRect& box) const
    {
        for (const PictureRect& taken : taken_)
            if (Overlap(box, taken))
                return false;
        // The curve falls from left to right, so on the screen its y grows with x: it crosses
        // the box when it is above the box's bottom at the left and below its top at the right.
        const double yLeft = CurveY(box.X);
        const double yRight = CurveY(box.Right());
        // Testing the two ends is enough only because the curve runs one way between them. Here
        // touching counts as crossing, unlike in Overlap.
        return !(std::min(yLeft, yRight) <= box.Bottom() && std::max(yLeft, yRight) >= box.Y);
    }

    Picture& picture_;
    PictureRect area_;
    const TextMetrics& metrics_;
    const std::vector<PicturePoint>& curve_;
    std::vector<PictureRect> taken_;
};

// The square around a circle with one pixel to spare on each side: radius 5 gives 12 x 12.
PictureRect Around(const PicturePoint& centre, double radius)
{
    return {centre.X - radius - 1, centre.Y - radius - 1, 2 * radius + 2, 2 * radius + 2};
}

} // namespace

ReachPlotData MakeReachPlotData(const ProtectionReach& reach, const SegmentLoop& loop, int curvePoints)
{
    ReachPlotData data;
    data.Reach = reach;
    data.LengthAxis = LinearAxis(PlotSpan(reach, loop), kMaxIntervals);
    // Sampled up to the axis's end and not to the requested span, so the curve fills the plot's
    // whole width; the length axis must therefore be made first.
    data.Curve = IokzCurve(loop, data.LengthAxis.High, curvePoints);
    // The curve must not be empty here, as its first and last points are read.
    double highest = std::max(reach.IokzAtZero, data.Curve.front().Iokz);
    // The calculated current takes part, so that its point lies within the range asked of the
    // axis.
    const double lowest = std::min(data.Curve.back().Iokz, reach.Iokz);
    // With a highest current of 200 A, a trip current of 300 A still stretches the axis, while 301
    // A leaves it alone, so that the curve is not squeezed flat.
    if (reach.TokSR > 0 && reach.TokSR <= kTripStretch * highest)
        highest = std::max(highest, reach.TokSR);
    data.CurrentAxis = ValueAxis(lowest, highest, kMaxIntervals);
    return data;
}

Picture DrawReachPlot(const ReachPlotData& data, const NumberFormat& format, double width, double height,
                      const TextMetrics& metrics, const std::vector<std::string>& caption)
{
    Picture picture;
    picture.Title = "Предельная длина линии";
    picture.FontFamily = kReachPlotFont;
    picture.FontSize = kReachPlotFontSize;
    picture.Width = width;
    const double lineHeight = metrics.Height();

    // The caption's band.
    const std::vector<std::string> lines = Wrap(caption, width - 4 * kEdge, metrics);
    double captionHeight = 0;
    // Without lines the band has no height. Two lines at a line height of 14 take 4 + 2 * 16 + 4 =
    // 40 pixels.
    if (!lines.empty())
        captionHeight = kEdge + lines.size() * (lineHeight + 2) + kEdge;
    // The caption is added on top of the requested height, which is the plot's alone, so the
    // picture may be taller than `height`.
    picture.Height = height + captionHeight;
    // The background must be the first item, since it would cover anything added before it.
    picture.Items.push_back(RectPrimitive{{0, 0, picture.Width, picture.Height}, true, kWhite, false, {}});
    double baseline = kEdge;
    for (const std::string& line : lines) {
        baseline += metrics.Ascent;
        picture.Items.push_back(TextPrimitive{{2 * kEdge, baseline}, line, kBlack});
        baseline += metrics.Descent + 2;
    }

    const ProtectionReach& reach = data.Reach;
    const PlotAxis& lengths = data.LengthAxis;

    // Room for the tick labels and the axis titles; on a logarithmic axis as many labels as
    // its height holds apart.
    const double top = captionHeight + std::max(10.0, metrics.Ascent / 2 + kEdge + 2);
    // Two rows of text go under the frame: the tick labels and the axis title.
    const double bottom = kEdge + 2 * lineHeight + 8;
    // The floor of 10 keeps the plot's height positive in a very small picture.
    const double areaHeight = std::max(10.0, picture.Height - top - bottom);
    // A copy, because which labels fit depends on this picture's height and `data` stays
    // unchanged.
    PlotAxis currents = data.CurrentAxis;
    FitLogLabels(currents, areaHeight, lineHeight + 2);
    // The labels are made and measured before the frame is placed, since the widest one decides
    // the left margin; the same texts are drawn later.
    std::vector<std::pair<double, std::string>> currentLabels;
    double widest = 0;
    if (!data.Curve.empty())
        for (const AxisTick& tick : currents.Ticks)
            if (tick.Labelled) {
                currentLabels.emplace_back(tick.Value, General(tick.Value, format));
                widest = std::max(widest, metrics.Width(currentLabels.back().second, false));
            }
    const std::string lastLength = data.Curve.empty() ? std::string() : General(lengths.High, format);
    const double left = kEdge + lineHeight + 6 + std::max(widest, 2 * lineHeight) + 6;
    // The last length label is centred on the frame's right end, so half of it needs room outside.
    const double right = std::max(16.0, metrics.Width(lastLength, false) / 2 + kEdge);
    const PictureRect area{left, top, std::max(10.0, width - left - right), areaHeight};

    // Without a curve only the background, the caption and an empty frame are drawn. The code
    // below relies on this return, as the label placer reads the curve's ends.
    if (data.Curve.empty()) {
        picture.Items.push_back(RectPrimitive{area, false, {}, true, {kBlack, 1}});
        return picture;
    }

    auto x = [&](double length) { return area.X + lengths.Fraction(length) * area.Width; };
    auto y = [&](double current) {
        // Measured up from the bottom because y runs down: a fraction of 0.25 in a frame 200 high
        // that ends at 300 gives 250. The clamp puts a current outside the axis on the frame's
        // edge.
        return area.Bottom() - std::clamp(currents.Fraction(current), 0.0, 1.0) * area.Height;
    };

    // Grid, frame and tick labels.
    for (const AxisTick& tick : lengths.Ticks)
        picture.Items.push_back(LinePrimitive{{x(tick.Value), area.Y}, {x(tick.Value), area.Bottom()}, {kGrid, 1}});
    for (const AxisTick& tick : currents.Ticks)
        picture.Items.push_back(LinePrimitive{{area.X, y(tick.Value)}, {area.Right(), y(tick.Value)}, {kGrid, 1}});
    picture.Items.push_back(RectPrimitive{area, false, {}, true, {kBlack, 1}});
    for (const AxisTick& tick : lengths.Ticks) {
        // An unlabelled tick keeps its grid line, drawn above.
        if (!tick.Labelled)
            continue;
        const std::string label = General(tick.Value, format);
        const double half = metrics.Width(label, false) / 2;
        // The centre is shifted where needed so that the labels at the ends stay inside the
        // picture.
        const double centre = std::clamp(x(tick.Value), kEdge + half, width - kEdge - half);
        picture.Items.push_back(
            TextPrimitive{{centre, area.Bottom() + 4 + metrics.Ascent}, label, kBlack, TextAnchor::Middle});
    }
    for (const auto& [value, label] : currentLabels)
        picture.Items.push_back(
            TextPrimitive{{area.X - 5, y(value) + metrics.Ascent / 2 - 1}, label, kBlack, TextAnchor::End});

    // Axis titles, with their units; the current's shortens where the plot is too low for it.
    picture.Items.push_back(TextPrimitive{{area.X + area.Width / 2, area.Bottom() + 6 + lineHeight + metrics.Ascent},
                                          "Длина участка L, м", kBlack, TextAnchor::Middle});
    std::string currentTitle = "Ток однофазного КЗ Iокз, А";
    // The title is turned by 90 degrees, so its width is compared with the plot's height.
    if (metrics.Width(currentTitle, false) > area.Height)
        currentTitle = "Iокз, А";
    picture.Items.push_back(TextPrimitive{{kEdge + metrics.Ascent, area.Y + area.Height / 2}, currentTitle, kBlack,
                                          TextAnchor::Middle, false, -90});

    // The trip current: a dashed line across, or a mark at the top when it is far above.
    const bool hasDevice = reach.TokSR > 0;
    // Only the upper end is tested; what lies under the axis's low end is drawn on the bottom edge
    // by the clamp in `y`.
    const bool tripOnAxis = hasDevice && reach.TokSR <= currents.High;
    if (tripOnAxis)
        picture.Items.push_back(
            LinePrimitive{{area.X, y(reach.TokSR)}, {area.Right(), y(reach.TokSR)}, {kReachWarning, 1.5, Dash::Dashed}});

    // The curve.
    std::vector<PicturePoint> curve;
    // Kept in screen coordinates, because the label placer compares it with label boxes. The
    // primitive takes a copy, so this vector stays usable.
    curve.reserve(data.Curve.size());
    for (const CurvePoint& point : data.Curve)
        curve.push_back({x(point.Length), y(point.Iokz)});
    picture.Items.push_back(PolylinePrimitive{curve, {kCurve, 2}});

    LabelPlacer labels(picture, area, metrics, curve);

    // The reach: down from where the curve meets the trip current to the length axis.
    const bool hasReach = reach.Outcome == ReachOutcome::Reach;
    // Meaningful only with a reach, and read only under hasReach.
    const PicturePoint meet{x(reach.Reach), y(reach.TokSR)};
    if (hasReach) {
        picture.Items.push_back(LinePrimitive{meet, {meet.X, area.Bottom()}, {kReach, 1.5, Dash::Dotted}});
        // The arrow head stands on the length axis and points down at the reach.
        const PicturePoint tip{meet.X, area.Bottom()};
        picture.Items.push_back(
            PolygonPrimitive{{tip, {tip.X - 5, tip.Y - 9}, {tip.X + 5, tip.Y - 9}}, kReach});
        picture.Items.push_back(CirclePrimitive{meet, kMeetRadius, kReach, false, {}});
        labels.AddObstacle(Around(meet, kMeetRadius));
        // A box one pixel larger than the arrow head at the sides and the top.
        labels.AddObstacle({tip.X - 6, tip.Y - 10, 12, 10});
    }

    // The calculated point, in the warning colour where the device does not trip.
    const bool fails = reach.Outcome == ReachOutcome::NeverTrips ||
                       (hasReach && reach.Iokz < reach.TokSR);
    // A current equal to the trip current still trips and keeps the normal colour; so does a point
    // without a device, which has nothing to fail against.
    const Rgb pointColour = fails ? kReachWarning : kPoint;
    const PicturePoint point{x(reach.Length), y(reach.Iokz)};
    picture.Items.push_back(CirclePrimitive{point, kPointRadius, pointColour, true, {kWhite, 1}});
    // The mark has to be known before the first Place call, or a label could cover it.
    labels.AddObstacle(Around(point, kPointRadius));
    if (tripOnAxis)
        labels.AddObstacle({area.X, y(reach.TokSR) - 1, area.Width, 2});

    // Labels, the most important first.
    const double ascent = metrics.Ascent;
    const double descent = metrics.Descent;
    const std::string tripText = "Iср=" + General(reach.TokSR, format) + " А";
    if (tripOnAxis) {
        const double yTrip = y(reach.TokSR);
        const double w = metrics.Width(tripText, false);
        // Above the line is tried before below it, at the right end and then at the left. The
        // offset of 5 keeps the letters clear of the line, which is an obstacle itself.
        labels.Place(tripText, kReachWarning,
                     {{area.Right() - 6 - w, yTrip - 5 - descent},
                      {area.Right() - 6 - w, yTrip + 5 + ascent},
                      {area.X + 6, yTrip - 5 - descent},
                      {area.X + 6, yTrip + 5 + ascent}});
    } else if (hasDevice) {
        // Far above the curve: an arrow up at the top right and the trip current beside it.
        const PicturePoint tip{area.Right() - 10, area.Y + 4};
        picture.Items.push_back(
            PolygonPrimitive{{tip, {tip.X - 5, tip.Y + 9}, {tip.X + 5, tip.Y + 9}}, kReachWarning});
        labels.AddObstacle({tip.X - 6, tip.Y - 1, 12, 11});
        const std::string text = tripText + " выше графика";
        // Measured with the added words, as the text is set back from the right by its full width.
        const double w = metrics.Width(text, false);
        labels.Place(text, kReachWarning,
                     {{area.Right() - 20 - w, area.Y + 4 + ascent},
                      {area.Right() - 20 - w, area.Y + 8 + ascent + lineHeight}});
    }
    if (hasReach) {
        const std::string text = "Lпр=" + Metres(reach.Reach, format) + " м";
        const double w = metrics.Width(text, false);
        std::vector<PicturePoint> candidates;
        // Four rows going up from the length axis, each tried at the right of the dotted line and
        // then at the left.
        for (int k = 0; k < 4; ++k) {
            const double baselineY = area.Bottom() - 4 - descent - k * (lineHeight + 2);
            candidates.push_back({meet.X + 8, baselineY});
            candidates.push_back({meet.X - 8 - w, baselineY});
        }
        labels.Place(text, kReach, candidates);
    }
    {
        const std::string text = "L=" + General(reach.Length, format) + " м";
        const double w = metrics.Width(text, false);
        // The four corners around the point come first, then two places a line further away on the
        // right.
        labels.Place(text, pointColour,
                     {{point.X + 8, point.Y - 8},
                      {point.X + 8, point.Y + 8 + ascent},
                      {point.X - 8 - w, point.Y - 8},
                      {point.X - 8 - w, point.Y + 8 + ascent},
                      {point.X + 8, point.Y - 12 - lineHeight},
                      {point.X + 8, point.Y + 12 + ascent + lineHeight}});
    }
    {
        // The curve's own label, beside it where it is still high.
        const std::string text = "Iокз(L)";
        const double w = metrics.Width(text, false);
        std::vector<PicturePoint> candidates;
        // Shares of the plot's width in order of preference. In a plot 500 wide that starts at 60,
        // 0.2 is x = 160.
        for (const double f : {0.2, 0.3, 0.12, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9}) {
            const double cx = area.X + f * area.Width;
            const double cy = labels.CurveY(cx);
            // The curve falls to the right, so the free room is above it on the right or below it
            // on the left.
            candidates.push_back({cx + 4, cy - 6 - descent});
            candidates.push_back({cx - 4 - w, cy + 6 + ascent});
        }
        labels.Place(text, kCurve, candidates);
    }
    return picture;
}

std::vector<std::string> ReachCaption(const ProtectionReach& reach, const CalcRecord& device,
                                      const NumberFormat& format)
{
    std::vector<std::string> lines;
    // Every ", " in these lines is a place where Wrap may break them; a decimal comma has no space
    // after it and is not one.
    lines.push_back("Предельная длина линии: Линия " + std::to_string(reach.Segment + 1) + ", длина в расчете " +
                    General(reach.Length, format) + " м");
    // The device's texts are read only when there is a trip current, so they may be empty
    // otherwise.
    if (reach.TokSR > 0)
        lines.push_back("Аппарат защиты: " + device.TypeDDText + ", " + device.ToknomText + ", Iср=" +
                        General(reach.TokSR, format) + " А");
    else
        lines.push_back("Аппарат защиты: не задан");
    return lines;
}

} // namespace zomir
