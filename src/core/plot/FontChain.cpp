// SPDX-License-Identifier: MIT
#include "plot/FontChain.h"

namespace zomir {

// Turns UTF-8 text into glyphs from a chain of fonts and sums their advances, so that a text can
// be measured before it is drawn. Text goes through DecodeUtf8 to Glyphs, which picks a font for
// each code point, and from there to Advance, which adds up widths in ems. MeasureWith wraps this
// in a TextMetrics whose Width scales the ems by a fixed size and remembers the texts it has
// measured.
std::vector<char32_t> DecodeUtf8(std::string_view utf8)
{
    std::vector<char32_t> out;
    out.reserve(utf8.size());
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char lead = byte(i);
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool good = length != 0 && i + length <= utf8.size();
        for (std::size_t k = 1; good && k < length; ++k) {
            good = (byte(i + k) & 0xC0) == 0x80;
            c = c << 6 | (byte(i + k) & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are malformed too.
        static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (good && (c < kLeast[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF))
            good = false;
        if (!good) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so decoding resumes at the very next byte: E2 82 41 gives
            // U+FFFD, U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(c);
        i += length;
    }
    return out;
}

FontChain::FontChain(std::vector<ChainFont> fonts) : fonts_(std::move(fonts))
{
    for (ChainFont& font : fonts_) {
        // Advances given by the caller stay as they are; an empty list is filled from the font,
        // where 1024 units of a 2048-unit em become 0.5.
        if (!font.Advances.empty())
            continue;
        const double em = font.Font->UnitsPerEm();
        font.Advances.resize(std::size_t(font.Font->GlyphCount()));
        for (std::size_t g = 0; g < font.Advances.size(); ++g)
            font.Advances[g] = font.Font->Advance(static_cast<std::uint16_t>(g)) / em;
    }
}

std::vector<FontChain::Glyph> FontChain::Glyphs(std::string_view utf8) const
{
    std::vector<Glyph> glyphs;
    if (fonts_.empty())
        return glyphs;
    const std::vector<char32_t> codePoints = DecodeUtf8(utf8);
    glyphs.reserve(codePoints.size());
    for (const char32_t c : codePoints) {
        Glyph glyph{0, 0, c};
        for (std::size_t f = 0; f < fonts_.size(); ++f) {
            // Id 0 means the font lacks the character; when no font has it, the glyph keeps its
            // initial font 0 and id 0.
            if (const std::uint16_t id = fonts_[f].Font->GlyphOf(c)) {
                glyph.Font = f;
                glyph.Id = id;
                break;
            }
        }
        glyphs.push_back(glyph);
    }
    return glyphs;
}

double FontChain::Advance(std::size_t font, std::uint16_t glyph) const
{
    const std::vector<double>& advances = fonts_[font].Advances;
    return glyph < advances.size() ? advances[glyph] : 0;
}

double FontChain::Advance(std::string_view utf8) const
{
    double width = 0;
    for (const Glyph& glyph : Glyphs(utf8))
        width += Advance(glyph.Font, glyph.Id);
    return width;
}

TextMetrics MeasureWith(std::shared_ptr<const TextFonts> fonts, double size)
{
    struct Widths {
        std::shared_ptr<const TextFonts> fonts;
        std::unordered_map<std::string, double> plain;
        std::unordered_map<std::string, double> bold;
    };
    // Shared because copying metrics.Width copies the lambda: the copies then use one cache, which
    // also keeps the fonts alive. Plain and bold are kept apart since one string can have a width
    // in each.
    auto widths = std::make_shared<Widths>(Widths{fonts, {}, {}});
    TextMetrics metrics;
    metrics.Width = [widths, size](const std::string& text, bool bold) {
        std::unordered_map<std::string, double>& known = bold ? widths->bold : widths->plain;
        const auto found = known.find(text);
        if (found != known.end())
            return found->second;
        const double width = widths->fonts->Of(bold).Advance(text) * size;
        known.emplace(text, width);
        return width;
    };
    if (!fonts->Regular.Empty()) {
        const TrueTypeFont& first = *fonts->Regular.Fonts().front().Font;
        metrics.Ascent = first.Ascent() * size / first.UnitsPerEm();
        // The sign is turned round: a descent of -400 in a 2000-unit em gives 2 at size 10.
        metrics.Descent = -first.Descent() * size / first.UnitsPerEm();
    }
    return metrics;
}

} // namespace zomir
