// SPDX-License-Identifier: MIT
// What the export tests share: rows of a report and the headings the sheet must begin with.
#pragma once
#include <string>
#include <vector>

#include "report/ReportTable.h"

namespace zomir {
namespace {

inline ReportRow MakeRow(std::string name, std::string rt)
{
    ReportRow row;
    row.Cells = {name, rt, "10,53", "1\u00A0234,57", "0,80", "15", "1\u00A0265,18", "12,34", "1\u00A0265,24",
                 "183", "---", "---"};
    return row;
}

// Rows 0 to 2 filled, row 3 empty, row 4 filled: three rows are exported.
inline ReportTable GapTable()
{
    ReportTable table;
    table.SetRow(0, MakeRow("К-1", "5,61"));
    table.SetRow(1, MakeRow("К-2", "1,234.57"));
    ReportRow third = MakeRow("ТП-3 ф.2", "0,00");
    third.Cells[10] = "400";
    third.Cells[11] = "0,4";
    table.SetRow(2, third);
    table.SetRow(4, MakeRow("К-5", "9,99"));
    return table;
}

const std::vector<std::string> kNames = {"№ точки", "Rт/3", "Xт/3", "Rл", "Xл", "Rпр",
                                         "Rф-н", "Xф-н", "|Zф-н|", "Iокз", "Iср", "Tср"};
// "А" is Cyrillic (U+0410), the time unit a Latin "c".
const std::vector<std::string> kUnits = {"", "мОм", "мОм", "мОм", "мОм", "мОм",
                                         "мОм", "мОм", "мОм", "\u0410", "\u0410", "c"};

} // namespace
} // namespace zomir
