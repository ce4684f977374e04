// SPDX-License-Identifier: MIT
// The reader of either kind of report file on arbitrary bytes, under a project's name or an
// okz file's (the first byte chooses): it must never crash, and it either gives rows or a
// refusal, never both.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "report/ProjectFile.h"
#include "report/ReportFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zomir;
    if (size == 0)
        return 0;
    const std::string name = (data[0] & 1) != 0 ? "отчет.zomir" : "отчет.okz";
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const AnyReportFileContent read = ParseAnyReportFile(name, bytes, NumberFormat{".", ","});
    if (!read.Refusal.empty() && (!read.Content.Rows.empty() || read.Content.Damaged))
        std::abort();
    // An okz file gives a row for each of its lines at most.
    if (!IsProjectFile(name, bytes) && read.Content.Rows.size() > bytes.size())
        std::abort();
    return 0;
}
