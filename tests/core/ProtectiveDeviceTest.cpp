// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/PlatformError.h"
#include "common/RecordingMessages.h"
#include "device/ProtectiveDevice.h"
#include "TestCircuit.h"

using namespace zomir;
using namespace zomir::test;

namespace {

// Device texts are turned into a trip current by CalculateTripCurrent, which also writes the
// display texts and runs the verdict against the Iokz already in the record; the tests check all
// of these together. The record is shared state that outlives a call, so much of the checking is
// about what a rejected input has changed and what it has left from the device before.
// AlertDeviceDefence repeats the verdict after a later calculation, and ResetDeviceDefence clears
// the device. Fuse currents come from FuseTable through LookupFuse, whose contents and refusals
// are tested last.
const char* const kTime5 = "Тср < 5 с";
const char* const kTime04 = "Тср < 0,4 с";
const char* const kTrips = "Срабатывание за нормативное время";
const char* const kNoTrip = "Несрабатывание за нормативное время";
const char* const kUndefined = "В расчете не определен";
// Expected when a trip current exists but Iokz is still 0.
const char* const kNoCalc = "Выполните расчет тока однофазного короткого замыкания";

struct TripCase {
    const char* tag;
    DeviceInput input;
    double tokSR;
    const char* typeDD;
    const char* toknom;
    const char* kz;
    const char* tokSRText;
};

// GoogleTest finds this overload when it prints a parameter, so a failure shows the tag instead of
// raw bytes.
void PrintTo(const TripCase& c, std::ostream* os) { *os << c.tag; }

class TripCurrent : public ::testing::TestWithParam<TripCase> {};

// Iokz is set before the call because a successful CalculateTripCurrent ends with the verdict. The
// texts are compared literally, which also pins the mix of Latin and Cyrillic letters in them.
TEST_P(TripCurrent, ComputesTextsAndRunsVerdict)
{
    const TripCase& c = GetParam();
    CalcRecord record;
    record.Iokz = 500;
    RecordingMessages messages;
    ASSERT_TRUE(CalculateTripCurrent(c.input, record, messages, NumberFormat{}));
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_DOUBLE_EQ(record.TokSR, c.tokSR);
    EXPECT_EQ(record.TypeDDText, c.typeDD);
    EXPECT_EQ(record.ToknomText, c.toknom);
    EXPECT_EQ(record.KZText, c.kz);
    EXPECT_EQ(record.TokSRText, c.tokSRText);
    // DeviceKind is 1 for a breaker and 2 for a fuse.
    EXPECT_EQ(record.DeviceKind, c.input.AVSelected ? 1 : 2);
    // The verdict ran against Iokz = 500.
    if (c.tokSR <= 0)
        EXPECT_EQ(record.StatusDDText, kUndefined);
    else
        EXPECT_EQ(record.StatusDDText, 500 >= c.tokSR ? kTrips : kNoTrip);
}

const char* const kBreaker = "Автоматический выключатель";

// A breaker's trip current is rating * multiple * factor, as in 6.3 * 20 * 1.25 = 157.5. With a
// release current given instead, the rating drops out: 250 * 1.2 = 300. A fuse takes its current
// from the table and multiplies it by the factor: 330 * 1.1 = 363 for 5 s and 600 * 1.1 = 660 for
// 0.4 s. The table key is the integer part of the rating, so 6.3 and 6.9 both find row 6. Rating
// and factor are shown as typed, with leading spaces and trailing zeros kept.
INSTANTIATE_TEST_SUITE_P(
    Table, TripCurrent,
    ::testing::Values(
        // "Iном=", "Iср=" begin with Latin I, "Кз=" with Cyrillic К, "Kз=" with Latin K; " А" is Cyrillic.
        TripCase{"Breaker16C", Breaker("16", "10 (\"C\")", "1.1"), 176, kBreaker, "Iном=16 А", "Кз=1.1",
                 "Iср=176 А"},
        TripCase{"BreakerA", Breaker("25", "3 (\"A\")", "1"), 75, kBreaker, "Iном=25 А", "Кз=1", "Iср=75 А"},
        TripCase{"BreakerB", Breaker("10", "5 (\"B\")", "1.3"), 65, kBreaker, "Iном=10 А", "Кз=1.3", "Iср=65 А"},
        TripCase{"BreakerD", Breaker("6.3", "20 (\"D\")", "1.25"), 157.5, kBreaker, "Iном=6.3 А", "Кз=1.25",
                 "Iср=157.5 А"},
        TripCase{"BreakerMultiple12", Breaker("40", "12", "1.1"), 528, kBreaker, "Iном=40 А", "Кз=1.1",
                 "Iср=528 А"},
        TripCase{"BreakerMultiple2_5", Breaker("100", "2.5", "1"), 250, kBreaker, "Iном=100 А", "Кз=1",
                 "Iср=250 А"},
        TripCase{"BreakerReleaseCurrent", Breaker("63", "250", "1.2", true), 300, kBreaker, "Iном=63 А", "Кз=1.2",
                 "Iср=300 А"},
        TripCase{"BreakerRatedZero", Breaker("0", "10 (\"C\")", "1.1"), 0, kBreaker, "Iном=0 А", "Кз=1.1",
                 "Iср=0 А"},
        TripCase{"BreakerTextsAsTyped", Breaker("  16", "10 (\"C\")", "1.10"), 176, kBreaker, "Iном=  16 А",
                 "Кз=1.10", "Iср=176 А"},
        TripCase{"FusePPN63_5s", Fuse("ППН", "63", kTime5, "1.1"), 363, "Плавкий предохранитель (ППН)",
                 "Iном=63 А", "Kз=1.1", "Iср=363 А"},
        TripCase{"FusePPN63_04s", Fuse("ППН", "63", kTime04, "1.1"), 660, "Плавкий предохранитель (ППН)",
                 "Iном=63 А", "Kз=1.1", "Iср=660 А"},
        TripCase{"FuseNPN6_3", Fuse("НПН", "6.3", kTime04, "1.0"), 80, "Плавкий предохранитель (НПН)",
                 "Iном=6.3 А", "Kз=1.0", "Iср=80 А"},
        TripCase{"FuseNPN6_9", Fuse("НПН", "6.9", kTime5, "1"), 55, "Плавкий предохранитель (НПН)", "Iном=6.9 А",
                 "Kз=1", "Iср=55 А"},
        TripCase{"FusePN2_31_5", Fuse("ПН2", "31.5", kTime5, "1.5"), 600, "Плавкий предохранитель (ПН2)",
                 "Iном=31.5 А", "Kз=1.5", "Iср=600 А"},
        TripCase{"FusePN2_630", Fuse("ПН2", "630", kTime04, "1"), 14000, "Плавкий предохранитель (ПН2)",
                 "Iном=630 А", "Kз=1", "Iср=14000 А"},
        TripCase{"FusePPN1250", Fuse("ППН", "1250", kTime04, "1"), 22000, "Плавкий предохранитель (ППН)",
                 "Iном=1250 А", "Kз=1", "Iср=22000 А"},
        TripCase{"FuseFactorZero", Fuse("ППН", "2", kTime5, "0"), 0, "Плавкий предохранитель (ППН)", "Iном=2 А",
                 "Kз=0", "Iср=0 А"}),
    [](const auto& info) { return std::string(info.param.tag); });

// Each failing check: its message and what it has already changed. The record starts from
// a successful breaker computation, so untouched fields show the breaker's values.
struct FailCase {
    const char* tag;
    DeviceInput input;
    const char* message;
    // The kind expected after the failure; it changes even when the first value is rejected.
    int32_t deviceKind;
    const char* typeDD;  // expected TypeDDText
    const char* toknom;
    const char* kz;
    // 0 where the type is not recognised, and the mark 3 where the run stops before looking at the
    // type.
    int32_t fuseType;
    int32_t fuseTime;
    // Stays at the breaker's 176 except for an unknown fuse type, which sets it to 0.
    double tokSR;
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.tag; }

class TripFails : public ::testing::TestWithParam<FailCase> {};

// The first call must succeed, so that the record holds real values to lose; the second is the
// failing one under test.
TEST_P(TripFails, ShowsOneMessageAndLeavesTheRest)
{
    const FailCase& c = GetParam();
    CalcRecord record;
    record.Iokz = 100;
    RecordingMessages messages;
    ASSERT_TRUE(CalculateTripCurrent(Breaker("16", "10 (\"C\")", "1.1"), record, messages, NumberFormat{}));
    // Marks that show whether a failing run wrote them.
    record.TypeDDText = "prior type";
    // No device kind in the table expects 0, so a value left at 0 would reveal that the kind was
    // not written.
    record.DeviceKind = 0;
    record.FuseType = 3;
    record.FuseTime = 1;
    // The copy is taken after the marks are set and before the failing call, so it stands for the
    // exact state that call receives.
    const CalcRecord before = record;
    messages.Clear();

    EXPECT_FALSE(CalculateTripCurrent(c.input, record, messages, NumberFormat{}));
    // Comparing the whole list shows that checking stops at the first bad value: one message, even
    // where two inputs are wrong.
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(record.DeviceKind, c.deviceKind);
    EXPECT_EQ(record.TypeDDText, c.typeDD);
    EXPECT_EQ(record.ToknomText, c.toknom);
    EXPECT_EQ(record.KZText, c.kz);
    EXPECT_EQ(record.FuseType, c.fuseType);
    EXPECT_EQ(record.FuseTime, c.fuseTime);
    EXPECT_DOUBLE_EQ(record.TokSR, c.tokSR);
    // A failure never touches these.
    EXPECT_EQ(record.TokSRText, before.TokSRText);
    EXPECT_EQ(record.StatusDDText, before.StatusDDText);
    EXPECT_EQ(record.TimeSRText, before.TimeSRText);
}

// The mark set by the test. The rating and factor texts below are what the successful 16 A breaker
// left behind.
const char* const kOldType = "prior type";
const char* const kOldNom = "Iном=16 А";
const char* const kOldKz = "Кз=1.1";
const char* const kNoRelease = "Неверная величина коэффициента независимого расцепителя";
const char* const kBadTime = "Неправильно указано время срабатывания";
const char* const kBadType = "Неправильно указан тип предохранителя";
const char* const kNoRating = "Неизвестный номинальный ток плавкой вставки предохранителя.";

// The cases pin the order of checks. A breaker writes its kind and type first, then checks rating,
// multiple or release current, and factor, and a text is updated once its value has passed. A fuse
// checks rating and factor before it touches the type, then the time, then whether the type was
// known, and last the table. That is why TimeBeforeType, with both time and type wrong, reports
// the time but already has FuseType 0. A breaker factor below 1 is refused, whereas a fuse factor
// is refused when negative.
INSTANTIATE_TEST_SUITE_P(
    Table, TripFails,
    ::testing::Values(
        FailCase{"BreakerRatedComma", Breaker("1,6", "10 (\"C\")", "1.1"),
                 "Неверная величина номинального тока расцепителя автоматического выключателя", 1, kBreaker,
                 kOldNom, kOldKz, 3, 1, 176},
        FailCase{"BreakerRatedNegative", Breaker("-16", "10 (\"C\")", "1.1"),
                 "Неверная величина номинального тока расцепителя автоматического выключателя", 1, kBreaker,
                 kOldNom, kOldKz, 3, 1, 176},
        FailCase{"MultipleZero", Breaker("25", "0", "1.1"), kNoRelease, 1, kBreaker, "Iном=25 А", kOldKz, 3, 1,
                 176},
        FailCase{"MultipleNegative", Breaker("25", "-3", "1.1"), kNoRelease, 1, kBreaker, "Iном=25 А", kOldKz, 3,
                 1, 176},
        FailCase{"MultipleTrailingLetter", Breaker("25", "7 x", "1.1"), kNoRelease, 1, kBreaker, "Iном=25 А",
                 kOldKz, 3, 1, 176},
        FailCase{"MultipleCyrillicC", Breaker("25", "10 (\"С\")", "1.1"), kNoRelease, 1, kBreaker, "Iном=25 А",
                 kOldKz, 3, 1, 176},
        FailCase{"ReleaseCurrentEmpty", Breaker("25", "", "1.1", true),
                 "Неверная величина тока независимого расцепителя", 1, kBreaker, "Iном=25 А", kOldKz, 3, 1, 176},
        FailCase{"BreakerFactorBelowOne", Breaker("25", "10 (\"C\")", "0.99"),
                 "Неверная величина коэффициента запаса автоматического выключателя", 1, kBreaker, "Iном=25 А",
                 kOldKz, 3, 1, 176},
        FailCase{"BreakerFactorComma", Breaker("25", "250", "1,1", true),
                 "Неверная величина коэффициента запаса автоматического выключателя", 1, kBreaker, "Iном=25 А",
                 kOldKz, 3, 1, 176},
        FailCase{"FuseRatingEmpty", Fuse("ППН", "", kTime5, "1"),
                 "Неверная величина тока плавкой вставки предохранителя", 2, kOldType, kOldNom, kOldKz, 3, 1, 176},
        FailCase{"FuseFactorNegative", Fuse("ППН", "63", kTime5, "-1"),
                 "Неверная величина коэффициента запаса плавкой вставки предохранителя", 2, kOldType, "Iном=63 А",
                 kOldKz, 3, 1, 176},
        FailCase{"TimeWrongKnownType", Fuse("ПН2", "63", "Тср < 1 с", "1"), kBadTime, 2,
                 "Плавкий предохранитель (ПН2)", "Iном=63 А", "Kз=1", 2, 1, 176},
        FailCase{"TimeBeforeType", Fuse("ПП", "63", "Тср < 1 с", "1"), kBadTime, 2, kOldType, "Iном=63 А", "Kз=1",
                 0, 1, 176},
        FailCase{"TimeLatinT", Fuse("ППН", "63", "Tср < 5 с", "1"), kBadTime, 2, "Плавкий предохранитель (ППН)",
                 "Iном=63 А", "Kз=1", 1, 1, 176},
        FailCase{"TypeUnknown", Fuse("ПП", "63", kTime04, "1.1"), kBadType, 2, kOldType, "Iном=63 А", "Kз=1.1", 0,
                 2, 0},
        FailCase{"TypeLowerCase", Fuse("ппн", "63", kTime5, "1.1"), kBadType, 2, kOldType, "Iном=63 А", "Kз=1.1",
                 0, 1, 0},
        FailCase{"RatingNotInPN2", Fuse("ПН2", "32", kTime04, "1"), kNoRating, 2, "Плавкий предохранитель (ПН2)",
                 "Iном=32 А", "Kз=1", 2, 2, 176},
        FailCase{"RatingBelowTable", Fuse("ППН", "0.5", kTime5, "1"), kNoRating, 2,
                 "Плавкий предохранитель (ППН)", "Iном=0.5 А", "Kз=1", 1, 1, 176},
        // 2^32 + 63: the integer part is compared whole, not by its low 32 bits.
        FailCase{"RatingBeyondInt32", Fuse("НПН", "4294967359", kTime5, "1"), kNoRating, 2,
                 "Плавкий предохранитель (НПН)", "Iном=4294967359 А", "Kз=1", 3, 1, 176}),
    [](const auto& info) { return std::string(info.param.tag); });

// The regional separators shape the result text and nothing else. The inputs are still read with a
// point, so "2.5" parses under a comma format: 2.5 * 3 * 1.1 = 8.25, shown as 8,25.
TEST(DeviceDefence, DecimalSeparatorOfTheRegionalSettings)
{
    CalcRecord record;
    RecordingMessages messages;
    NumberFormat comma;
    comma.DecimalSeparator = ",";
    // A thousand separator is set so that its absence from 33000 proves something.
    comma.ThousandSeparator = "\u00A0";
    ASSERT_TRUE(CalculateTripCurrent(Breaker("2.5", "3 (\"A\")", "1.1"), record, messages, comma));
    EXPECT_EQ(record.TokSRText, "Iср=8,25 А");
    ASSERT_TRUE(CalculateTripCurrent(Fuse("ППН", "1250", kTime04, "1.5"), record, messages, comma));
    EXPECT_EQ(record.TokSRText, "Iср=33000 А");  // no grouping
}

// Faults leave by exception, unlike the rejected inputs above, which return false with a message.
// The values are well-formed numbers, so no message may appear, and the earlier trip current and
// its text must survive.
TEST(DeviceDefence, FaultsOfHugeValues)
{
    CalcRecord record;
    RecordingMessages messages;
    ASSERT_TRUE(CalculateTripCurrent(Breaker("16", "10 (\"C\")", "1.1"), record, messages, NumberFormat{}));
    const CalcRecord before = record;

    // A rating beyond the 64-bit range cannot be truncated to a table key.
    try {
        // 1e30 is far above 2^63, about 9.2e18, so its integer part has no 64-bit value.
        CalculateTripCurrent(Fuse("ППН", "1e30", kTime5, "1"), record, messages, NumberFormat{});
        FAIL() << "no fault";
    } catch (const FloatingPointError& e) {
        EXPECT_EQ(e.Fault(), FloatFault::Invalid);
    }
    EXPECT_EQ(record.TokSR, before.TokSR);
    EXPECT_EQ(record.TokSRText, before.TokSRText);

    // A product beyond the double range is the overflow fault, not an infinite trip current.
    try {
        // 1e300 * 20 = 2e301 still fits a double, but times 1e10 it passes the limit of about
        // 1.8e308.
        CalculateTripCurrent(Breaker("1e300", "20 (\"D\")", "1e10"), record, messages, NumberFormat{});
        FAIL() << "no fault";
    } catch (const FloatingPointError& e) {
        EXPECT_EQ(e.Fault(), FloatFault::Overflow);
    }
    EXPECT_EQ(record.TokSR, before.TokSR);
    EXPECT_EQ(record.TokSRText, before.TokSRText);
    // The verdict must not have run, because the fault comes before the trip current is stored.
    EXPECT_EQ(record.StatusDDText, before.StatusDDText);
    EXPECT_TRUE(messages.entries.empty());
}

// A rejected type clears the number but neither its text nor the verdict, so the record is briefly
// inconsistent: TokSR is 0 while the text still reads 363, from 330 * 1.1. Running
// AlertDeviceDefence brings the status into line.
TEST(DeviceDefence, RejectedTypeZeroesTripCurrentAfterFuseSuccess)
{
    CalcRecord record;
    record.Iokz = 1000;
    RecordingMessages messages;
    ASSERT_TRUE(CalculateTripCurrent(Fuse("ППН", "63", kTime5, "1.1"), record, messages, NumberFormat{}));
    ASSERT_EQ(record.StatusDDText, kTrips);
    EXPECT_FALSE(CalculateTripCurrent(Fuse("ПП", "63", kTime5, "1.1"), record, messages, NumberFormat{}));
    EXPECT_EQ(record.TokSR, 0);
    EXPECT_EQ(record.TokSRText, "Iср=363 А");  // still the last computed trip current
    EXPECT_EQ(record.TypeDDText, "Плавкий предохранитель (ППН)");
    AlertDeviceDefence(record);
    EXPECT_EQ(record.StatusDDText, kUndefined);
}

// The record can mix two devices: the kind already says fuse while the trip current is still the
// breaker's 16 * 10 * 1.1 = 176. The next verdict uses that mixture.
TEST(DeviceDefence, FailedFuseAfterBreakerKeepsBreakerTripCurrent)
{
    CalcRecord record;
    RecordingMessages messages;
    ASSERT_TRUE(CalculateTripCurrent(Breaker("16", "10 (\"C\")", "1.1"), record, messages, NumberFormat{}));
    EXPECT_EQ(record.StatusDDText, kNoCalc);  // no calculation yet
    EXPECT_EQ(record.TimeSRText, "---");
    EXPECT_FALSE(CalculateTripCurrent(Fuse("ППН", "abc", kTime5, "1"), record, messages, NumberFormat{}));
    EXPECT_EQ(record.DeviceKind, 2);
    // The rating is checked before the time, so the fuse time keeps its initial 0.
    EXPECT_EQ(record.FuseTime, 0);
    EXPECT_DOUBLE_EQ(record.TokSR, 176);
    record.Iokz = 150;  // the next calculation
    AlertDeviceDefence(record);
    // 150 is below the remaining 176. A fuse kind with no time set falls to the 0.4 s wording.
    EXPECT_EQ(record.StatusDDText, kNoTrip);
    EXPECT_EQ(record.TimeSRText, "Тср > 0,4 с");
}

struct VerdictCase {
    const char* tag;
    double iokz;
    double tokSR;
    int32_t deviceKind;
    int32_t fuseTime;
    const char* status;
    const char* timeSR;
};

class Verdict : public ::testing::TestWithParam<VerdictCase> {};

// Fields are set directly, without CalculateTripCurrent, to reach combinations that a single
// successful run does not produce.
TEST_P(Verdict, StatusAndTime)
{
    const VerdictCase& c = GetParam();
    CalcRecord record;
    record.Iokz = c.iokz;
    record.TokSR = c.tokSR;
    record.DeviceKind = c.deviceKind;
    record.FuseTime = c.fuseTime;
    // A mark: where it survives, the verdict did not write the time text.
    record.TimeSRText = "old";
    AlertDeviceDefence(record);
    EXPECT_EQ(record.StatusDDText, c.status);
    EXPECT_EQ(record.TimeSRText, c.timeSR);
}

// An undefined trip current is tested before a missing calculation: with both at 0 the status is
// undefined, and with 0 against 176 it asks for the calculation. Equality counts as a trip. The
// time text is "<" on a trip and ">" otherwise; 5 s needs both a fuse and time 1, and a breaker
// shows 0.4 s whatever fuse time is left in the record. Kind 0 gets a status but no time text.
INSTANTIATE_TEST_SUITE_P(
    Table, Verdict,
    ::testing::Values(VerdictCase{"BreakerTrips", 500, 176, 1, 0, kTrips, "Тср < 0,4 с"},
                      VerdictCase{"EqualityTrips", 176, 176, 1, 2, kTrips, "Тср < 0,4 с"},
                      VerdictCase{"BreakerNoTrip", 175.9, 176, 1, 1, kNoTrip, "Тср > 0,4 с"},
                      VerdictCase{"Fuse5sTrips", 400, 363, 2, 1, kTrips, "Тср < 5 с"},
                      VerdictCase{"Fuse5sNoTrip", 300, 363, 2, 1, kNoTrip, "Тср > 5 с"},
                      VerdictCase{"Fuse04sTrips", 700, 660, 2, 2, kTrips, "Тср < 0,4 с"},
                      VerdictCase{"Fuse04sNoTrip", 600, 660, 2, 2, kNoTrip, "Тср > 0,4 с"},
                      VerdictCase{"FuseTimeUnsetNoTrip", 100, 176, 2, 0, kNoTrip, "Тср > 0,4 с"},
                      VerdictCase{"NoDeviceKindTrips", 100, 50, 0, 0, kTrips, "old"},
                      VerdictCase{"NoDeviceKindNoTrip", 10, 50, 0, 0, kNoTrip, "old"},
                      VerdictCase{"NothingComputed", 0, 0, 0, 0, kUndefined, "old"},
                      VerdictCase{"NoDeviceYet", 3483, 0, 0, 0, kUndefined, "old"},
                      VerdictCase{"NoCalculationYet", 0, 176, 1, 0, kNoCalc, "old"},
                      VerdictCase{"AfterReset", 3483, -1, 1, 0, kUndefined, "old"}),
    [](const auto& info) { return std::string(info.param.tag); });

// Reset uses -1 as the trip current, which the verdict reads as undefined just like 0. The kind,
// fuse type and fuse time keep their values, so they do not tell whether a device is set; TokSR
// does.
TEST(DeviceDefence, ResetLeavesTripCurrentUndefined)
{
    CalcRecord record;
    record.Iokz = 3483;
    RecordingMessages messages;
    ASSERT_TRUE(CalculateTripCurrent(Fuse("ППН", "63", kTime5, "1.1"), record, messages, NumberFormat{}));
    ASSERT_EQ(record.TimeSRText, "Тср < 5 с");
    ResetDeviceDefence(record);
    for (const std::string* text :
         {&record.TypeDDText, &record.ToknomText, &record.KZText, &record.TokSRText, &record.TimeSRText})
        EXPECT_EQ(*text, "---");
    EXPECT_EQ(record.TokSR, -1.0);
    EXPECT_EQ(record.StatusDDText, kUndefined);
    EXPECT_EQ(record.DeviceKind, 2);
    EXPECT_EQ(record.FuseType, 1);
    EXPECT_EQ(record.FuseTime, 1);
    // Iokz is still 3483, so a leftover positive trip current would produce a real verdict here.
    AlertDeviceDefence(record);  // a later calculation
    EXPECT_EQ(record.StatusDDText, kUndefined);
    EXPECT_EQ(record.TimeSRText, "---");
}

// Fuse types count from 1 and the table from 0, hence type - 1. Time 1 selects the 5 s column and
// time 2 the 0.4 s column. Each row is looked up by its own rating, which ties LookupFuse to the
// table row by row.
TEST(DeviceDefence, FuseTableInvariants)
{
    const size_t sizes[3] = {24, 15, 8};
    for (int type = 1; type <= 3; ++type) {
        const auto rows = FuseTable[type - 1];
        EXPECT_EQ(rows.size(), sizes[type - 1]) << "type " << type;
        for (size_t k = 0; k < rows.size(); ++k) {
            // Strictly rising ratings mean sorted rows without duplicate keys. The first row has
            // no predecessor, and k - 1 would wrap round for an unsigned 0.
            if (k > 0) {
                EXPECT_GT(rows[k].Rating_A, rows[k - 1].Rating_A) << "type " << type;
            }
            // A link melts faster only at a higher current.
            EXPECT_GT(rows[k].Current04s_A, rows[k].Current5s_A) << "type " << type << " key " << rows[k].Rating_A;
            double current = 0;
            ASSERT_TRUE(LookupFuse(type, 1, rows[k].Rating_A, current));
            EXPECT_EQ(current, rows[k].Current5s_A);
            ASSERT_TRUE(LookupFuse(type, 2, rows[k].Rating_A, current));
            EXPECT_EQ(current, rows[k].Current04s_A);
        }
    }
    // The value -5 shows that a refused lookup leaves the output alone.
    double current = -5;
    // The key's low 32 bits are exactly 63, a rating in the table, so a narrowed comparison would
    // wrongly find it. The next two lines try a type and a time outside the accepted numbers.
    EXPECT_FALSE(LookupFuse(1, 1, 63 + (int64_t{1} << 32), current));
    EXPECT_FALSE(LookupFuse(0, 1, 63, current));
    EXPECT_FALSE(LookupFuse(1, 3, 63, current));
    EXPECT_EQ(current, -5);
}

} // namespace
