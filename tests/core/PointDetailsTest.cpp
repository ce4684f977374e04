// SPDX-License-Identifier: MIT
// How a point keeps the inputs it was calculated from: the details the main window takes after
// a run of calculations and device confirmations, that recalculating them gives the record the
// point keeps, and that a point whose device part no device's inputs give keeps its circuit and
// that part as the program showed it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ProjectFixtures.h"
#include "TestCircuit.h"
#include "calc/ShortCircuit.h"
#include "common/RecordingMessages.h"
#include "device/ProtectiveDevice.h"
#include "report/PointDetails.h"
#include "report/ReportPoint.h"

namespace zomir {
namespace {

using test::Breaker;
using test::Fuse;

// The main window's part in it: the program's record and the inputs it keeps track of.
struct Session {
    CalcRecord record;
    CircuitInput circuit;
    bool hasDevice = false;
    DeviceInput device;
    RecordingMessages messages;
    NumberFormat format;

    void Calc(const CircuitInput& in)
    {
        ASSERT_EQ(Calculate(in, record, messages), CalcOutcome::CalcOk);
        AlertDeviceDefence(record);
        circuit = in;
    }
    // "Да": the device counts only when it was accepted.
    void Confirm(const DeviceInput& in)
    {
        if (CalculateTripCurrent(in, record, messages, format)) {
            hasDevice = true;
            device = in;
        }
    }
    void Reset()
    {
        ResetDeviceDefence(record);
        hasDevice = false;
    }
};

enum class Expect {
    SameRecord,  // details whose record is the program's record, every field of it
    SameRow,     // details that give the same row and verdict; the program's record keeps more
    AsShown,     // the circuit's inputs, and the device's part as the program's record shows it
};

struct FlowCase {
    const char* tag;
    std::function<void(Session&)> steps;
    Expect expect;
};

void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.tag; }

class DetailsFlowTest : public ::testing::TestWithParam<FlowCase> {};

TEST_P(DetailsFlowTest, RecalculationGivesTheStoredRecord)
{
    const FlowCase& c = GetParam();
    Session s;
    c.steps(s);
    const PointDetailsPtr details = DetailsForPoint(s.record, s.circuit, s.hasDevice, s.device, s.format);
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->Circuit, s.circuit);
    // What the row and the verdict show, whichever way the details keep the device.
    EXPECT_EQ(MakeReportRow("К-1", details->Record, s.format).Cells, MakeReportRow("К-1", s.record, s.format).Cells);
    EXPECT_EQ(details->Record.StatusDDText, s.record.StatusDDText);
    CalcRecord again;
    RecordingMessages messages;
    if (c.expect == Expect::AsShown) {
        EXPECT_TRUE(details->DeviceAsShown);
        EXPECT_FALSE(details->HasDevice);
        EXPECT_EQ(details->Device, DeviceInput{});
        // The circuit alone calculates again; the device's part is the program's.
        ASSERT_TRUE(RecalculatePoint(details->Circuit, false, {}, s.format, messages, again));
        ApplyShownDevice(again, s.record.TokSR, s.record.TimeSRText, s.record.StatusDDText, s.format);
        EXPECT_EQ(again, details->Record);
        EXPECT_EQ(details->Record.TokSR, s.record.TokSR);
        EXPECT_EQ(details->Record.TimeSRText, s.record.TimeSRText);
        EXPECT_TRUE(messages.entries.empty());
        return;
    }
    EXPECT_FALSE(details->DeviceAsShown);
    EXPECT_EQ(details->HasDevice, s.hasDevice);
    EXPECT_EQ(details->Device, s.device);
    // The stored texts calculate again to the stored record.
    ASSERT_TRUE(RecalculatePoint(details->Circuit, details->HasDevice, details->Device, s.format, messages, again));
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(again, details->Record);
    if (c.expect == Expect::SameRecord)
        EXPECT_EQ(details->Record, s.record);
    else
        EXPECT_NE(details->Record, s.record);
}

const DeviceInput kBreaker = Breaker("16", "10 (\"C\")", "1.1");
const DeviceInput kFuse = Fuse("НПН", "63", "Тср < 0,4 с", "1.1");

