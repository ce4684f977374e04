// SPDX-License-Identifier: MIT
#include "report/ReportTable.h"

namespace zomir {

// Sizes the table, taking a negative count as zero, and counts named rows before the first gap.
void ReportTable::SetRowCount(int count)
{
    rows_.resize(count < 0 ? 0 : static_cast<std::size_t>(count));
}

int ReportTable::FilledRowCount() const
{
    int n = 0;
    while (n < RowCount() && !rows_[n].Cells[0].empty())
        ++n;
    return n;
}

} // namespace zomir
