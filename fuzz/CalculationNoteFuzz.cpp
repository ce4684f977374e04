// SPDX-License-Identifier: MIT
// The calculation note's layout for any report that the readers give, an okz file's or a
// project's (the first byte chooses; a project's points bring their blocks), measured by a
// fixed-width measurer instead of a font. It must never crash, and it gives A4 pages, each
// with its page number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "common/PlatformError.h"
#include "note/CalculationNote.h"
#include "report/ReportFile.h"
#include "report/ReportModel.h"

namespace {

// Every character of a UTF-8 text 5 points wide, 6 in bold, as a plain font would be.
zomir::TextMetrics FixedMetrics()
{
    zomir::TextMetrics metrics;
    metrics.Width = [](const std::string& text, bool bold) {
        std::size_t characters = 0;
        for (const char c : text)
            characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        return static_cast<double>(characters) * (bold ? 6 : 5);
    };
    metrics.Ascent = 9;
    metrics.Descent = 3;
    return metrics;
}

bool IsA4(const zomir::Picture& page)
{
    const auto near = [](double a, double b) { return std::fabs(a - b) < 0.01; };
    return (near(page.Width, zomir::kNoteShortSide) && near(page.Height, zomir::kNoteLongSide)) ||
           (near(page.Width, zomir::kNoteLongSide) && near(page.Height, zomir::kNoteShortSide));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zomir;
    if (size == 0)
        return 0;
    const std::string name = (data[0] & 1) != 0 ? "отчет.zomir" : "отчет.okz";
    const NumberFormat format{",", " "};
    AnyReportFileContent read =
        ParseAnyReportFile(name, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), format);
    if (!read.Refusal.empty())
        return 0;
    ReportModel model;
    ApplyReportFile(model, std::move(read.Content));
    const NoteInfo info{"Зомир", "2.1", "01.02.2024", name};
    try {
        const std::vector<Picture> pages = LayoutCalculationNote(model.Table(), info, format, FixedMetrics());
        if (pages.empty())
            std::abort();
        for (const Picture& page : pages)
            if (!IsA4(page) || page.Items.empty())
                std::abort();
    } catch (const FloatingPointError&) {
        // A figure beyond the double range ends the action with the platform's error box.
    }
    return 0;
}
