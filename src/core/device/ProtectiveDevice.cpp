// SPDX-License-Identifier: MIT
#include "device/ProtectiveDevice.h"

#include "common/PlatformError.h"

namespace zomir {

// Currents of fuse links, A, from which the link melts within the normative time: for each
// fuse type the integer rated current and the currents for "Тср < 5 с" and "Тср < 0,4 с".
// The keys 31 and 6 are the ratings 31.5 and 6.3 after truncation. Keys ascend in each type.
const FuseRow FuseTablePPN[] = {
    {2, 9, 16},         {4, 19, 32},        {6, 28, 50},        {10, 44, 70},       {16, 54, 120},
    {20, 58, 140},      {25, 110, 190},     {32, 150, 250},     {40, 190, 320},     {50, 260, 460},
    {63, 330, 600},     {80, 420, 750},     {100, 600, 1000},   {125, 700, 1300},   {160, 1000, 1900},
    {200, 1200, 2400},  {250, 1600, 3000},  {315, 2000, 3800},  {400, 2800, 6000},  {500, 3500, 7500},
    {630, 4800, 9000},  {800, 7000, 12000}, {1000, 8000, 17000}, {1250, 12000, 22000},
};

const FuseRow FuseTablePN2[] = {
    {31, 400, 940},     {40, 500, 1100},    {50, 600, 1300},    {63, 700, 1700},    {80, 800, 2000},
    {100, 950, 2300},   {125, 1100, 2700},  {160, 1500, 3200},  {200, 2000, 4400},  {250, 2600, 5000},
    {315, 3000, 6000},  {355, 3300, 7000},  {400, 4000, 8000},  {500, 5000, 11000}, {630, 6000, 14000},
};

// The key must equal the truncated rating, so 31.5 A is found here and in the ПН2 table under 31,
// whereas the ППН table has 32 and no 31.
const FuseRow FuseTableNPN[] = {
    {6, 55, 80},   {10, 70, 110},  {16, 80, 120},  {20, 90, 150},
    {25, 100, 180}, {31, 110, 200}, {40, 130, 240}, {63, 180, 300},
};

// Indexed by FuseType - 1.
const std::span<const FuseRow> FuseTable[3] = {FuseTablePPN, FuseTablePN2, FuseTableNPN};

// Exact match only, with no interpolation or nearest rating. On false, `current` keeps the
// caller's value.
bool LookupFuse(int32_t fuseType, int32_t fuseTime, int64_t rating, double& current)
{
    // The type is used as an index after subtracting 1, so this range check must come before the
    // table access.
    if (fuseType < 1 || fuseType > 3 || fuseTime < 1 || fuseTime > 2)
        return false;
    for (const FuseRow& row : FuseTable[fuseType - 1]) {
        if (row.Rating_A == rating) {
            // Time 1 takes the 5 s column and time 2 the 0.4 s one: type 1, rating 6 gives 28 A or
            // 50 A.
            current = fuseTime == 1 ? row.Current5s_A : row.Current04s_A;
            return true;
        }
    }
    return false;
}

namespace {

// These texts are compared with the input byte for byte and run parallel to
// kBreakerMultipleValues, so both arrays must keep the same order and length.
const char* const kBreakerMultiples[4] = {"3 (\"A\")", "5 (\"B\")", "10 (\"C\")", "20 (\"D\")"};
const double kBreakerMultipleValues[4] = {3, 5, 10, 20};

const char* const kTimeSR5s = "Тср < 5 с";
const char* const kTimeSR04s = "Тср < 0,4 с";

// A product in double precision; one that leaves the double range is the overflow fault.
double Multiply(double a, double b)
{
    return StoreDouble(a * b);
}

// Returns false so that a failed check can show its message and leave the calculation in one
// statement.
bool Fail(MessageSink& messages, const char* text)
{
    messages.Message(text);
    return false;
}

// Fills the breaker's fields in the order of the checks and stops at the first bad input, with one
// message. Fields written before that point stay changed in the record.
bool BreakerTripCurrent(const DeviceInput& input, CalcRecord& record, MessageSink& messages)
{
    int errorPos = 0;
    record.DeviceKind = 1;
    record.TypeDDText = "Автоматический выключатель";

    record.TokAVnom = ParseReal(input.TokAVnomText, errorPos);
    // ParseReal returns 0 for unreadable text, which would pass the sign test, so errorPos has to
    // be checked as well. A rating of 0 is accepted.
    if (errorPos != 0 || record.TokAVnom < 0)
        return Fail(messages, "Неверная величина номинального тока расцепителя автоматического выключателя");
    record.ToknomText = "Iном=" + input.TokAVnomText + " А";

    // Without the tick the text is a multiple of the rated current; with it, the text is the
    // release current itself in amperes.
    if (!input.TokNRTicked) {
        bool named = false;
        for (int k = 0; k < 4; ++k) {
            if (input.TokNRText == kBreakerMultiples[k]) {
                record.KNR = kBreakerMultipleValues[k];
                named = true;
                break;
            }
        }
        if (!named) {
            // A multiple outside the named list, such as "7.5", is read as a plain number. The
            // named texts need the lookup above because ParseReal would stop at the space after
            // their digits.
            record.KNR = ParseReal(input.TokNRText, errorPos);
            if (errorPos != 0 || !(record.KNR > 0))
                return Fail(messages, "Неверная величина коэффициента независимого расцепителя");
        }
    } else {
        record.TokNR = ParseReal(input.TokNRText, errorPos);
        if (errorPos != 0 || !(record.TokNR > 0))
            return Fail(messages, "Неверная величина тока независимого расцепителя");
    }

    record.KZAV = ParseReal(input.KZAVText, errorPos);
    if (errorPos != 0 || record.KZAV < 1.0)
        return Fail(messages, "Неверная величина коэффициента запаса автоматического выключателя");
    record.KZText = "Кз=" + input.KZAVText;

    // For a 16 A breaker with multiple 5 and factor 1.25 the result is 16 * 5 * 1.25 = 100 A; with
    // a release current of 80 A ticked, 80 * 1.25 gives the same, and the rated current plays no
    // part.
    record.TokSR = input.TokNRTicked ? Multiply(record.TokNR, record.KZAV)
                                     : Multiply(Multiply(record.TokAVnom, record.KNR), record.KZAV);
    return true;
}

// Takes the melting current from the fuse tables and scales it by the safety factor. The time is
// checked before the type, so when both are wrong only the time is reported.
bool FuseTripCurrent(const DeviceInput& input, CalcRecord& record, MessageSink& messages)
{
    int errorPos = 0;
    record.DeviceKind = 2;

    record.TokPP = ParseReal(input.TokPPText, errorPos);
    if (errorPos != 0 || record.TokPP < 0)
        return Fail(messages, "Неверная величина тока плавкой вставки предохранителя");
    record.ToknomText = "Iном=" + input.TokPPText + " А";

    record.KZPP = ParseReal(input.KZPPText, errorPos);
    if (errorPos != 0 || record.KZPP < 0)
        return Fail(messages, "Неверная величина коэффициента запаса плавкой вставки предохранителя");
    record.KZText = "Kз=" + input.KZPPText;

    // Only the integer part of the rating selects the table entry ("6.3" -> 6, "31.5" -> 31).
    const int64_t rating = TruncToInt(record.TokPP);

    // Zero marks an unrecognised type; it is reported only after the time has been checked.
    record.FuseType = 0;
    if (input.TypePPText == "ППН") {
        record.FuseType = 1;
        record.TypeDDText = "Плавкий предохранитель (ППН)";
    } else if (input.TypePPText == "ПН2") {
        record.FuseType = 2;
        record.TypeDDText = "Плавкий предохранитель (ПН2)";
    } else if (input.TypePPText == "НПН") {
        record.FuseType = 3;
        record.TypeDDText = "Плавкий предохранитель (НПН)";
    }

    if (input.TimePPText == kTimeSR5s)
        record.FuseTime = 1;
    else if (input.TimePPText == kTimeSR04s)
        record.FuseTime = 2;
    else
        return Fail(messages, "Неправильно указано время срабатывания");

    if (record.FuseType == 0) {
        record.TokSR = 0;
        return Fail(messages, "Неправильно указан тип предохранителя");
    }

    double current = 0;
    if (!LookupFuse(record.FuseType, record.FuseTime, rating, current))
        return Fail(messages, "Неизвестный номинальный ток плавкой вставки предохранителя.");
    // A ППН link rated 100 A with the 5 s time and factor 1.5 gives 600 * 1.5 = 900 A.
    record.TokSR = Multiply(current, record.KZPP);
    return true;
}

} // namespace

// Returns false after a message has been shown; TokSRText and the status then keep their earlier
// contents. Number faults are not caught here and leave as FloatingPointError.
bool CalculateTripCurrent(const DeviceInput& input, CalcRecord& record, MessageSink& messages,
                          const NumberFormat& format)
{
    const bool ok = input.AVSelected ? BreakerTripCurrent(input, record, messages)
                                     : FuseTripCurrent(input, record, messages);
    if (!ok)
        return false;
    record.TokSRText = "Iср=" + FormatGeneral(record.TokSR, format) + " А";
    // Must follow the calculation, because the status compares Iokz with the new TokSR.
    AlertDeviceDefence(record);
    return true;
}

// Judges the record from Iokz and TokSR, so it can be called again when either changes. TimeSRText
// is rewritten only when both currents are positive and DeviceKind is 1 or 2; otherwise it keeps
// its old text.
void AlertDeviceDefence(CalcRecord& record)
{
    // Equality counts as a trip: with TokSR at 100 A, an Iokz of 100 A is in time and 99 A is not.
    if (record.Iokz >= record.TokSR) {
        if (record.TokSR > 0) {
            record.StatusDDText = "Срабатывание за нормативное время";
            if (record.DeviceKind == 1)
                record.TimeSRText = kTimeSR04s;
            else if (record.DeviceKind == 2)
                record.TimeSRText = record.FuseTime == 1 ? kTimeSR5s : kTimeSR04s;
        } else {
            // Reached when TokSR is zero or negative, as after ResetDeviceDefence, so there is no
            // trip current to compare with.
            record.StatusDDText = "В расчете не определен";
        }
    } else {
        if (record.Iokz > 0) {
            record.StatusDDText = kNoTripInTimeStatus;
            if (record.DeviceKind == 1)
                record.TimeSRText = "Тср > 0,4 с";
            else if (record.DeviceKind == 2)
                record.TimeSRText = record.FuseTime == 1 ? "Тср > 5 с" : "Тср > 0,4 с";
        } else {
            // A trip current exists but Iokz is not positive, so the user is asked to calculate
            // the short circuit first.
            record.StatusDDText = "Выполните расчет тока однофазного короткого замыкания";
        }
    }
}

// Clears the result texts and the trip current only; DeviceKind, FuseType, FuseTime and the parsed
// inputs keep their values.
void ResetDeviceDefence(CalcRecord& record)
{
    record.TypeDDText = "---";
    record.ToknomText = "---";
    record.KZText = "---";
    record.TokSRText = "---";
    record.TimeSRText = "---";
    // A negative value keeps a later AlertDeviceDefence with Iokz at 0 on the "not determined"
    // status: 0 >= -1 holds, but TokSR > 0 does not.
    record.TokSR = -1.0;
    record.StatusDDText = "В расчете не определен";
}

} // namespace zomir
