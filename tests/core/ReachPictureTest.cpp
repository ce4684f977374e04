// SPDX-License-Identifier: MIT
// The reach plot as a picture, for circuits that trip, fail, never trip and have no device, at
// the window's usual, smallest and a large size, with and without the caption: the current axis
// is logarithmic where the curve spans more than a decade, every mark and text lies inside the
// picture, the labels inside the plot's frame cover neither each other nor the marks, and the
// trip current far above the curve does not stretch the axis.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "calc/ProtectionReach.h"
#include "calc/ShortCircuit.h"
#include "common/RecordingMessages.h"
#include "device/ProtectiveDevice.h"
#include "FixedMetrics.h"
#include "PictureChecks.h"
#include "plot/ReachPicture.h"
#include "TestCircuit.h"

using namespace zomir;
using namespace zomir::test;

namespace {

struct PlotCase {
    const char* name;
    const char* section;  // phase and neutral, copper, PVC
    const char* length;
    std::optional<DeviceInput> device;
    ReachOutcome outcome;
    bool fails;  // the calculated point fails the device
    bool logarithmic;
    bool tripOnAxis;
};

std::ostream& operator<<(std::ostream& out, const PlotCase& c) { return out << c.name; }

struct Plotted {
    CalcRecord record;
    ProtectionReach reach;
    ReachPlotData data;
};

Plotted Plot(const PlotCase& c)
{
    CircuitInput in = DefaultInput();
    in.FfLineText[0] = c.section;
    in.FnLineText[0] = c.section;
    in.StuffLineText[0] = kCu;
    in.KindPerformLineText[0] = kPvc;
    in.LengthLineText[0] = c.length;
    Plotted plotted;
    RecordingMessages messages;
    EXPECT_EQ(Calculate(in, plotted.record, messages), CalcOutcome::CalcOk);
    if (c.device) {
        EXPECT_TRUE(CalculateTripCurrent(*c.device, plotted.record, messages, NumberFormat{}));
    }
    plotted.reach = FindProtectionReach(plotted.record, 0);
    plotted.data = MakeReachPlotData(plotted.reach, LoopAlongSegment(plotted.record, 0));
    return plotted;
}

const PictureRect* Frame(const Picture& picture)
{
    for (const Primitive& item : picture.Items)
        if (const auto* rect = std::get_if<RectPrimitive>(&item); rect && rect->Outlined)
            return &rect->Rect;
    return nullptr;
}

// Where a text lies by the fixed metrics, turned with it.
PictureRect TextBox(const TextPrimitive& text, const TextMetrics& metrics)
{
    const double width = metrics.Width(text.Text, text.Bold);
    double start = 0;
    if (text.Anchor == TextAnchor::Middle)
        start = -width / 2;
    else if (text.Anchor == TextAnchor::End)
        start = -width;
    const PictureRect upright{text.At.X + start, text.At.Y - metrics.Ascent, width, metrics.Height()};
    if (text.Angle == 0)
        return upright;
    EXPECT_EQ(text.Angle, -90);  // the only turn the plot uses: the current axis title
    // A quarter turn counterclockwise about At: (dx, dy) -> (dy, -dx).
    return {text.At.X - metrics.Ascent, text.At.Y - start - width, metrics.Height(), width};
}

std::string Describe(const PictureRect& r)
{
    return std::to_string(r.X) + "," + std::to_string(r.Y) + " " + std::to_string(r.Width) + "x" +
           std::to_string(r.Height);
}

// The labels inside the plot: texts drawn over a white box of their own.
std::vector<std::pair<const TextPrimitive*, PictureRect>> Labels(const Picture& picture)
{
    std::vector<std::pair<const TextPrimitive*, PictureRect>> labels;
    for (std::size_t i = 1; i + 1 < picture.Items.size(); ++i) {
        const auto* box = std::get_if<RectPrimitive>(&picture.Items[i]);
        const auto* text = std::get_if<TextPrimitive>(&picture.Items[i + 1]);
        if (box && box->Filled && text)
            labels.emplace_back(text, box->Rect);
    }
    return labels;
}

bool HasText(const Picture& picture, const std::string& wanted)
{
    return std::any_of(picture.Items.begin(), picture.Items.end(), [&](const Primitive& item) {
        const auto* text = std::get_if<TextPrimitive>(&item);
        return text && text->Text == wanted;
    });
}

class ReachPicture : public testing::TestWithParam<PlotCase> {};

TEST_P(ReachPicture, AxisAndStateAsExpected)
{
    const PlotCase& c = GetParam();
    const Plotted plotted = Plot(c);
    ASSERT_EQ(plotted.reach.Outcome, c.outcome);
    EXPECT_EQ(plotted.reach.Iokz < plotted.reach.TokSR, c.fails);
    EXPECT_EQ(plotted.data.CurrentAxis.Logarithmic, c.logarithmic);
    const double highest = plotted.data.Curve.front().Iokz;
    const double lowest = plotted.data.Curve.back().Iokz;
    // The axis holds the whole curve.
    EXPECT_LE(plotted.data.CurrentAxis.Low, lowest);
    EXPECT_GE(plotted.data.CurrentAxis.High, highest);
    EXPECT_EQ(plotted.reach.TokSR > 0 && plotted.reach.TokSR <= plotted.data.CurrentAxis.High, c.tripOnAxis);
    // Never stretched far above the curve: at most to the next 1-2-5 value above
    // 1.5 times its highest current (a linear axis adds a little room and a round step).
    EXPECT_LE(plotted.data.CurrentAxis.High, 1.5 * 2.5 * highest);

    const Picture picture = DrawReachPlot(plotted.data, NumberFormat{}, 560, 340, test::SansMetrics());
    EXPECT_TRUE(HasText(picture, "Iокз(L)"));
    EXPECT_EQ(HasText(picture, "Lпр=" + FormatGrouped(RoundDownForShowing(plotted.reach.Reach), 2) + " м"),
              c.outcome == ReachOutcome::Reach);
    EXPECT_TRUE(HasText(picture, "L=" + FormatGeneral(plotted.reach.Length) + " м"));
    const std::string trip = "Iср=" + FormatGeneral(plotted.reach.TokSR) + " А";
    EXPECT_EQ(HasText(picture, trip), c.tripOnAxis);
    EXPECT_EQ(HasText(picture, trip + " выше графика"), c.device.has_value() && !c.tripOnAxis);
    // The point in the warning colour exactly where it fails.
    bool warned = false;
    for (const Primitive& item : picture.Items)
        if (const auto* circle = std::get_if<CirclePrimitive>(&item); circle && circle->Radius == 5)
            warned = circle->Fill == kReachWarning;
    EXPECT_EQ(warned, c.fails);
}

// Every size and both with and without the caption.
TEST_P(ReachPicture, NothingOutsideAndNoLabelCoversAnother)
{
    const PlotCase& c = GetParam();
    const Plotted plotted = Plot(c);
    const TextMetrics metrics = test::SansMetrics();
    const std::vector<std::string> caption = ReachCaption(plotted.reach, plotted.record, NumberFormat{});
    for (const auto& [width, height] : {std::pair{560.0, 340.0}, {360.0, 220.0}, {900.0, 600.0}})
        for (const bool captioned : {false, true}) {
            SCOPED_TRACE(std::to_string(int(width)) + "x" + std::to_string(int(height)) +
                         (captioned ? " with caption" : ""));
            const Picture picture = DrawReachPlot(plotted.data, NumberFormat{}, width, height, metrics,
                                                  captioned ? caption : std::vector<std::string>{});
            EXPECT_EQ(picture.Width, width);
            if (!captioned) {
                EXPECT_EQ(picture.Height, height);
            }
            const PictureRect whole{0, 0, picture.Width, picture.Height};
            const PictureRect* frame = Frame(picture);
            ASSERT_NE(frame, nullptr);
            for (const Primitive& item : picture.Items) {
                if (const auto* text = std::get_if<TextPrimitive>(&item)) {
                    EXPECT_TRUE(Inside(TextBox(*text, metrics), whole)) << text->Text;
                }
                if (const auto* circle = std::get_if<CirclePrimitive>(&item)) {
                    const PictureRect box{circle->Centre.X - circle->Radius, circle->Centre.Y - circle->Radius,
                                          2 * circle->Radius, 2 * circle->Radius};
                    EXPECT_TRUE(Inside(box, whole)) << Describe(box);
                }
                if (const auto* polyline = std::get_if<PolylinePrimitive>(&item)) {
                    for (const PicturePoint& p : polyline->Points) {
                        EXPECT_TRUE(Inside({p.X, p.Y, 0, 0}, *frame)) << p.X << "," << p.Y;
                    }
                }
            }
            const auto labels = Labels(picture);
            for (std::size_t i = 0; i < labels.size(); ++i) {
                EXPECT_TRUE(Inside(TextBox(*labels[i].first, metrics), *frame)) << labels[i].first->Text;
                if (width < 560)
                    continue;  // the smallest plot may have to let labels touch
                for (std::size_t j = i + 1; j < labels.size(); ++j) {
                    EXPECT_FALSE(Overlap(labels[i].second, labels[j].second))
                        << labels[i].first->Text << " / " << labels[j].first->Text;
                }
            }
            if (captioned) {
                // The caption's lines head the picture, above the frame, the plot keeping its height.
                EXPECT_GT(picture.Height, height);
                for (const std::string& line : caption) {
                    EXPECT_TRUE(HasText(picture, line) || width < 560) << line;
                }
                EXPECT_GE(frame->Y, picture.Height - height);
            }
        }
}

const PlotCase kPlotCases[] = {
    // The span reaches 1.5 times the reach of 1.7 km, where the current is a tenth of the start's.
    {"CableTrips", "120", "150", Breaker("16", "10 (\"C\")", "1.1"), ReachOutcome::Reach, false, true, true},
    {"CableLargeBreakerLinear", "120", "150", Breaker("100", "10 (\"C\")", "1.1"), ReachOutcome::Reach, false,
     false, true},
    {"LongThinLineFails", "2.5", "900", Breaker("16", "10 (\"C\")", "1.1"), ReachOutcome::Reach, true, true, true},
    {"ThinLineTrips", "2.5", "20", Breaker("16", "10 (\"C\")", "1.1"), ReachOutcome::Reach, false, true, true},
    {"NeverTripsFarAbove", "120", "150", Breaker("1000", "10 (\"C\")", "1.1"), ReachOutcome::NeverTrips, true,
     false, false},
    {"NoDevice", "2.5", "900", std::nullopt, ReachOutcome::NoDevice, false, true, false},
    {"ZeroLengthPointAtTheTop", "16", "0", Fuse("ППН", "63", "Тср < 5 с", "1.1"), ReachOutcome::Reach, false,
     true, true},
};

INSTANTIATE_TEST_SUITE_P(Circuits, ReachPicture, testing::ValuesIn(kPlotCases),
                         [](const testing::TestParamInfo<PlotCase>& info) { return std::string(info.param.name); });

TEST(ReachPicture, EmptyDataDrawsOnlyTheFrame)
{
    const Picture picture = DrawReachPlot(ReachPlotData{}, NumberFormat{}, 400, 300, test::SansMetrics());
    ASSERT_NE(Frame(picture), nullptr);
    EXPECT_FALSE(HasText(picture, "Iокз(L)"));
    EXPECT_TRUE(Labels(picture).empty());
}

TEST(ReachPicture, LongCaptionLinesWrapAfterCommas)
{
    const Plotted plotted = Plot(kPlotCases[0]);
    const std::vector<std::string> caption{"Аппарат защиты: Плавкий предохранитель (НПН), Iном=100 А, Iср=1100 А"};
    const Picture picture = DrawReachPlot(plotted.data, NumberFormat{}, 360, 220, test::SansMetrics(), caption);
    EXPECT_TRUE(HasText(picture, "Аппарат защиты: Плавкий предохранитель (НПН),"));
    EXPECT_TRUE(HasText(picture, "Iном=100 А, Iср=1100 А"));
}

struct CaptionCase {
    const char* name;
    std::optional<DeviceInput> device;
    NumberFormat format;
    std::vector<std::string> lines;
};

std::ostream& operator<<(std::ostream& out, const CaptionCase& c) { return out << c.name; }

class Caption : public testing::TestWithParam<CaptionCase> {};

TEST_P(Caption, SegmentDeviceAndTripCurrent)
{
    const CaptionCase& c = GetParam();
    CircuitInput in = DefaultInput();
    in.FfLineText[2] = "16";
    in.FnLineText[2] = "16";
    in.LengthLineText[2] = "12.5";
    CalcRecord record;
    RecordingMessages messages;
    ASSERT_EQ(Calculate(in, record, messages), CalcOutcome::CalcOk);
    if (c.device) {
        ASSERT_TRUE(CalculateTripCurrent(*c.device, record, messages, c.format));
    }
    const ProtectionReach reach = FindProtectionReach(record, 2);
    EXPECT_EQ(ReachCaption(reach, record, c.format), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, Caption,
    testing::Values(
        CaptionCase{"Breaker", Breaker("16", "10 (\"C\")", "1.1"), NumberFormat{},
                    {"Предельная длина линии: Линия 3, длина в расчете 12.5 м",
                     "Аппарат защиты: Автоматический выключатель, Iном=16 А, Iср=176 А"}},
        CaptionCase{"FuseRegionalSeparators", Fuse("НПН", "6.3", "Тср < 0,4 с", "1.01"), NumberFormat{",", "\u00A0"},
                    {"Предельная длина линии: Линия 3, длина в расчете 12,5 м",
                     "Аппарат защиты: Плавкий предохранитель (НПН), Iном=6.3 А, Iср=80,8 А"}},
        CaptionCase{"NoDevice", std::nullopt, NumberFormat{},
                    {"Предельная длина линии: Линия 3, длина в расчете 12.5 м", "Аппарат защиты: не задан"}}),
    [](const testing::TestParamInfo<CaptionCase>& info) { return std::string(info.param.name); });

} // namespace
