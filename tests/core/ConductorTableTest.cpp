// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/ConductorTable.h"
#include "common/PlatformError.h"
#include "common/RecordingMessages.h"
#include "TestCircuit.h"

using namespace zomir;

namespace {

using namespace zomir::test;

// Drives LookupConductor from section text, material and line kind to the R0, X0 and LineError of
// a record, then checks the tables behind it. Each parameterised suite feeds its case list to one
// test body, and the suites are split by outcome: cells found, a message shown, or a
// floating-point fault raised. Records start with known values, so a field that must stay
// untouched can be told from one that was written. The last test reads the tables directly and
// guards the layout that the lookup cases depend on.
const char* const kNotNumber = "Неверное сечение жилы";
const char* const kNoSection = "Неизвестное сечение жилы";
const char* const kNoMaterial = "Неизвестный материал жилы проводника";
const char* const kNoKind = "Неверный тип линии";
const char* const kNotUsed = "Тип линии с выбранным сечением не используется. Выберите другое сечение.";

// A record whose lookup results show whether a lookup wrote them.
CalcRecord SeededRecord()
{
    CalcRecord record;
    // Neither 111 nor 222 is an expected result of a found case, so a lookup that writes only one
    // of the two fields still shows up.
    record.R0 = 111;
    record.X0 = 222;
    record.LineError = false;
    return record;
}

// r0 and x0 are compared exactly, without a tolerance, so they have to be the very values of the
// table cells.
struct FoundCase {
    const char* tag;
    const char* section;
    const char* material;
    const char* kind;
    double r0, x0;
};

class LineFound : public ::testing::TestWithParam<FoundCase> {};

TEST_P(LineFound, WritesTableCells)
{
    const FoundCase& c = GetParam();
    CalcRecord record = SeededRecord();
    // Starts as true so that the test proves a successful lookup clears the flag; with the seeded
    // false, an untouched flag would pass as well.
    record.LineError = true;
    RecordingMessages messages;
    LookupConductor(c.section, c.material, c.kind, record, messages);
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_FALSE(record.LineError);
    EXPECT_EQ(record.R0, c.r0);
    EXPECT_EQ(record.X0, c.x0);
}

// The section is cut to a whole number before a row is chosen: "2.5" and "2.9" both become 2 and
// give 12.5 and 0.104 for kAl with kPaper, while "-0.5" becomes 0 and finds the zero row. A
// reactance of 0, as for "1.5" with kCu and kPaper, is a valid cell and not an unused one.
INSTANTIATE_TEST_SUITE_P(
    Table, LineFound,
    ::testing::Values(FoundCase{"Cu1_5Pvc", "1.5", kCu, kPvc, 12.3, 0.126},
                      FoundCase{"Cu1_5PaperZeroReactance", "1.5", kCu, kPaper, 12.3, 0},
                      FoundCase{"Zero", "0", kAl, kAir, 0, 0},
                      FoundCase{"ZeroCuPaper", "0", kCu, kPaper, 0, 0},
                      FoundCase{"HalfTruncatesToZero", "0.5", kAl, kPvc, 0, 0},
                      FoundCase{"MinusHalfTruncatesToZero", "-0.5", kCu, kAir, 0, 0},
                      FoundCase{"Two", "2", kCu, kPvc, 7.4, 0.116},
                      FoundCase{"TwoPointNine", "2.9", kAl, kPaper, 12.5, 0.104},
                      FoundCase{"One", "1", kCu, kPvc, 12.3, 0.126},
                      FoundCase{"SixteenPointNine", "16.9", kAl, kAir, 1.95, 0.33},
                      FoundCase{"Cu240Paper", "240", kCu, kPaper, 0.077, 0.0587},
                      FoundCase{"Al2_5Paper", "2.5", kAl, kPaper, 12.5, 0.104},
                      FoundCase{"LeadingBlank", "  25", kAl, kPvc, 1.25, 0.091},
                      FoundCase{"Exponent", "9.5e1", kCu, kAir, 0.195, 0.27},
                      FoundCase{"PlusSign", "+120", kAl, kPaper, 0.261, 0.0602},
                      FoundCase{"Al4Air", "4", kAl, kAir, 7.81, 0.37}),
    [](const auto& info) { return std::string(info.param.tag); });

struct FailCase {
    const char* tag;
    const char* section;
    const char* material;
    const char* kind;
    const char* message;
};

class LineFails : public ::testing::TestWithParam<FailCase> {};

TEST_P(LineFails, ShowsOneMessageAndKeepsValues)
{
    const FailCase& c = GetParam();
    CalcRecord record = SeededRecord();
    RecordingMessages messages;
    LookupConductor(c.section, c.material, c.kind, record, messages);
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{c.message});
    // Counting the raw entries as well rules out a further entry that Messages() might not return.
    EXPECT_EQ(messages.entries.size(), 1u);
    EXPECT_TRUE(record.LineError);
    EXPECT_EQ(record.R0, 111);
    EXPECT_EQ(record.X0, 222);
}

