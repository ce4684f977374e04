// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/TransformerTable.h"
#include "common/RecordingMessages.h"

using namespace zomir;

namespace {

// Checks LookupTransformer, which turns a power and a winding scheme into Rt, Xt and Zt in a
// CalcRecord. One parameterized suite covers combinations that have data, another the failures,
// where one of the three texts here is reported through RecordingMessages and TransError is set.
// The failure suite also uses TransPowerRow and WindKindColumn to find the cells the lookup should
// have copied. The last two tests cover reuse of one record after a failure and the consistency of
// the tables themselves.
const char* const kNoRow = "Трансформатор выбранной мощности не заложен в программу";
const char* const kBadScheme = "Неправильная схема соединения обмоток трансформатора";
const char* const kNoData = "Неизвестная марка трансформатора. Попробуйте выбрать трансформатор другой мощности "
                            "или изменить схему соединения обмоток";

// rt and xt are compared exactly, so they must be written with the same digits as the table cells;
// only zt is rounded.
struct FoundCase {
    const char* tag;
    int32_t power;
    const char* scheme;
    double rt, xt, zt;  // zt to four decimals
};

class TransFound : public ::testing::TestWithParam<FoundCase> {};

TEST_P(TransFound, WritesCellsAndModulus)
{
    const FoundCase& c = GetParam();
    CalcRecord record;
    record.TransError = true;  // a failure before must be cleared
    RecordingMessages messages;
    LookupTransformer(c.power, c.scheme, record, messages);
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_FALSE(record.TransError);
    EXPECT_EQ(record.Rt, c.rt);
    EXPECT_EQ(record.Xt, c.xt);
    // Half a unit of the fourth decimal, the rounding of the listed value: for 1.92 and 10.38 the
    // modulus is 10.5561. This catches a wrong formula independently of the hypot check below.
    EXPECT_NEAR(record.Zt, c.zt, 5e-5);
    EXPECT_DOUBLE_EQ(record.Zt, std::hypot(c.rt, c.xt));
}

// The cases take in all three scheme columns, and 320, which the table keeps in its last row.
INSTANTIATE_TEST_SUITE_P(
    Table, TransFound,
    ::testing::Values(FoundCase{"P25_YY", 25, "Y/Y-0", 1957.2, 2417.24, 3110.2542},
                      FoundCase{"P630_YY", 630, "Y/Y-0", 36.33, 123.06, 128.3107},
                      FoundCase{"P320_YY_lastRow", 320, "Y/Y-0", 92.65, 239.88, 257.1506},
                      FoundCase{"P2500_TY", 2500, "T/Y-0", 1.92, 10.38, 10.5561},
                      FoundCase{"P800_TY", 800, "T/Y-0", 7.2, 32.2, 32.9952},
                      FoundCase{"P1250_TY", 1250, "T/Y-0", 4.15, 20.71, 21.1217},
                      FoundCase{"P250_YZ", 250, "Y/Z-0", 26.13, 60.68, 66.0669},
                      FoundCase{"P40_YZ", 40, "Y/Z-0", 244, 331.8, 411.8583},
                      FoundCase{"P1600_YY", 1600, "Y/Y-0", 18.36, 61.82, 64.4888},
                      FoundCase{"P1000_TY", 1000, "T/Y-0", 5.18, 25.89, 26.4031}),
    [](const auto& info) { return std::string(info.param.tag); });

// The message also decides which state of the record the test expects afterwards.
struct FailCase {
    const char* tag;
    int32_t power;
    const char* scheme;
    const char* message;
};

class TransFails : public ::testing::TestWithParam<FailCase> {};

TEST_P(TransFails, ShowsOneMessageAndSetsError)
{
    const FailCase& c = GetParam();
    CalcRecord record;
    // Marker values that show whether the lookup wrote to the record. 33 is not the modulus of 11
    // and 22 (about 24.6), so a recomputed Zt would show too.
    record.Rt = 11;
    record.Xt = 22;
    record.Zt = 33;
    RecordingMessages messages;
    LookupTransformer(c.power, c.scheme, record, messages);
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(messages.entries.size(), 1u);
    EXPECT_TRUE(record.TransError);

    const int row = TransPowerRow(c.power);
    const int col = WindKindColumn(c.scheme);
    // Compared as a string, since comparing two const char pointers would compare addresses.
    if (std::string(c.message) == kNoData) {
        // The cells were written before the zero test; at least one of them is 0.
        ASSERT_GE(row, 0);
        ASSERT_GE(col, 0);
        EXPECT_EQ(record.Rt, RtTable[row][col]);
        EXPECT_EQ(record.Xt, XtTable[row][col]);
        EXPECT_TRUE(record.Rt == 0 || record.Xt == 0);
        EXPECT_DOUBLE_EQ(record.Zt, std::hypot(record.Rt, record.Xt));
    } else {
        // An unknown power or scheme is refused before any cell is read, so the markers survive.
        EXPECT_EQ(record.Rt, 11);
        EXPECT_EQ(record.Xt, 22);
        EXPECT_EQ(record.Zt, 33);
    }
}

// Powers must match a row exactly: 315 is refused although 320 exists. Schemes must match in case,
// blanks and hyphen. With both wrong, the power's message wins, so the power is checked first.
INSTANTIATE_TEST_SUITE_P(
    Table, TransFails,
    ::testing::Values(FailCase{"Power0", 0, "Y/Y-0", kNoRow},
                      FailCase{"Power315", 315, "T/Y-0", kNoRow},
                      FailCase{"Power2000", 2000, "Y/Y-0", kNoRow},
                      FailCase{"PowerNegative", -630, "Y/Y-0", kNoRow},
                      FailCase{"BadPowerAndBadScheme", 315, "y/y-0", kNoRow},
                      FailCase{"SchemeLowerCase", 630, "y/y-0", kBadScheme},
                      FailCase{"SchemeTrailingBlank", 630, "Y/Y-0 ", kBadScheme},
                      FailCase{"SchemeNoHyphen", 630, "Y/Y0", kBadScheme},
                      FailCase{"SchemeEmpty", 630, "", kBadScheme},
                      FailCase{"P320_TY", 320, "T/Y-0", kNoData},
                      FailCase{"P320_YZ", 320, "Y/Z-0", kNoData},
                      FailCase{"P800_YY", 800, "Y/Y-0", kNoData},
                      FailCase{"P1250_YY", 1250, "Y/Y-0", kNoData},
                      FailCase{"P2500_YY", 2500, "Y/Y-0", kNoData},
                      FailCase{"P400_YZ", 400, "Y/Z-0", kNoData},
                      FailCase{"P2500_YZ", 2500, "Y/Z-0", kNoData}),
    [](const auto& info) { return std::string(info.param.tag); });

TEST(TransformerTable, SuccessAfterFailureClearsError)
{
    CalcRecord record;
    RecordingMessages messages;
    LookupTransformer(800, "Y/Y-0", record, messages);
    // Without a real failure first, the cleared flag below would prove nothing.
    ASSERT_TRUE(record.TransError);
    LookupTransformer(800, "T/Y-0", record, messages);
    EXPECT_FALSE(record.TransError);
    EXPECT_EQ(record.Rt, 7.2);
    // Still the one message of the first call; the successful lookup adds none.
    EXPECT_EQ(messages.entries.size(), 1u);
}

TEST(TransformerTable, TableInvariants)
{
    for (int row = 0; row < kTransRows; ++row) {
        // Two rows with the same power would both look up to one index, so one of them would fail
        // here.
        EXPECT_EQ(TransPowerRow(TransPowerRows[row]), row) << "duplicate power " << TransPowerRows[row];
        for (int col = 0; col < kTransCols; ++col) {
            EXPECT_GE(RtTable[row][col], 0) << row << "," << col;
            EXPECT_GE(XtTable[row][col], 0) << row << "," << col;
            // Zero marks a combination without data, as 800 with Y/Y-0. A lone zero would make the
            // lookup reject a row that has half its data.
            EXPECT_EQ(RtTable[row][col] == 0, XtTable[row][col] == 0)
                << "a scheme has both values or neither, row " << row << " col " << col;
        }
    }
    // Ties the column order to the scheme names; reordering the columns of RtTable and XtTable
    // needs the same change in WindKindColumn.
    EXPECT_EQ(TransPowerRows[kTransRows - 1], 320);
    EXPECT_EQ(WindKindColumn("Y/Y-0"), 0);
    EXPECT_EQ(WindKindColumn("T/Y-0"), 1);
    EXPECT_EQ(WindKindColumn("Y/Z-0"), 2);
}

} // namespace
