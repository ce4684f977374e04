// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "calc/ShortCircuit.h"
#include "common/NumberText.h"
#include "common/PlatformError.h"
#include "common/RecordingMessages.h"
#include "TestCircuit.h"

using namespace zomir;

namespace {

using namespace zomir::test;

// Writes all six texts of one segment. The index runs from 0 to kSegmentCount - 1 and is not
// checked here, while the messages number the lines from 1: index 5 is "линии 6". The values stay
// texts, since parsing them is part of what Calculate is tested for.
void SetSegment(CircuitInput& in, int i, const char* ff, const char* fn, const char* stuff, const char* kind,
                const char* length, const char* count)
{
    in.FfLineText[i] = ff;
    in.FnLineText[i] = fn;
    in.StuffLineText[i] = stuff;
    in.KindPerformLineText[i] = kind;
    in.LengthLineText[i] = length;
    in.QuanParLineText[i] = count;
}

// A radial circuit that uses five segments of different kinds and the parallel count.
CircuitInput RealisticInput()
{
    // Starts from the default circuit and replaces the transformer, the segments and the arc. The
    // result must pass without a message, because the failure cases below change this input in one
    // or two places and expect just the failure they caused.
    CircuitInput in = DefaultInput();
    in.TransPowerText = "400";
    in.WindKindText = "T/Y-0";
    SetSegment(in, 0, "120", "70", kAl, kPaper, "150", "2");
    SetSegment(in, 1, "50", "25", kCu, kPvc, "80.5", "нет");
    SetSegment(in, 2, "16", "16", kAl, kAir, "200", "1");
    SetSegment(in, 3, "1.5", "1.5", kCu, kPvc, "20", "нет");
    SetSegment(in, 4, "0", "0", kCu, kPvc, "100", "3");  // not in use: contributes nothing
    SetSegment(in, 5, "2.5", "2.5", kCu, kPaper, "12.5", "нет");
    in.RArcText = "15";
    return in;
}

// A relative part of 1e-12 for large values and an absolute part of 1e-12 so that an expected zero
// still has some room. For 1630.3 this allows about 1.6e-9.
double Tolerance(double expected) { return std::fabs(expected) * 1e-12 + 1e-12; }

TEST(Calculate, DefaultCircuitDependsOnTransformerAndArcOnly)
{
    CalcRecord record;
    RecordingMessages messages;
    ASSERT_EQ(Calculate(DefaultInput(), record, messages), CalcOutcome::CalcOk);
    EXPECT_TRUE(messages.entries.empty());
    // A third of the transformer's values enters the sum, and the arc is added to the resistance
    // alone: 12.11 + 40 = 52.11 and 41.02.
    EXPECT_NEAR(record.Rsum, 36.33 / 3 + 40, Tolerance(52.11));
    EXPECT_NEAR(record.Xsum, 123.06 / 3, Tolerance(41.02));
    const double zsum = std::sqrt(52.11 * 52.11 + 41.02 * 41.02);
    EXPECT_NEAR(record.Zsum, zsum, Tolerance(zsum));
    // The argument of Tolerance just sets the scale, so the rounded 3483 is good enough there; the
    // comparison itself uses the unrounded quotient, about 3483.2.
    EXPECT_NEAR(record.Iokz, 231000 / zsum, Tolerance(3483));
    EXPECT_EQ(RoundToInt(record.Iokz), 3483);
    for (int i = 0; i < kSegmentCount; ++i) {
        EXPECT_EQ(record.RLine[i], 0);
        EXPECT_EQ(record.XLine[i], 0);
        EXPECT_EQ(record.ZLine[i], 0);
        // An unused segment still has a count of 1, not 0, so dividing by it is defined.
        EXPECT_EQ(record.QuanParLine[i], 1);
    }
    EXPECT_EQ(record.RLineSum, 0);
    EXPECT_EQ(record.ZLineSum, 0);
    EXPECT_EQ(record.Rother, 40);
    EXPECT_EQ(record.TransPower, 630);
    EXPECT_EQ(record.WindKind, "Y/Y-0");
}

TEST(Calculate, RealisticCircuitMatchesHandComputation)
{
    CalcRecord record;
    RecordingMessages messages;
    ASSERT_EQ(Calculate(RealisticInput(), record, messages), CalcOutcome::CalcOk);
    EXPECT_TRUE(messages.entries.empty());

    // Per-metre values straight from the reference tables, phase + neutral.
    const double r0[6] = {0.261 + 0.447, 0.37 + 0.74, 1.95 + 1.95, 12.3 + 12.3, 0, 7.4 + 7.4};
    const double x0[6] = {0.0602 + 0.0612, 0.085 + 0.091, 0.33 + 0.33, 0.126 + 0.126, 0, 0.104 + 0.104};
    const double length[6] = {150, 80.5, 200, 20, 100, 12.5};
    const double count[6] = {2, 1, 1, 1, 3, 1};
    double rl = 0, xl = 0;
    for (int i = 0; i < 6; ++i) {
        // Parallel conductors divide the resistance: segment 1 gives (0.261 + 0.447) * 150 / 2 =
        // 53.1 mOhm. Segment 5 stays at zero despite its length of 100 and count of 3.
        const double r = r0[i] * length[i] / count[i];
        const double x = x0[i] * length[i] / count[i];
        EXPECT_NEAR(record.RLine[i], r, Tolerance(r)) << "segment " << i + 1;
        EXPECT_NEAR(record.XLine[i], x, Tolerance(x)) << "segment " << i + 1;
        EXPECT_NEAR(record.ZLine[i], std::hypot(r, x), Tolerance(std::hypot(r, x))) << "segment " << i + 1;
        rl += r;
        xl += x;
    }
    EXPECT_NEAR(record.RLineSum, rl, Tolerance(rl));
    EXPECT_NEAR(record.XLineSum, xl, Tolerance(xl));
    // The modulus of the summed parts, not the sum of the six moduli, which would be larger
    // whenever the segments' ratios of R to X differ.
    EXPECT_NEAR(record.ZLineSum, std::hypot(rl, xl), Tolerance(std::hypot(rl, xl)));
    // 5.9 from the transformer, 1599.455 from the lines and 15 from the arc make 1620.355 mOhm.
    const double rsum = 17.7 / 3 + rl + 15;
    const double xsum = 51.02 / 3 + xl;
    const double zsum = std::hypot(rsum, xsum);
    EXPECT_NEAR(record.Rsum, rsum, Tolerance(rsum));
    EXPECT_NEAR(record.Xsum, xsum, Tolerance(xsum));
    EXPECT_NEAR(record.Zsum, zsum, Tolerance(zsum));
    EXPECT_NEAR(record.Iokz, 231000 / zsum, Tolerance(231000 / zsum));
    // Worked out by hand: Zsum about 1630.3133 mOhm, so about 141.6906 A.
    EXPECT_NEAR(record.Zsum, 1630.3133, 5e-5);
    // The fixed numbers do not depend on the loop above, so a mistake made both there and in the
    // calculation would still show. The allowance is half a unit of the fourth decimal.
    EXPECT_NEAR(record.Iokz, 141.6906, 5e-5);
    EXPECT_EQ(RoundToInt(record.Iokz), 142);
    // Zt is the transformer's full impedance, without the division by three used in the sums. The
    // comparison is exact, so the order of rounding matters too.
    EXPECT_EQ(record.Zt, std::sqrt(17.7 * 17.7 + 51.02 * 51.02));
    EXPECT_EQ(record.R0Phase[0], 0.261);
    EXPECT_EQ(record.X0Neutral[0], 0.0612);
    // Count and length are parsed and stored for an unused segment as well, which is why their
    // errors are reported for it too.
    EXPECT_EQ(record.QuanParLine[4], 3);
    EXPECT_EQ(record.LengthLine[1], 80.5);
}

// One row per message of the calculation and its lookups, and the inputs that pass.
struct MessageCase {
    const char* tag;
    // Applied to a fresh RealisticInput, so what a case sets is the sole difference from an input
    // that passes.
    std::function<void(CircuitInput&)> change;
    CalcOutcome outcome;
    // Failure without a message occurs too: a power text that is no integer gives CalcBadPower and
    // leaves the reporting to the caller.
    const char* message;  // nullptr: no message
};

// GoogleTest finds this overload through the namespace of MessageCase and prints the tag; without
// it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.tag; }

class CalculateMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(CalculateMessages, ShowsOnlyTheFirstFailure)
{
    const MessageCase& c = GetParam();
    CircuitInput in = RealisticInput();
    c.change(in);
    CalcRecord record;
    RecordingMessages messages;
    EXPECT_EQ(Calculate(in, record, messages), c.outcome);
    // The test for nullptr is necessary, since building a std::string from a null pointer is
    // undefined.
    const std::vector<std::string> expected =
        c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{};
    EXPECT_EQ(messages.Messages(), expected);
    EXPECT_EQ(messages.entries.size(), expected.size());
}

const char* const kNeutral6 = "Выберите сечение жилы нулевого провода линии 6";
const char* const kArc = "Неверное сопротивление электрической дуги. Введите величину в диапазоне 0..40 мОм";

// The cases follow the order of the checks: power, winding scheme, sections and materials,
// lengths, counts, arc. Those with two wrong fields fix that order, because just the earlier
// failure may show. "$190" is hexadecimal for 400, a power in the table. The arc limits 0 and 40
// are themselves allowed. Texts are compared exactly, so "Нет", "нет " and "t/y-0" are refused.
INSTANTIATE_TEST_SUITE_P(
    Table, CalculateMessages,
    ::testing::Values(
        MessageCase{"BadPowerText", [](CircuitInput& in) { in.TransPowerText = "4OO"; },
                    CalcOutcome::CalcBadPower, nullptr},
        MessageCase{"BadPowerBeforeBadLength",
                    [](CircuitInput& in) {
                        // The negative length would give a message of its own; none appears,
                        // because the power is read first and ends the calculation.
                        in.TransPowerText = "";
                        in.LengthLineText[0] = "-1";
                    },
                    CalcOutcome::CalcBadPower, nullptr},
        MessageCase{"HexPowerReadsAsInteger", [](CircuitInput& in) { in.TransPowerText = "$190"; },
                    CalcOutcome::CalcOk, nullptr},
        MessageCase{"PowerNotInTable", [](CircuitInput& in) { in.TransPowerText = "315"; },
                    CalcOutcome::CalcFailed, "Трансформатор выбранной мощности не заложен в программу"},
        MessageCase{"SchemeWrong", [](CircuitInput& in) { in.WindKindText = "t/y-0"; }, CalcOutcome::CalcFailed,
                    "Неправильная схема соединения обмоток трансформатора"},
        MessageCase{"SchemeWithoutData", [](CircuitInput& in) { in.WindKindText = "Y/Z-0"; },
                    CalcOutcome::CalcFailed,
                    "Неизвестная марка трансформатора. Попробуйте выбрать трансформатор другой мощности или "
                    "изменить схему соединения обмоток"},
        MessageCase{"SchemeBeforeSection",
                    [](CircuitInput& in) {
                        // The trailing blank spoils the scheme and 3 is an unknown section. The
                        // transformer is looked up before the segments, so the scheme is what gets
                        // reported.
                        in.WindKindText = "Y/Y-0 ";
                        in.FfLineText[0] = "3";
                    },
                    CalcOutcome::CalcFailed, "Неправильная схема соединения обмоток трансформатора"},
        MessageCase{"SectionNotNumber", [](CircuitInput& in) { in.FfLineText[2] = "1,5"; },
                    CalcOutcome::CalcFailed, "Неверное сечение жилы"},
        MessageCase{"NeutralSectionUnknown", [](CircuitInput& in) { in.FnLineText[4] = "3"; },
                    CalcOutcome::CalcFailed, "Неизвестное сечение жилы"},
        MessageCase{"MaterialOfUnusedSegment", [](CircuitInput& in) { in.StuffLineText[4] = "медь"; },
                    CalcOutcome::CalcFailed, "Неизвестный материал жилы проводника"},
        MessageCase{"KindUnknown", [](CircuitInput& in) { in.KindPerformLineText[1] = "Кабель"; },
                    CalcOutcome::CalcFailed, "Неверный тип линии"},
        MessageCase{"SectionNotUsedWithKind", [](CircuitInput& in) { in.KindPerformLineText[3] = kAir; },
                    CalcOutcome::CalcFailed,
                    "Тип линии с выбранным сечением не используется. Выберите другое сечение."},
        MessageCase{"NeutralMissing2", [](CircuitInput& in) { in.FnLineText[1] = "0"; }, CalcOutcome::CalcFailed,
                    "Выберите сечение жилы нулевого провода линии 2"},
        MessageCase{"NeutralMissing6", [](CircuitInput& in) { in.FnLineText[5] = "0.9"; },
                    CalcOutcome::CalcFailed, kNeutral6},
        MessageCase{"PhaseMissing1", [](CircuitInput& in) { in.FfLineText[0] = "0"; }, CalcOutcome::CalcFailed,
                    "Выберите сечение жилы фазного провода линии 1"},
        MessageCase{"PhaseMissing5", [](CircuitInput& in) { in.FnLineText[4] = "25"; }, CalcOutcome::CalcFailed,
                    "Выберите сечение жилы фазного провода линии 5"},
        MessageCase{"SectionOfSegment6BeforeLengthOfSegment1",
                    [](CircuitInput& in) {
                        // The sections of all six lines are checked before the first length is
                        // read, so the last line's section comes before the first line's length.
                        in.FnLineText[5] = "0";
                        in.LengthLineText[0] = "-1";
                    },
                    CalcOutcome::CalcFailed, kNeutral6},
        MessageCase{"LengthNegative1", [](CircuitInput& in) { in.LengthLineText[0] = "-1"; },
                    CalcOutcome::CalcFailed, "Неверная длина линии 1"},
        MessageCase{"LengthEmpty2", [](CircuitInput& in) { in.LengthLineText[1] = ""; }, CalcOutcome::CalcFailed,
                    "Неверная длина линии 2"},
        MessageCase{"LengthComma3", [](CircuitInput& in) { in.LengthLineText[2] = "1,5"; },
                    CalcOutcome::CalcFailed, "Неверная длина линии 3"},
        MessageCase{"LengthWithUnit4", [](CircuitInput& in) { in.LengthLineText[3] = "10 м"; },
                    CalcOutcome::CalcFailed, "Неверная длина линии 4"},
        MessageCase{"LengthOfUnusedSegment5", [](CircuitInput& in) { in.LengthLineText[4] = "-0.001"; },
                    CalcOutcome::CalcFailed, "Неверная длина линии 5"},
        MessageCase{"LengthBeforeCount6",
                    [](CircuitInput& in) {
                        in.LengthLineText[5] = "x";
                        in.QuanParLineText[0] = "0";
                    },
                    CalcOutcome::CalcFailed, "Неверная длина линии 6"},
        MessageCase{"CountZero1", [](CircuitInput& in) { in.QuanParLineText[0] = "0"; }, CalcOutcome::CalcFailed,
                    "Неверное количество параллельных проводов линии 1"},
        MessageCase{"CountCapital4", [](CircuitInput& in) { in.QuanParLineText[3] = "Нет"; },
                    CalcOutcome::CalcFailed, "Неверное количество параллельных проводов линии 4"},
        MessageCase{"CountNegative5", [](CircuitInput& in) { in.QuanParLineText[4] = "-2"; },
                    CalcOutcome::CalcFailed, "Неверное количество параллельных проводов линии 5"},
        MessageCase{"CountEmpty6", [](CircuitInput& in) { in.QuanParLineText[5] = ""; }, CalcOutcome::CalcFailed,
                    "Неверное количество параллельных проводов линии 6"},
        MessageCase{"CountBlankAround2", [](CircuitInput& in) { in.QuanParLineText[1] = "нет "; },
                    CalcOutcome::CalcFailed, "Неверное количество параллельных проводов линии 2"},
        MessageCase{"CountsSevenAndHundred",
                    [](CircuitInput& in) {
                        // Counts are not restricted to a short list of choices; any whole number
                        // tried here from 1 up passes.
                        in.QuanParLineText[1] = "7";
                        in.QuanParLineText[2] = "100";
                    },
                    CalcOutcome::CalcOk, nullptr},
        MessageCase{"CountBeforeArc",
                    [](CircuitInput& in) {
                        // A fractional count is refused, and it is reported before the arc, which
                        // is read after the counts.
                        in.QuanParLineText[5] = "1.5";
                        in.RArcText = "-1";
                    },
                    CalcOutcome::CalcFailed, "Неверное количество параллельных проводов линии 6"},
        MessageCase{"ArcTooLarge", [](CircuitInput& in) { in.RArcText = "40.5"; }, CalcOutcome::CalcFailed, kArc},
        MessageCase{"ArcNegative", [](CircuitInput& in) { in.RArcText = "-0.5"; }, CalcOutcome::CalcFailed, kArc},
        MessageCase{"ArcEmpty", [](CircuitInput& in) { in.RArcText = ""; }, CalcOutcome::CalcFailed, kArc},
        MessageCase{"ArcZero", [](CircuitInput& in) { in.RArcText = "0"; }, CalcOutcome::CalcOk, nullptr},
        MessageCase{"ArcForty", [](CircuitInput& in) { in.RArcText = "40"; }, CalcOutcome::CalcOk, nullptr}),
    [](const auto& info) { return std::string(info.param.tag); });

TEST(Calculate, CountNetAndOneAreEqual)
{
    CircuitInput in = RealisticInput();
    CalcRecord a, b;
    RecordingMessages messages;
    in.QuanParLineText[1] = "нет";
    ASSERT_EQ(Calculate(in, a, messages), CalcOutcome::CalcOk);
    // Just this text differs between the two runs. Both forms are stored as the number 1, so the
    // currents can be compared for exact equality.
    in.QuanParLineText[1] = "1";
    ASSERT_EQ(Calculate(in, b, messages), CalcOutcome::CalcOk);
    EXPECT_EQ(a.QuanParLine[1], 1);
    EXPECT_EQ(b.QuanParLine[1], 1);
    EXPECT_EQ(a.Iokz, b.Iokz);
}

// Step 7 fields of a record, to compare what a failure left.
std::vector<double> Step7(const CalcRecord& r)
{
    // Every value the last step writes goes into one list. Equal lists before and after a failed
    // run show that the run did not get as far as writing any result, so the old results stay
    // whole.
    std::vector<double> v;
    for (int i = 0; i < kSegmentCount; ++i) {
        v.push_back(r.RLine[i]);
        v.push_back(r.XLine[i]);
        v.push_back(r.ZLine[i]);
    }
    for (double d : {r.RLineSum, r.XLineSum, r.ZLineSum, r.Rsum, r.Xsum, r.Zsum, r.Iokz})
        v.push_back(d);
    return v;
}

// The record after a successful realistic run; each failure then runs on a copy.
class CalculateLeaves : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If this first run failed, `before` would hold nothing useful, so ASSERT ends the test
        // here. `after` starts as a full copy: a field that still equals `before` after the
        // failing run was not written by it, provided the second circuit has a different value
        // there.
        ASSERT_EQ(Calculate(RealisticInput(), before, messages), CalcOutcome::CalcOk);
        after = before;
        messages.Clear();
    }
    // A second circuit that differs from the first in every step, so that the fields
    // show which steps wrote them.
    static CircuitInput Changed()
    {
        // Segment 6 keeps its values, so it cannot show whether it was written. The length of the
        // unused segment 5 does change, from 100 to 50, and can therefore serve as a marker.
        CircuitInput in = RealisticInput();
        in.TransPowerText = "630";
        in.WindKindText = "Y/Y-0";
        SetSegment(in, 0, "95", "50", kCu, kPvc, "60", "3");
        SetSegment(in, 1, "35", "35", kAl, kAir, "40", "2");
        SetSegment(in, 2, "10", "6", kCu, kPaper, "30", "4");
        in.LengthLineText[3] = "25";
        in.LengthLineText[4] = "50";
        in.RArcText = "20";
        return in;
    }

    CalcRecord before;
    CalcRecord after;
    RecordingMessages messages;
};

