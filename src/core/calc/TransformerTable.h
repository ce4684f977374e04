// SPDX-License-Identifier: MIT
// The transformer's resistance and reactance to a single-phase fault, by rated power and
// winding scheme.
#pragma once
#include <cstdint>
#include <string>

#include "calc/CalcRecord.h"
#include "common/MessageSink.h"

namespace zomir {

inline constexpr int kTransRows = 14;
inline constexpr int kTransCols = 3;
extern const double RtTable[kTransRows][kTransCols];
extern const double XtTable[kTransRows][kTransCols];
// Rated power of each table row, kVA, and the scheme text of each column.
extern const int32_t TransPowerRows[kTransRows];
extern const char* const WindKindColumns[kTransCols];

// Row of a rated power, column of a scheme text; -1 when there is none.
int TransPowerRow(int32_t power);
int WindKindColumn(const std::string& scheme);

// Writes Rt, Xt, Zt and TransError into the record; shows at most one message.
void LookupTransformer(int32_t power, const std::string& scheme, CalcRecord& record, MessageSink& messages);

} // namespace zomir
