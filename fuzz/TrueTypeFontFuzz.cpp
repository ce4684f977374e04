// SPDX-License-Identifier: MIT
// A font file as the font system may hand its tables over, damaged anywhere: read, asked for
// the glyphs of a text, subset, and set in a PDF page. It must never crash nor read past a
// table; a subset it writes reads back as a font with as many glyphs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "plot/PdfDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zomir;
    const auto tables = SfntTables(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto source = [&tables](std::string_view tag) {
        const auto found = tables.find(tag);
        return found == tables.end() ? std::string() : found->second;
    };
    std::optional<TrueTypeFont> font = TrueTypeFont::Read(source);
    if (!font)
        return 0;
    auto shared = std::make_shared<const TrueTypeFont>(std::move(*font));
    TextFonts fonts;
    fonts.Regular = FontChain({{shared, {}}});
    Picture page;
    page.Width = 100;
    page.Height = 100;
    TextPrimitive text;
    text.At = {10, 50};
    text.Text = "Ток Ж й ё №√≈ A";
    page.Items.push_back(text);
    const std::string pdf = WritePdf({page}, fonts, {"t", "c", {}});
    std::vector<std::uint16_t> glyphs;
    for (const FontChain::Glyph& glyph : fonts.Regular.Glyphs(text.Text))
        glyphs.push_back(glyph.Id);
    const auto subset = SfntTables(shared->Subset(glyphs));
    const std::optional<TrueTypeFont> again = TrueTypeFont::Read([&](std::string_view tag) {
        if (tag == "cmap" || tag == "name" || tag == "post" || tag == "OS/2")
            return source(tag);
        const auto found = subset.find(tag);
        return found == subset.end() ? std::string() : found->second;
    });
    if (!again || again->GlyphCount() != shared->GlyphCount())
        std::abort();
    return 0;
}
