// SPDX-License-Identifier: MIT
// A TrueType font read from its tables, for a PDF file that embeds it: the glyph of a code
// point (cmap formats 4 and 12), each glyph's advance, the metrics of its font descriptor, and
// the subset of the glyphs a document draws, written as a font file of its own with the glyph
// ids unchanged (the document's texts name glyphs by id).
//
// The tables come from whoever has the font: the windows ask the font system for them (it
// gives no file name on every system), a test reads a .ttf file (SfntTables).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zomir {

// One table of a font by its four-letter tag ("glyf"); empty where the font has none.
using FontTableSource = std::function<std::string(std::string_view tag)>;

// The tables of a font file's bytes (a .ttf), by tag; none where its directory does not read.
std::map<std::string, std::string, std::less<>> SfntTables(std::string_view file);

class TrueTypeFont {
public:
    // The font, or none where a table it needs is missing or does not read (a font of
    // PostScript outlines, a damaged file).
    static std::optional<TrueTypeFont> Read(const FontTableSource& tables);
    // The same from a font file's bytes.
    static std::optional<TrueTypeFont> ReadFile(std::string_view file);

    // The glyph of a code point; 0 (the font's "missing" glyph) where it has none.
    std::uint16_t GlyphOf(char32_t codePoint) const;
    bool Has(char32_t codePoint) const { return GlyphOf(codePoint) != 0; }
    // A glyph's advance, in font units.
    int Advance(std::uint16_t glyph) const;

    int UnitsPerEm() const { return unitsPerEm_; }
    int GlyphCount() const { return glyphCount_; }
    // Above and below the baseline (hhea; below is negative), the cap height (OS/2, else the
    // ascent), the box of every glyph (head), in font units.
    int Ascent() const { return ascent_; }
    int Descent() const { return descent_; }
    int CapHeight() const { return capHeight_; }
    struct Box {
        int XMin = 0, YMin = 0, XMax = 0, YMax = 0;
    };
    Box Bounds() const { return bounds_; }
    double ItalicAngle() const { return italicAngle_; }
    bool FixedPitch() const { return fixedPitch_; }
    int Weight() const { return weight_; }  // OS/2 usWeightClass, 400 where it has none
    // The PostScript name (name 6), else the family's without blanks; "Font" where it has none.
    const std::string& PostScriptName() const { return postScriptName_; }

    // A font file holding the glyphs given, the components of their composite glyphs and
    // glyph 0, every other glyph empty; ids, advances and hinting (cvt, fpgm, prep) as they
    // are. The file a PDF embeds as FontFile2.
    std::string Subset(const std::vector<std::uint16_t>& glyphs) const;

private:
    TrueTypeFont() = default;

    std::string head_, hhea_, maxp_, hmtx_, loca_, glyf_, cvt_, fpgm_, prep_;
    std::vector<std::uint32_t> offsets_;  // each glyph's place in glyf, and the end of the last
    std::vector<std::uint16_t> advances_;
    std::vector<std::pair<char32_t, std::uint16_t>> cmap_;  // by code point
    int unitsPerEm_ = 1000;
    int glyphCount_ = 0;
    int ascent_ = 0;
    int descent_ = 0;
    int capHeight_ = 0;
    Box bounds_;
    double italicAngle_ = 0;
    bool fixedPitch_ = false;
    int weight_ = 400;
    std::string postScriptName_;
};

} // namespace zomir
