// SPDX-License-Identifier: MIT
// Per-metre resistance and reactance of one conductor, by section, material and kind of line.
#pragma once
#include <string>

#include "calc/CalcRecord.h"
#include "common/Messages.h"

namespace zomir {

inline constexpr int kSectionRows = 16;
extern const double R0Table[kSectionRows][2];
extern const double X0Table[kSectionRows][3];

// Writes R0, X0 (only on success) and LineError into the record; shows at most one message.
// A section beyond the double or 64-bit range raises FloatingPointError instead.
void LookupConductor(const std::string& section, const std::string& material, const std::string& kind,
                     CalcRecord& record, MessageSink& messages);

} // namespace zomir