// The cases fix the order of the checks: number, section, material, kind, then unused cell. "3"
// with "медь" reports the section, and "25" with "Сталь" and "Кабель" reports the material. Names
// must match to the letter, so a lower-case initial or a trailing blank fails. One unused cell is
// enough to refuse the line: kAl at "2.5" has a resistance, but its reactance for kAir is -1. Cut
// to 32 bits, 4294967296 would become 0 and wrongly find the zero row.
INSTANTIATE_TEST_SUITE_P(
    Table, LineFails,
    ::testing::Values(FailCase{"Comma", "1,5", kCu, kPvc, kNotNumber},
                      FailCase{"Empty", "", kCu, kPvc, kNotNumber},
                      FailCase{"TrailingBlank", "25 ", kCu, kPvc, kNotNumber},
                      FailCase{"Unit", "25мм", kCu, kPvc, kNotNumber},
                      FailCase{"Three", "3", kCu, kPvc, kNoSection},
                      FailCase{"Five", "5", kAl, kPaper, kNoSection},
                      FailCase{"ThreeHundred", "300", kCu, kAir, kNoSection},
                      FailCase{"MinusOne", "-1", kCu, kPvc, kNoSection},
                      // 2^32 + 1: its low 32 bits would alias the 1.5 mm² row.
                      FailCase{"BeyondInt32", "4294967297", kCu, kPvc, kNoSection},
                      FailCase{"BeyondInt32Zero", "4294967296", kCu, kPvc, kNoSection},
                      FailCase{"NoSectionBeforeMaterial", "3", "медь", kPvc, kNoSection},
                      FailCase{"MaterialLowerCase", "25", "медь", kPvc, kNoMaterial},
                      FailCase{"MaterialBeforeKind", "25", "Сталь", "Кабель", kNoMaterial},
                      FailCase{"KindUnknown", "25", kCu, "Кабель", kNoKind},
                      FailCase{"KindTrailingBlank", "0", kAl, "Воздушная ", kNoKind},
                      FailCase{"Al1_5Paper", "1.5", kAl, kPaper, kNotUsed},
                      FailCase{"Al1_5Pvc", "1.5", kAl, kPvc, kNotUsed},
                      FailCase{"Al1_5Air", "1.5", kAl, kAir, kNotUsed},
                      FailCase{"Cu1_5Air", "1.5", kCu, kAir, kNotUsed},
                      FailCase{"Cu2_5Air", "2.5", kCu, kAir, kNotUsed},
                      FailCase{"Al2_5AirReactanceOnly", "2.5", kAl, kAir, kNotUsed}),
    [](const auto& info) { return std::string(info.param.tag); });

