// SPDX-License-Identifier: MIT
// The point-name dialog's logic: the report row of the last calculation and the checks that
// a new point's name must pass before the row is appended.
#pragma once
#include <string>

#include "calc/CalcRecord.h"
#include "common/MessageSink.h"
#include "common/NumberText.h"
#include "report/ReportModel.h"
#include "report/ReportTable.h"

namespace zomir {

inline constexpr int kMaxPointNameChars = 8;

// The twelve cells of a point: its name, the loop's values of the last calculation and the
// protective device's trip current and time; `details`, how the point was calculated where
// the caller knows it, goes on the row beside them.
ReportRow MakeReportRow(const std::string& name, const CalcRecord& record, const NumberFormat& format,
                        PointDetailsPtr details = nullptr);

// Whether two rows show the same name, values and time text, each written with whatever
// separators its writer had: a row saved by a user with a decimal comma and read back by one
// with a decimal point shows the same values. The number cells are compared by their digits,
// sign and exponent, and, for the current cells, where the decimal separator stands.
bool SameShownValues(const ReportRow& a, const ReportRow& b);

// "Да" of the point-name dialog. Checks the name (UTF-8) in order: duplicate, empty or
// beginning with a blank, more than 8 characters, the column separator "|", characters that
// the report file's code page cannot store. On the first failure shows its message and returns
// false with the table unchanged; otherwise appends the row below the last named row, growing
// the table by one row when that row is the last, and returns true. The row keeps `details`.
bool AddReportPoint(ReportModel& model, const std::string& name, const CalcRecord& record,
                    const NumberFormat& format, MessageSink& messages, PointDetailsPtr details = nullptr);

} // namespace zomir
