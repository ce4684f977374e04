// SPDX-License-Identifier: MIT
#include "note/CalculationNote.h"

namespace zomir {

std::vector<Picture> LayoutCalculationNote(const ReportTable& table, const NoteInfo& info,
                                           const NumberFormat& format, const TextMetrics& metrics)
{
    (void)table;
    (void)info;
    (void)format;
    (void)metrics;
    return {};  // laid out on the note's own branch
}

} // namespace zomir
