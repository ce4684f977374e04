// SPDX-License-Identifier: MIT
// Per-metre resistance and reactance of one conductor, by section, material and kind of line.
#pragma once
#include <cstdint>
#include <string>

#include "calc/CalcRecord.h"
#include "common/MessageSink.h"

namespace zomir {

inline constexpr int kSectionRows = 16;
extern const double R0Table[kSectionRows][2];
extern const double X0Table[kSectionRows][3];
// Integer part of the section of each row, mm², and the texts of the material and kind columns.
extern const int32_t SectionRows[kSectionRows];
extern const char* const StuffColumns[2];
extern const char* const KindPerformColumns[3];

// Row of a truncated section, column of a material or kind text; -1 when there is none.
int SectionRow(int64_t section);
int StuffColumn(const std::string& material);
int KindPerformColumn(const std::string& kind);

// Writes R0, X0 (only on success) and LineError into the record; shows at most one message.
// A section beyond the double or 64-bit range raises FloatingPointError instead.
void LookupConductor(const std::string& section, const std::string& material, const std::string& kind,
                     CalcRecord& record, MessageSink& messages);

} // namespace zomir
