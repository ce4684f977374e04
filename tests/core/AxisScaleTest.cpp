// SPDX-License-Identifier: MIT
// Plot axes: the 1-2-5 logarithmic ticks and which of them carry a label, the choice between a
// linear and a logarithmic axis, and where values fall on each.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/AxisScale.h"

using namespace zomir;

namespace {

// `low`, `high` and `maxLabels` go into LogAxis; the other four members are what must come back.
// `ticks` lists all ticks and `labelled` those of them with a label, both in ascending order,
// because the test compares them index by index.
struct LogCase {
    const char* name;
    double low;
    double high;
    int maxLabels;
    double axisLow;
    double axisHigh;
    std::vector<double> ticks;
    std::vector<double> labelled;
};

// GoogleTest prints a failing parameter through this operator; without it the struct would be
// shown as raw bytes.
std::ostream& operator<<(std::ostream& out, const LogCase& c) { return out << c.name; }

class LogTicks : public testing::TestWithParam<LogCase> {};

TEST_P(LogTicks, OneTwoFivePerDecadeFromBelowTheLowestToAboveTheHighest)
{
    const LogCase& c = GetParam();
    const PlotAxis axis = LogAxis(c.low, c.high, c.maxLabels);
    EXPECT_TRUE(axis.Logarithmic);
    EXPECT_DOUBLE_EQ(axis.Low, c.axisLow);
    EXPECT_DOUBLE_EQ(axis.High, c.axisHigh);
    std::vector<double> ticks;
    std::vector<double> labelled;
    for (const AxisTick& tick : axis.Ticks) {
        ticks.push_back(tick.Value);
        if (tick.Labelled)
            labelled.push_back(tick.Value);
    }
    // ASSERT, not EXPECT: the loop below indexes both vectors with one counter, so unequal sizes
    // have to end the test here.
    ASSERT_EQ(ticks.size(), c.ticks.size());
    for (std::size_t i = 0; i < ticks.size(); ++i)
        EXPECT_DOUBLE_EQ(ticks[i], c.ticks[i]) << "tick " << i;
    ASSERT_EQ(labelled.size(), c.labelled.size());
    for (std::size_t i = 0; i < labelled.size(); ++i)
        EXPECT_DOUBLE_EQ(labelled[i], c.labelled[i]) << "label " << i;
    // The limit never counts as less than two, which leaves room for a label at either end. The
    // smallest limit in the table is 5, so there the limit itself is the bound.
    EXPECT_LE(static_cast<int>(labelled.size()), std::max(c.maxLabels, 2));
    // The ends are on the axis and every value of the range between them.
    EXPECT_LE(axis.Low, c.low);
    EXPECT_GE(axis.High, c.high);
    // Both ends can map to 0 and 1 only on an axis of some length, so a range of one value still
    // has to be widened: 100 to 100 becomes 100 to 200.
    EXPECT_DOUBLE_EQ(axis.Fraction(axis.Low), 0);
    EXPECT_DOUBLE_EQ(axis.Fraction(axis.High), 1);
}

// In "BelowOne", 0.03 lies between 0.02 and 0.05, so the axis starts at 0.02, and 7 takes its top
// to 10. From 1 to 1e6 there are 19 ticks, more than the 9 labels allowed, so the 7 powers of ten
// keep theirs. From 1 to 1e12 there are 13 powers for 5 labels: every second would still leave 7,
// every third leaves 5.
const LogCase kLogCases[] = {
    // A 2.5 mm2 line of 900 m on a cable feeder: a few hundred amperes down to some ten.
    {"ThreeDecadesAllLabelled", 11.4, 3000, 9, 10, 5000,
     {10, 20, 50, 100, 200, 500, 1000, 2000, 5000}, {10, 20, 50, 100, 200, 500, 1000, 2000, 5000}},
    {"EndsOnOneTwoFiveValues", 20, 500, 9, 20, 500, {20, 50, 100, 200, 500}, {20, 50, 100, 200, 500}},
    {"BelowOne", 0.03, 7, 9, 0.02, 10,
     {0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10}, {0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10}},
    {"OneValueGetsTheNextTick", 100, 100, 9, 100, 200, {100, 200}, {100, 200}},
    {"JustAboveAPowerOfTen", 1000.0001, 1999, 9, 1000, 2000, {1000, 2000}, {1000, 2000}},
    {"TooManyLabelsKeepsThePowersOfTen", 1, 1e6, 9, 1, 1e6,
     {1, 2, 5, 10, 20, 50, 100, 200, 500, 1e3, 2e3, 5e3, 1e4, 2e4, 5e4, 1e5, 2e5, 5e5, 1e6},
     {1, 10, 100, 1e3, 1e4, 1e5, 1e6}},
    {"TooManyPowersKeepsEveryThird", 1, 1e12, 5, 1, 1e12,
     {1, 2, 5, 10, 20, 50, 100, 200, 500, 1e3, 2e3, 5e3, 1e4, 2e4, 5e4, 1e5, 2e5, 5e5, 1e6, 2e6, 5e6, 1e7, 2e7,
      5e7, 1e8, 2e8, 5e8, 1e9, 2e9, 5e9, 1e10, 2e10, 5e10, 1e11, 2e11, 5e11, 1e12},
     {1, 1e3, 1e6, 1e9, 1e12}},
};

// The case's name becomes part of the test's name, so it has to be unique in its table and made of
// letters and digits alone.
INSTANTIATE_TEST_SUITE_P(Ranges, LogTicks, testing::ValuesIn(kLogCases),
                         [](const testing::TestParamInfo<LogCase>& info) { return std::string(info.param.name); });

struct ChoiceCase {
    const char* name;
    double low;
    double high;
    bool logarithmic;
    double axisLow;
    double axisHigh;
};

std::ostream& operator<<(std::ostream& out, const ChoiceCase& c) { return out << c.name; }

class AxisChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(AxisChoice, LogarithmicOnlyBeyondADecade)
{
    const ChoiceCase& c = GetParam();
    const PlotAxis axis = ValueAxis(c.low, c.high, 8);
    EXPECT_EQ(axis.Logarithmic, c.logarithmic);
    EXPECT_DOUBLE_EQ(axis.Low, c.axisLow);
    EXPECT_DOUBLE_EQ(axis.High, c.axisHigh);
    // front() and back() are undefined on an empty vector, so the test stops here when there are
    // no ticks.
    ASSERT_FALSE(axis.Ticks.empty());
    EXPECT_DOUBLE_EQ(axis.Ticks.front().Value, c.axisLow);
    EXPECT_DOUBLE_EQ(axis.Ticks.back().Value, c.axisHigh);
    for (std::size_t i = 1; i < axis.Ticks.size(); ++i)
        EXPECT_LT(axis.Ticks[i - 1].Value, axis.Ticks[i].Value);
}

// The ratio of the ends decides: 1000 / 100 is exactly 10 and stays linear, 1000 / 99.9 is just
// above 10 and turns logarithmic, starting at 50, the next 1-2-5 value below 99.9. A low end of 0
// has no logarithm and stays linear whatever the high end. Linear axes start at 0 even for 1100 to
// 1367.
const ChoiceCase kChoiceCases[] = {
    // Linear from 0 up to a round tick a little above the highest value.
    {"ExactlyADecadeStaysLinear", 100, 1000, false, 0, 1200},
    {"JustBeyondADecadeTurnsLogarithmic", 99.9, 1000, true, 50, 1000},
    {"ZeroLowStaysLinear", 0, 1000, false, 0, 1200},
    {"NarrowRange", 1100, 1367, false, 0, 1600},
    {"WideRange", 11.4, 3100, true, 10, 5000},
};

INSTANTIATE_TEST_SUITE_P(Ranges, AxisChoice, testing::ValuesIn(kChoiceCases),
                         [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

struct FitCase {
    const char* name;
    double low;
    double high;
    double length;  // pixels
    std::vector<double> labelled;
};

std::ostream& operator<<(std::ostream& out, const FitCase& c) { return out << c.name; }

class LogLabelsFit : public testing::TestWithParam<FitCase> {};

// Labels 16 pixels high.
TEST_P(LogLabelsFit, AsManyAsTheLengthHoldsApart)
{
    const FitCase& c = GetParam();
    // The limit of 3 is there to be overruled: "AllFit" expects nine labels after the fitting, so
    // FitLogLabels has to add labels as well as take them away.
    PlotAxis axis = LogAxis(c.low, c.high, 3);
    FitLogLabels(axis, c.length, 16);
    std::vector<double> labelled;
    std::vector<double> positions;
    for (const AxisTick& tick : axis.Ticks)
        if (tick.Labelled) {
            labelled.push_back(tick.Value);
            positions.push_back(axis.Fraction(tick.Value) * c.length);
        }
    ASSERT_EQ(labelled.size(), c.labelled.size());
    for (std::size_t i = 0; i < labelled.size(); ++i)
        EXPECT_DOUBLE_EQ(labelled[i], c.labelled[i]) << "label " << i;
    // The slack of 1e-9 absorbs rounding in the positions. The loop starts at the second label, so
    // an axis with one label or none passes.
    for (std::size_t i = 1; i < positions.size(); ++i)
        EXPECT_GE(positions[i] - positions[i - 1], 16 - 1e-9) << labelled[i];
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, LogLabelsFit,
    testing::Values(
        // 2.7 decades in 300 px: 33 px between 1 and 2.
        FitCase{"AllFit", 10, 5000, 300, {10, 20, 50, 100, 200, 500, 1000, 2000, 5000}},
        // 1 and 2 are 0.301 of a decade apart: 53.2 px a decade just holds them, 53 does not.
        FitCase{"JustFit", 1, 1000, 3 * 53.2, {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000}},
        FitCase{"JustTooClose", 1, 1000, 3 * 53, {1, 10, 100, 1000}},
        FitCase{"FirstPowerAboveTheLowEnd", 5, 5000, 3 * 30, {10, 100, 1000}},
        FitCase{"EverySecondPower", 1, 1e6, 6 * 10, {1, 100, 1e4, 1e6}},
        FitCase{"EveryThirdPowerFromTheFirstOnTheAxis", 2, 1e6, std::log10(5e5) * 6, {10, 1e4}}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(PlotAxis, FittingLeavesALinearAxisAlone)
{
    // Ten pixels could not hold two labels of 16, so a logarithmic axis would lose some here.
    PlotAxis axis = LinearAxis(1000, 5);
    FitLogLabels(axis, 10, 16);
    for (const AxisTick& tick : axis.Ticks)
        EXPECT_TRUE(tick.Labelled);
}

TEST(PlotAxis, FractionIsLinearOrLogarithmic)
{
    // 500 falls on exactly one half only if the axis ends at 1000 itself, with no further tick
    // above it.
    const PlotAxis linear = LinearAxis(1000, 5);
    EXPECT_DOUBLE_EQ(linear.Fraction(500), 0.5);
    EXPECT_DOUBLE_EQ(linear.Fraction(0), 0);
    const PlotAxis log = LogAxis(10, 1000, 9);
    EXPECT_DOUBLE_EQ(log.Fraction(100), 0.5);
    // log10(20 / 10) / log10(1000 / 10) = 0.30103 / 2.
    EXPECT_NEAR(log.Fraction(20), 0.150515, 1e-6);
    // Zero and negative values have no logarithm; they land on the low end instead of giving an
    // infinity or NaN.
    EXPECT_DOUBLE_EQ(log.Fraction(0), 0);
    EXPECT_DOUBLE_EQ(log.Fraction(-5), 0);
}

TEST(PlotAxis, OneTwoFiveNeighbours)
{
    struct Case {
        double value, below, above;
    };
    // A value that is itself 1, 2 or 5 times a power of ten is its own neighbour on both sides.
    // 1e-3 and 5e5 check that rounding in the logarithm doesn't push such a value to the next
    // step, 499 and 0.0011 that a value close to one isn't taken for it.
    for (const Case c : {Case{1, 1, 1}, Case{3, 2, 5}, Case{7, 5, 10}, Case{0.3, 0.2, 0.5}, Case{1e-3, 1e-3, 1e-3},
                         Case{499, 200, 500}, Case{5e5, 5e5, 5e5}, Case{0.0011, 1e-3, 2e-3}}) {
        EXPECT_DOUBLE_EQ(OneTwoFiveBelow(c.value), c.below) << c.value;
        EXPECT_DOUBLE_EQ(OneTwoFiveAbove(c.value), c.above) << c.value;
    }
}

} // namespace