TEST_F(CalculateLeaves, TransformerFailure)
{
    CircuitInput in = Changed();
    // A power that reads as a number but is not in the table. Power and scheme are stored before
    // the lookup, so they already describe the new circuit while the segments still hold the old
    // one.
    in.TransPowerText = "800";
    EXPECT_EQ(Calculate(in, after, messages), CalcOutcome::CalcFailed);
    EXPECT_EQ(after.TransPower, 800);
    EXPECT_EQ(after.WindKind, "Y/Y-0");
    EXPECT_TRUE(after.TransError);
    EXPECT_EQ(after.FfLine[0], "120");
    EXPECT_EQ(after.R0Phase[0], before.R0Phase[0]);
    EXPECT_EQ(after.LengthLine, before.LengthLine);
    EXPECT_EQ(Step7(after), Step7(before));
}

TEST_F(CalculateLeaves, NeutralLookupFailureOnSegment3)
{
    CircuitInput in = Changed();
    // The phase section of this segment is valid and the neutral one is unknown, so the failure
    // falls between the two lookups of a single segment.
    in.FnLineText[2] = "7";
    EXPECT_EQ(Calculate(in, after, messages), CalcOutcome::CalcFailed);
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{"Неизвестное сечение жилы"});
    // The transformer step had finished: 36.33 belongs to the new 630 kVA "Y/Y-0", where the first
    // run had 17.7.
    EXPECT_EQ(after.Rt, 36.33);
    // Segments 1 and 2 and the phase conductor of segment 3 hold this run's values.
    EXPECT_EQ(after.FfLine[0], "95");
    EXPECT_EQ(after.R0Phase[0], 0.195);
    EXPECT_EQ(after.R0Neutral[1], 0.894);
    EXPECT_EQ(after.X0Neutral[1], 0.3);
    EXPECT_EQ(after.R0Phase[2], 1.84);
    EXPECT_EQ(after.X0Phase[2], 0.073);
    // The failing segment's texts are written, its neutral values are not.
    EXPECT_EQ(after.FnLine[2], "7");
    EXPECT_EQ(after.StuffLine[2], kCu);
    EXPECT_EQ(after.R0Neutral[2], before.R0Neutral[2]);
    EXPECT_EQ(after.X0Neutral[2], before.X0Neutral[2]);
    // Later segments and steps are untouched.
    EXPECT_EQ(after.FfLine[3], before.FfLine[3]);
    // Lengths, counts and the arc are read after all sections, so a failed lookup leaves them from
    // the earlier run.
    EXPECT_EQ(after.LengthLine, before.LengthLine);
    EXPECT_EQ(after.QuanParLine, before.QuanParLine);
    EXPECT_EQ(after.Rother, before.Rother);
    EXPECT_EQ(Step7(after), Step7(before));
}

