// SPDX-License-Identifier: MIT
#include "calc/TransformerTable.h"

#include <cmath>

#include "common/PlatformError.h"

namespace zomir {

// Resistance and reactance of distribution transformers to a single-phase fault, mOhm,
// totals over the three phases (the loop takes one third of each). Rows are rated powers,
// columns the winding schemes "Y/Y-0", "T/Y-0", "Y/Z-0". A cell of 0 means that the table
// has no data for that power and scheme.
const double RtTable[kTransRows][kTransCols] = {
    {1957.2, 460.8, 426.28}, // 25 kVA
    {1128, 264, 244},        // 40 kVA
    {607.2, 154.8, 146.52},  // 63 kVA
    {318, 96, 88.24},        // 100 kVA
    {183.5, 48.75, 47.08},   // 160 kVA
    {115.44, 32.26, 26.13},  // 250 kVA
    {66.6, 17.7, 0},         // 400 kVA
    {36.33, 10.28, 0},       // 630 kVA
    {0, 7.2, 0},             // 800 kVA
    {23.06, 5.18, 0},        // 1000 kVA
    {0, 4.15, 0},            // 1250 kVA
    {18.36, 3.09, 0},        // 1600 kVA
    {0, 1.92, 0},            // 2500 kVA
    {92.65, 0, 0},           // 320 kVA
};

const double XtTable[kTransRows][kTransCols] = {
    {2417.24, 730.86, 522.35}, // 25 kVA
    {1583.04, 471.07, 331.8},  // 40 kVA
    {1076.95, 305.92, 219.23}, // 63 kVA
    {711, 193.49, 142.3},      // 100 kVA
    {450.93, 125.89, 92.49},   // 160 kVA
    {289.4, 80.15, 60.68},     // 250 kVA
    {183.28, 51.02, 0},        // 400 kVA
    {123.06, 40.62, 0},        // 630 kVA
    {0, 32.2, 0},              // 800 kVA
    {77.86, 25.89, 0},         // 1000 kVA
    {0, 20.71, 0},             // 1250 kVA
    {61.82, 17.73, 0},         // 1600 kVA
    {0, 10.38, 0},             // 2500 kVA
    {239.88, 0, 0},            // 320 kVA
};

// Rated powers of the table rows, kVA. 320 kVA was added last and stays the last row.
const int32_t TransPowerRows[kTransRows] = {25, 40, 63, 100, 160, 250, 400, 630, 800, 1000, 1250, 1600, 2500, 320};

// Winding schemes of the table columns, compared whole and byte for byte.
const char* const WindKindColumns[kTransCols] = {"Y/Y-0", "T/Y-0", "Y/Z-0"};

int TransPowerRow(int32_t power)
{
    for (int row = 0; row < kTransRows; ++row)
        if (TransPowerRows[row] == power)
            return row;
    return -1;
}

int WindKindColumn(const std::string& scheme)
{
    for (int col = 0; col < kTransCols; ++col)
        if (scheme == WindKindColumns[col])
            return col;
    return -1;
}

void LookupTransformer(int32_t power, const std::string& scheme, CalcRecord& record, MessageSink& messages)
{
    const int row = TransPowerRow(power);
    if (row < 0) {
        messages.Message("Трансформатор выбранной мощности не заложен в программу");
        record.TransError = true;
        return;
    }
    const int col = WindKindColumn(scheme);
    if (col < 0) {
        messages.Message("Неправильная схема соединения обмоток трансформатора");
        record.TransError = true;
        return;
    }
    record.Rt = RtTable[row][col];
    record.Xt = XtTable[row][col];
    const long double rt = record.Rt;
    const long double xt = record.Xt;
    record.Zt = StoreDouble(std::sqrt(rt * rt + xt * xt));
    // A zero cell means the table knows no transformer of this power with this scheme.
    if (record.Rt == 0 || record.Xt == 0) {
        messages.Message("Неизвестная марка трансформатора. Попробуйте выбрать трансформатор другой мощности "
                         "или изменить схему соединения обмоток");
        record.TransError = true;
        return;
    }
    record.TransError = false;
}

} // namespace zomir
