// SPDX-License-Identifier: MIT
// The project reader on arbitrary bytes: it must never crash, a project that reads has rows
// whose cells the okz file can hold, and what the writer makes of them reads back to the same
// rows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "report/ProjectFile.h"
#include "report/ReportTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zomir;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const NumberFormat format{",", " "};
    const ProjectContent content = ParseProjectFile(bytes, format);
    if (content.Status != ProjectStatus::Read) {
        if (!content.Rows.empty() || ProjectStatusMessage(content).empty())
            std::abort();
        return 0;
    }
    ReportTable table;
    table.SetRowCount(static_cast<int>(content.Rows.size()));
    for (std::size_t r = 0; r < content.Rows.size(); ++r)
        table.SetRow(static_cast<int>(r), content.Rows[r]);
    const ProjectContent again = ParseProjectFile(ProjectFileBytes(table), format);
    if (again.Status != ProjectStatus::Read)
        std::abort();
    // The writer leaves out the unnamed rows at the end; every row before them comes back.
    if (again.Rows.size() > content.Rows.size())
        std::abort();
    for (std::size_t r = 0; r < again.Rows.size(); ++r)
        if (!(again.Rows[r] == content.Rows[r]))
            std::abort();
    for (std::size_t r = again.Rows.size(); r < content.Rows.size(); ++r)
        if (!content.Rows[r].Cells[0].empty())
            std::abort();
    return 0;
}