TEST_F(CalculateLeaves, LengthFailureOnSegment4)
{
    CircuitInput in = Changed();
    // The lengths are stored one by one as they are read. Segments 1 to 3 hold the new values, and
    // segment 5 keeps 100 instead of taking 50.
    in.LengthLineText[3] = "-25";
    EXPECT_EQ(Calculate(in, after, messages), CalcOutcome::CalcFailed);
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{"Неверная длина линии 4"});
    EXPECT_EQ(after.R0Phase[2], 1.84);
    EXPECT_EQ(after.LengthLine[0], 60);
    EXPECT_EQ(after.LengthLine[2], 30);
    EXPECT_EQ(after.LengthLine[4], before.LengthLine[4]);
    EXPECT_EQ(after.QuanParLine, before.QuanParLine);
    EXPECT_EQ(after.Rother, before.Rother);
    EXPECT_EQ(Step7(after), Step7(before));
}

TEST_F(CalculateLeaves, ArcFailure)
{
    CircuitInput in = Changed();
    // Just above the limit of 40. The arc is the last input read, so everything before it is
    // already new, yet the results still belong to the first circuit.
    in.RArcText = "41";
    EXPECT_EQ(Calculate(in, after, messages), CalcOutcome::CalcFailed);
    EXPECT_EQ(after.LengthLine[3], 25);
    EXPECT_EQ(after.QuanParLine[0], 3);
    EXPECT_EQ(after.QuanParLine[2], 4);
    EXPECT_EQ(Step7(after), Step7(before));
}

