// SPDX-License-Identifier: MIT
#include "calc/ConductorTable.h"

#include <limits>

#include "common/NumberText.h"

namespace zomir {

// Resistance per metre of one conductor, mOhm/m (the same number as Ohm/km), by section
// (rows) and material (columns "Алюминий", "Медь"). -1 marks a combination that is not
// made: aluminium of 1.5 mm².
const double R0Table[kSectionRows][2] = {
    {-1, 12.3},      // 1.5 mm²
    {12.5, 7.4},     // 2.5 mm²
    {7.81, 4.63},    // 4 mm²
    {5.21, 3.09},    // 6 mm²
    {3.12, 1.84},    // 10 mm²
    {1.95, 1.16},    // 16 mm²
    {1.25, 0.74},    // 25 mm²
    {0.894, 0.53},   // 35 mm²
    {0.625, 0.37},   // 50 mm²
    {0.447, 0.265},  // 70 mm²
    {0.329, 0.195},  // 95 mm²
    {0.261, 0.154},  // 120 mm²
    {0.208, 0.124},  // 150 mm²
    {0.169, 0.1},    // 185 mm²
    {0.13, 0.077},   // 240 mm²
    {0, 0},          // 0: no conductor
};

// Reactance per metre of one conductor, mOhm/m, by section (rows) and kind of line (columns
// "Кабель с бумажной изоляцией", "Кабель с ПВХ изоляцией", "Воздушная"). -1 marks overhead
// lines of 1.5 and 2.5 mm², which are not built; 0 is an ordinary value.
const double X0Table[kSectionRows][3] = {
    {0, 0.126, -1},         // 1.5 mm²
    {0.104, 0.116, -1},     // 2.5 mm²
    {0.095, 0.107, 0.37},   // 4 mm²
    {0.09, 0.1, 0.36},      // 6 mm²
    {0.073, 0.099, 0.34},   // 10 mm²
    {0.0675, 0.095, 0.33},  // 16 mm²
    {0.0662, 0.091, 0.31},  // 25 mm²
    {0.0637, 0.088, 0.3},   // 35 mm²
    {0.0625, 0.085, 0.29},  // 50 mm²
    {0.0612, 0.082, 0.28},  // 70 mm²
    {0.0602, 0.081, 0.27},  // 95 mm²
    {0.0602, 0.08, 0.26},   // 120 mm²
    {0.0596, 0.079, 0.25},  // 150 mm²
    {0.0596, 0.078, 0.25},  // 185 mm²
    {0.0587, 0.077, 0.25},  // 240 mm²
    {0, 0, 0},              // 0: no conductor
};

// Integer part of the section of each row. The texts "1.5" and "2.5" reach the first two
// rows through truncation; section 0 is the last row.
const int32_t SectionRows[kSectionRows] = {1, 2, 4, 6, 10, 16, 25, 35, 50, 70, 95, 120, 150, 185, 240, 0};

const char* const StuffColumns[2] = {"Алюминий", "Медь"};
const char* const KindPerformColumns[3] = {"Кабель с бумажной изоляцией", "Кабель с ПВХ изоляцией", "Воздушная"};

int SectionRow(int64_t section)
{
    // An integer part beyond 32 bits is no section of the table: it must not alias the row of
    // its low 32 bits (2^32 + 1 mm² is not a 1.5 mm² conductor).
    if (section < std::numeric_limits<int32_t>::min() || section > std::numeric_limits<int32_t>::max())
        return -1;
    for (int row = 0; row < kSectionRows; ++row)
        if (SectionRows[row] == section)
            return row;
    return -1;
}

int StuffColumn(const std::string& material)
{
    for (int col = 0; col < 2; ++col)
        if (material == StuffColumns[col])
            return col;
    return -1;
}

int KindPerformColumn(const std::string& kind)
{
    for (int col = 0; col < 3; ++col)
        if (kind == KindPerformColumns[col])
            return col;
    return -1;
}

void LookupConductor(const std::string& section, const std::string& material, const std::string& kind,
                     CalcRecord& record, MessageSink& messages)
{
    int errorPos = 0;
    // Both conversions may raise the floating-point fault; the record is untouched until then.
    const double value = ParseReal(section, errorPos);
    if (errorPos != 0) {
        messages.Message("Неверное сечение жилы");
        record.LineError = true;
        return;
    }
    const int row = SectionRow(TruncToInt(value));
    if (row < 0) {
        messages.Message("Неизвестное сечение жилы");
        record.LineError = true;
        return;
    }
    const int stuff = StuffColumn(material);
    if (stuff < 0) {
        messages.Message("Неизвестный материал жилы проводника");
        record.LineError = true;
        return;
    }
    const int perform = KindPerformColumn(kind);
    if (perform < 0) {
        messages.Message("Неверный тип линии");
        record.LineError = true;
        return;
    }
    if (R0Table[row][stuff] < 0 || X0Table[row][perform] < 0) {
        messages.Message("Тип линии с выбранным сечением не используется. Выберите другое сечение.");
        record.LineError = true;
        return;
    }
    record.R0 = R0Table[row][stuff];
    record.X0 = X0Table[row][perform];
    record.LineError = false;
}

} // namespace zomir