TEST(ConductorTable, SuccessAfterFailureClearsError)
{
    CalcRecord record = SeededRecord();
    RecordingMessages messages;
    LookupConductor("3", kCu, kPvc, record, messages);
    // Stops the test if the first lookup did not fail, since the second one would then have no
    // error to clear.
    ASSERT_TRUE(record.LineError);
    LookupConductor("50", kCu, kPvc, record, messages);
    EXPECT_FALSE(record.LineError);
    EXPECT_EQ(record.R0, 0.37);
    EXPECT_EQ(record.X0, 0.085);
}

struct FaultCase {
    const char* tag;
    const char* section;
    FloatFault fault;
};

class LineFaults : public ::testing::TestWithParam<FaultCase> {};

// A section outside the double or the 64-bit range ends the lookup in the fault with the
// record untouched and no message of its own.
TEST_P(LineFaults, RaisesFaultAndLeavesRecord)
{
    const FaultCase& c = GetParam();
    // Both starting values are tried because a lookup that sets the flag before the fault would go
    // unnoticed when the flag already had that value.
    for (bool lineError : {false, true}) {
        CalcRecord record = SeededRecord();
        record.LineError = lineError;
        RecordingMessages messages;
        try {
            LookupConductor(c.section, kCu, kPvc, record, messages);
            ADD_FAILURE() << "no fault for " << c.section;
        } catch (const FloatingPointError& e) {
            EXPECT_EQ(e.Fault(), c.fault);
        }
        EXPECT_TRUE(messages.entries.empty());
        EXPECT_EQ(record.R0, 111);
        EXPECT_EQ(record.X0, 222);
        EXPECT_EQ(record.LineError, lineError);
    }
}

// 1e30 and -1e19 read as doubles but lie outside the 64-bit range of about ±9.22e18, so the
// conversion to an integer raises Invalid. 1e400 is already too large for a double, so reading it
// raises Overflow.
INSTANTIATE_TEST_SUITE_P(Table, LineFaults,
                         ::testing::Values(FaultCase{"BeyondInt64", "1e30", FloatFault::Invalid},
                                           FaultCase{"NegativeBeyondInt64", "-1e19", FloatFault::Invalid},
                                           FaultCase{"BeyondDouble", "1e400", FloatFault::Overflow}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST(ConductorTable, TableInvariants)
{
    for (int row = 0; row < kSectionRows; ++row) {
        // A section listed twice would give one row number for both entries, so at least one of
        // them would differ from its own index.
        EXPECT_EQ(SectionRow(SectionRows[row]), row) << "duplicate section " << SectionRows[row];
        for (int col = 0; col < 2; ++col) {
            const bool unused = row == 0 && col == 0;  // aluminium of 1.5 mm²
            EXPECT_EQ(R0Table[row][col] == -1, unused) << row << "," << col;
            // Outside the unused cell and the zero row a resistance must be above 0; a 0 there
            // would pass for a found value.
            EXPECT_TRUE(R0Table[row][col] > 0 || unused || row == kSectionRows - 1) << row << "," << col;
        }
        for (int col = 0; col < 3; ++col) {
            const bool unused = row <= 1 && col == 2;  // overhead lines of 1.5 and 2.5 mm²
            EXPECT_EQ(X0Table[row][col] == -1, unused) << row << "," << col;
            if (!unused) {
                // Zero is allowed here, unlike for the resistances, because copper of 1.5 mm² has
                // a reactance of 0 with kPaper.
                EXPECT_GE(X0Table[row][col], 0) << row << "," << col;
            }
        }
        // Ascending order is asked only of the rows before the last: row 0 has no predecessor, and
        // the last row holds section 0, which would break the order.
        if (row > 0 && row < kSectionRows - 1) {
            EXPECT_GT(SectionRows[row], SectionRows[row - 1]);
        }
    }
    // Section 0 is the last row and holds zeros everywhere.
    EXPECT_EQ(SectionRows[kSectionRows - 1], 0);
    for (double cell : R0Table[kSectionRows - 1])
        EXPECT_EQ(cell, 0);
    for (double cell : X0Table[kSectionRows - 1])
        EXPECT_EQ(cell, 0);
}

} // namespace