TEST_F(CalculateLeaves, LengthBeyondDoubleRaisesOverflow)
{
    CircuitInput in = Changed();
    // The text is a well-formed number, but a double ends near 1.8e308. The outcome is therefore
    // an exception and no message, unlike a text that is not a number.
    in.LengthLineText[2] = "1e400";
    // Caught by hand rather than with EXPECT_THROW, because the kind of fault and its text are
    // checked too.
    try {
        Calculate(in, after, messages);
        FAIL() << "no fault";
    } catch (const FloatingPointError& e) {
        EXPECT_EQ(e.Fault(), FloatFault::Overflow);
        EXPECT_STREQ(e.what(), "Floating point overflow");
    }
    EXPECT_TRUE(messages.entries.empty());
    // The second length was stored before the third one raised the fault; the exception does not
    // undo it.
    EXPECT_EQ(after.LengthLine[1], 40);
    EXPECT_EQ(after.QuanParLine, before.QuanParLine);
    EXPECT_EQ(Step7(after), Step7(before));
}

TEST_F(CalculateLeaves, SectionBeyondInt64RaisesInvalid)
{
    CircuitInput in = Changed();
    // 1e30 fits easily into a double but not into a 64-bit integer, which ends near 9.2e18. That
    // makes the fault Invalid and not Overflow.
    in.FnLineText[1] = "1e30";
    try {
        Calculate(in, after, messages);
        FAIL() << "no fault";
    } catch (const FloatingPointError& e) {
        EXPECT_EQ(e.Fault(), FloatFault::Invalid);
    }
    EXPECT_TRUE(messages.entries.empty());
    // The phase conductor is looked up first, so its new value stays although the neutral section
    // of the same segment raised the fault.
    EXPECT_EQ(after.R0Phase[1], 0.894);
    EXPECT_EQ(after.R0Neutral[1], before.R0Neutral[1]);
    EXPECT_EQ(Step7(after), Step7(before));
}

