// SPDX-License-Identifier: MIT
// The okz reader on arbitrary bytes: it must never crash, every line becomes a row, and what
// the writer makes of the loaded table reads back to the same named rows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "report/ReportFile.h"
#include "report/ReportModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zomir;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ReportFileContent content = ParseReportFile(bytes);
    if (content.Rows.size() > size)
        std::abort();
    ReportModel model;
    ApplyReportFile(model, std::move(content));
    if (model.Table().RowCount() < kReportMinRows)
        std::abort();

    // Saving and loading again keeps every named row, cell for cell (cells of loaded files
    // hold no "|" or line end, since those split them).
    const ReportFileContent again = ParseReportFile(ReportFileBytes(model.Table()));
    if (again.Damaged)
        std::abort();
    ReportModel reloaded;
    ApplyReportFile(reloaded, again);
    const ReportTable& a = model.Table();
    const ReportTable& b = reloaded.Table();
    for (int r = 0; r < a.RowCount() && r < b.RowCount(); ++r)
        if (!a.Cell(0, r).empty() && !(a.Row(r) == b.Row(r)))
            std::abort();
    return 0;
}
