// SPDX-License-Identifier: MIT
// The transformer's resistance and reactance to a single-phase fault, by rated power and
// winding scheme.
#pragma once
#include <cstdint>
#include <string>

#include "calc/CalcRecord.h"
#include "common/Messages.h"

namespace zomir {

inline constexpr int kTransRows = 14;
inline constexpr int kTransCols = 3;
extern const double RtTable[kTransRows][kTransCols];
extern const double XtTable[kTransRows][kTransCols];

// Writes Rt, Xt, Zt and TransError into the record; shows at most one message.
void LookupTransformer(int32_t power, const std::string& scheme, CalcRecord& record, MessageSink& messages);

} // namespace zomir