TEST_F(CalculateLeaves, SegmentProductOverflowStopsAtThatField)
{
    // 24.6 mOhm/m over 1e308 m leaves the double range in RLine[1].
    CircuitInput in = DefaultInput();
    SetSegment(in, 0, "4", "4", kCu, kPvc, "1", "нет");
    // 24.6 * 1e308 is 2.46e309, above the largest double of about 1.8e308. The length alone is
    // still in range, so reading the input succeeds and the fault comes from the product.
    SetSegment(in, 1, "1.5", "1.5", kCu, kPvc, "1e308", "нет");
    EXPECT_THROW(Calculate(in, after, messages), FloatingPointError);
    EXPECT_NEAR(after.RLine[0], 9.26, 1e-12);
    EXPECT_EQ(after.RLine[1], before.RLine[1]);
    // RLine[0] is new here while XLine[0] is old: the resistances of the segments are worked out
    // before the first reactance.
    EXPECT_EQ(after.XLine[0], before.XLine[0]);
    EXPECT_EQ(after.Iokz, before.Iokz);
}

TEST_F(CalculateLeaves, LineSumOverflowKeepsTheSegmentsWritten)
{
    // Each segment alone fits (0.308 mOhm/m over 1e308 m), six together do not.
    CircuitInput in = DefaultInput();
    // Each product is 3.08e307 and fits. Six of them make 1.848e308, just over the limit of about
    // 1.797e308, so the fault comes from the sum.
    for (int i = 0; i < kSegmentCount; ++i)
        SetSegment(in, i, "120", "120", kCu, kPvc, "1e308", "нет");
    try {
        Calculate(in, after, messages);
        FAIL() << "no fault";
    } catch (const FloatingPointError& e) {
        EXPECT_EQ(e.Fault(), FloatFault::Overflow);
    }
    for (int i = 0; i < kSegmentCount; ++i) {
        EXPECT_TRUE(std::isfinite(after.RLine[i]));
        // The allowance looks huge but is about 3e-13 of the expected value.
        EXPECT_NEAR(after.RLine[i], 0.308e308, 1e295);
    }
    EXPECT_EQ(after.RLineSum, before.RLineSum);
    // The resistances are summed before the reactances are started, so a fault in that sum leaves
    // XLine as it was.
    EXPECT_EQ(after.XLine, before.XLine);
    EXPECT_EQ(after.Iokz, before.Iokz);
}

TEST(Calculate, ModulusOfHugeValuesDoesNotOverflowInTheSquares)
{
    // RLine about 1e300: its square leaves the double range, the extended sum does not.
    CircuitInput in = DefaultInput();
    // 24.6 * 4e298 = 9.84e299 mOhm, whose square would be near 1e600. The modulus itself is well
    // within range, so the run has to succeed.
    SetSegment(in, 0, "1.5", "1.5", kCu, kPvc, "4e298", "нет");
    CalcRecord record;
    RecordingMessages messages;
    ASSERT_EQ(Calculate(in, record, messages), CalcOutcome::CalcOk);
    // 1e286 is about 1e-14 of the value. std::hypot serves as the reference because it avoids
    // overflow in the intermediate squares.
    EXPECT_NEAR(record.ZLine[0], std::hypot(record.RLine[0], record.XLine[0]), 1e286);
    EXPECT_GT(record.Zsum, 9.8e299);
    // 231000 / 9.84e299 is about 2.3e-295: tiny, but still far above the smallest normal double,
    // so it must not become zero.
    EXPECT_GT(record.Iokz, 0);
    EXPECT_LT(record.Iokz, 1e-294);
}

} // namespace
