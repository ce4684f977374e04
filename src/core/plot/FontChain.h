// SPDX-License-Identifier: MIT
// The fonts a document's texts are set in: the first font of a chain for every character it
// has, the next one for a character it lacks, and so on, as a text engine falls back. The same
// chain measures the texts for the layout and places their glyphs in the PDF file, so that an
// anchored text ends where the layout put its end and a cell's text stays in its cell.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "plot/ReachPicture.h"
#include "plot/TrueTypeFont.h"

namespace zomir {

// One font of a chain, with the advance of each of its glyphs in ems (the font's size is one).
// The windows give the advances their text engine places the glyphs by (rounded to its grid at
// the layout's size), so that paper, screen and PDF agree; empty: the font's own advances.
struct ChainFont {
    std::shared_ptr<const TrueTypeFont> Font;
    std::vector<double> Advances;
};

class FontChain {
public:
    FontChain() = default;
    explicit FontChain(std::vector<ChainFont> fonts);

    const std::vector<ChainFont>& Fonts() const { return fonts_; }
    bool Empty() const { return fonts_.empty(); }

    // A glyph of a text: which font of the chain, its id there, the character it draws.
    struct Glyph {
        std::size_t Font = 0;
        std::uint16_t Id = 0;
        char32_t CodePoint = 0;
    };
    // The text's glyphs in order, each character in the first font that has it; a character
    // no font has is glyph 0 of the first. Malformed UTF-8 reads as U+FFFD.
    std::vector<Glyph> Glyphs(std::string_view utf8) const;
    // A glyph's advance in ems.
    double Advance(std::size_t font, std::uint16_t glyph) const;
    // The text's advance in ems.
    double Advance(std::string_view utf8) const;

private:
    std::vector<ChainFont> fonts_;
};

// The chains of a document's plain and bold texts.
struct TextFonts {
    FontChain Regular;
    FontChain Bold;
    const FontChain& Of(bool bold) const { return bold && !Bold.Empty() ? Bold : Regular; }
};

// Texts measured in those chains at `size` (each distinct text once), the ascent and the
// descent from the first plain font, as the layouts take them.
TextMetrics MeasureWith(std::shared_ptr<const TextFonts> fonts, double size);

// Each code point of a UTF-8 text; a malformed sequence is U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view utf8);

} // namespace zomir