INSTANTIATE_TEST_SUITE_P(
    Flows, DetailsFlowTest,
    ::testing::Values(
        FlowCase{"calculation_only", [](Session& s) { s.Calc(FeederCircuit()); }, Expect::SameRecord},
        FlowCase{"default_circuit", [](Session& s) { s.Calc(test::DefaultInput()); }, Expect::SameRecord},
        FlowCase{"breaker_after_calculation",
                 [](Session& s) {
                     s.Calc(FeederCircuit());
                     s.Confirm(kBreaker);
                 },
                 Expect::SameRecord},
        FlowCase{"breaker_before_calculation",
                 [](Session& s) {
                     s.Confirm(kBreaker);
                     s.Calc(FeederCircuit());
                 },
                 Expect::SameRecord},
        FlowCase{"fuse_that_does_not_trip",
                 [](Session& s) {
                     s.Calc(FeederCircuit("2000"));
                     s.Confirm(Fuse("ППН", "1250", "Тср < 5 с", "1.2"));
                 },
                 Expect::SameRecord},
        FlowCase{"new_circuit_after_device",
                 [](Session& s) {
                     s.Calc(test::DefaultInput());
                     s.Confirm(kFuse);
                     s.Calc(FeederCircuit("40"));
                 },
                 Expect::SameRecord},
        FlowCase{"reset_after_breaker",
                 [](Session& s) {
                     s.Calc(FeederCircuit());
                     s.Confirm(kBreaker);
                     s.Reset();
                 },
                 Expect::SameRow},
        FlowCase{"fuse_after_breaker",
                 [](Session& s) {
                     s.Calc(FeederCircuit());
                     s.Confirm(kBreaker);
                     s.Confirm(kFuse);
                 },
                 Expect::SameRow},
        FlowCase{"refused_safety_factor_after_breaker",
                 [](Session& s) {
                     s.Calc(FeederCircuit());
                     s.Confirm(kBreaker);
                     s.Confirm(Breaker("16", "10 (\"C\")", "x"));
                 },
                 Expect::SameRow},
        // A refused fuse type leaves no trip current while the last accepted device had one.
        FlowCase{"refused_fuse_type_after_breaker",
                 [](Session& s) {
                     s.Calc(FeederCircuit());
                     s.Confirm(kBreaker);
                     s.Confirm(Fuse("ПНН", "63", "Тср < 5 с", "1.1"));
                 },
                 Expect::AsShown},
        // A failed fuse after a fuse of the other time class and a breaker: the verdict reads
        // the fuse's kind with the old time class, which no single device gives.
        FlowCase{"refused_fuse_rating_after_breaker",
                 [](Session& s) {
                     s.Calc(FeederCircuit("2000"));
                     s.Confirm(Fuse("ППН", "1250", "Тср < 5 с", "1.2"));
                     s.Confirm(Breaker("1600", "20 (\"D\")", "1.2"));
                     s.Confirm(Fuse("ППН", "x", "Тср < 0,4 с", "1.1"));
                     s.Calc(FeederCircuit("2000"));
                 },
                 Expect::AsShown},
        // A 63 A breaker, then a fuse whose rating the table lacks, then "Расчет": the verdict
        // takes the fuse's kind and time class with the breaker's trip current.
        FlowCase{"unknown_fuse_rating_after_breaker",
                 [](Session& s) {
                     s.Confirm(Breaker("63", "10 (\"C\")", "1.1"));
                     s.Confirm(Fuse("ППН", "7", "Тср < 5 с", "1.1"));
                     s.Calc(ShortFeeder());
                     ASSERT_EQ(s.record.TimeSRText, "Тср < 5 с");
                 },
                 Expect::AsShown},
        // After "Сброс" a failed fuse changes nothing that the row or the verdict shows.
        FlowCase{"unknown_fuse_rating_after_reset",
                 [](Session& s) {
                     s.Calc(FeederCircuit());
                     s.Confirm(kBreaker);
                     s.Reset();
                     s.Confirm(Fuse("ППН", "7", "Тср < 5 с", "1.1"));
                     s.Calc(FeederCircuit());
                 },
                 Expect::SameRow}),
    [](const ::testing::TestParamInfo<FlowCase>& info) { return std::string(info.param.tag); });

TEST(PointDetails, CircuitThatDoesNotCalculateGivesNone)
{
    Session s;
    s.Calc(FeederCircuit());
    CircuitInput broken = FeederCircuit();
    broken.LengthLineText[1] = "1,5";
    EXPECT_EQ(DetailsForPoint(s.record, broken, false, {}, s.format), nullptr);
    // Another circuit that calculates does not give the program's cells either.
    EXPECT_EQ(DetailsForPoint(s.record, FeederCircuit("40"), false, {}, s.format), nullptr);
}

// A device that does not calculate leaves the circuit kept and the device's part as shown.
TEST(PointDetails, DeviceThatDoesNotCalculateKeepsTheCircuit)
{
    Session s;
    s.Calc(FeederCircuit());
    const PointDetailsPtr details =
        DetailsForPoint(s.record, s.circuit, true, Breaker("16", "10 (\"C\")", "0.9"), s.format);
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->Circuit, s.circuit);
    EXPECT_TRUE(details->DeviceAsShown);
    EXPECT_FALSE(details->HasDevice);
    EXPECT_EQ(MakeReportRow("К-1", details->Record, s.format).Cells, MakeReportRow("К-1", s.record, s.format).Cells);
}

TEST(PointDetails, RecalculationReportsWhatFailsAndStartsFromAnEmptyRecord)
{
    CircuitInput broken = FeederCircuit();
    broken.RArcText = "41";
    RecordingMessages messages;
    CalcRecord record = PointRow("x", FeederCircuit(), true, kBreaker).Details->Record;
    EXPECT_FALSE(RecalculatePoint(broken, false, {}, {}, messages, record));
    EXPECT_EQ(messages.Messages(),
              std::vector<std::string>{"Неверное сопротивление электрической дуги. Введите величину в диапазоне 0..40 мОм"});
    // What the previous record held plays no part.
    EXPECT_EQ(record.TokSR, 0);
    EXPECT_EQ(record.TypeDDText, "---");
}

} // namespace
} // namespace zomir
