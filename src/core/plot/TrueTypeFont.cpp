// SPDX-License-Identifier: MIT
#include "plot/TrueTypeFont.h"

#include <algorithm>
#include <stdexcept>

namespace zomir {

namespace {

// A table's bytes read big-endian; a read past its end is a damaged font.
class Bytes {
public:
    // Keeps only a view, so the string behind it has to outlive the reader; offsets in every read
    // count from the start of that view.
    explicit Bytes(std::string_view data) : data_(data) {}
    std::size_t Size() const { return data_.size(); }
    std::uint8_t U8(std::size_t at) const
    {
        Need(at, 1);
        return static_cast<std::uint8_t>(data_[at]);
    }
    std::uint16_t U16(std::size_t at) const
    {
        Need(at, 2);
        return static_cast<std::uint16_t>(Byte(at) << 8 | Byte(at + 1));
    }
    std::int16_t S16(std::size_t at) const { return static_cast<std::int16_t>(U16(at)); }
    std::uint32_t U32(std::size_t at) const
    {
        Need(at, 4);
        // Each byte is widened to 32 unsigned bits before the shift, because a byte of 0x80 or
        // more shifted by 24 would not fit a signed int.
        return std::uint32_t(Byte(at)) << 24 | std::uint32_t(Byte(at + 1)) << 16 | std::uint32_t(Byte(at + 2)) << 8 |
               std::uint32_t(Byte(at + 3));
    }
    std::string_view Sub(std::size_t at, std::size_t length) const
    {
        Need(at, length);
        return data_.substr(at, length);
    }

private:
    // Goes through unsigned char so that a byte of 0x80 or more is not sign-extended into the
    // higher bits. It checks no range itself: callers run Need first.
    unsigned Byte(std::size_t at) const { return static_cast<unsigned char>(data_[at]); }
    void Need(std::size_t at, std::size_t length) const
    {
        // Compares by subtraction after checking `at`, since `at + length` could wrap round for
        // offsets read from a damaged file and pass the test.
        if (at > data_.size() || length > data_.size() - at)
            throw std::out_of_range("font table");
    }
    std::string_view data_;
};

// Overwrites bytes that already exist; the string must reach at least to `at + 2`. The Append
// functions below are the ones that grow it.
void PutU16(std::string& out, std::size_t at, std::uint32_t value)
{
    out[at] = static_cast<char>(value >> 8 & 0xFF);
    out[at + 1] = static_cast<char>(value & 0xFF);
}

void PutU32(std::string& out, std::size_t at, std::uint32_t value)
{
    PutU16(out, at, value >> 16);
    PutU16(out, at + 2, value & 0xFFFF);
}

void AppendU16(std::string& out, std::uint32_t value)
{
    out.push_back(static_cast<char>(value >> 8 & 0xFF));
    out.push_back(static_cast<char>(value & 0xFF));
}

void AppendU32(std::string& out, std::uint32_t value)
{
    AppendU16(out, value >> 16);
    AppendU16(out, value & 0xFFFF);
}

// Sums the table as big-endian 32-bit words, wrapping modulo 2^32. A last word that is short
// counts as if padded with zeros: bytes 01 02 03 add 0x01020300. The sum is therefore the same
// before and after the padding that Subset adds.
std::uint32_t Checksum(std::string_view table)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < table.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k)
            word = word << 8 | (i + k < table.size() ? static_cast<unsigned char>(table[i + k]) : 0u);
        sum += word;
    }
    return sum;
}

using CodeMap = std::vector<std::pair<char32_t, std::uint16_t>>;

// Adds the characters of a segmented subtable, which covers 16-bit codes only. Four parallel
// arrays of 16-bit values hold each segment's end, start, delta and range offset. A read beyond
// the table throws out_of_range, which TrueTypeFont::Read turns into "no font".
void ReadFormat4(const Bytes& cmap, std::size_t at, CodeMap& map)
{
    // The field holds twice the number of segments.
    const std::size_t segments = cmap.U16(at + 6) / 2;
    const std::size_t ends = at + 14;
    // The extra 2 skips a padding word between the ends and the starts. With 3 segments the ends
    // lie at 14, the starts at 22, the deltas at 28 and the range offsets at 34, all relative to
    // `at`.
    const std::size_t starts = ends + 2 * segments + 2;
    const std::size_t deltas = starts + 2 * segments;
    const std::size_t rangeOffsets = deltas + 2 * segments;
    for (std::size_t s = 0; s < segments; ++s) {
        const std::uint32_t end = cmap.U16(ends + 2 * s);
        const std::uint32_t start = cmap.U16(starts + 2 * s);
        const std::uint16_t delta = cmap.U16(deltas + 2 * s);
        const std::size_t rangeOffsetAt = rangeOffsets + 2 * s;
        const std::uint16_t rangeOffset = cmap.U16(rangeOffsetAt);
        // 0xFFFF is left out because it belongs to the closing segment and is no character. The
        // 32-bit counter lets the loop end when `end` is 0xFFFF; a 16-bit one would wrap to 0.
        for (std::uint32_t c = start; c <= end && c != 0xFFFF; ++c) {
            std::uint16_t glyph = 0;
            if (rangeOffset == 0) {
                // The sum is meant to wrap at 16 bits, which is how a delta lowers a code: 0x41
                // with delta 0xFFE3 gives 0x10024, cut to glyph 0x24.
                glyph = static_cast<std::uint16_t>(c + delta);
            } else {
                // The offset counts from its own place in the table, as the format defines it.
                const std::uint16_t listed = cmap.U16(rangeOffsetAt + rangeOffset + 2 * (c - start));
                // A listed 0 means the glyph is missing and must stay 0; adding the delta would
                // turn it into some other glyph.
                if (listed != 0)
                    glyph = static_cast<std::uint16_t>(listed + delta);
            }
            if (glyph != 0)
                map.emplace_back(static_cast<char32_t>(c), glyph);
        }
    }
}

// Adds the characters of a subtable made of 12-byte groups: first code, last code, and the glyph
// of the first code. Glyphs run on with the codes, so a group from 0x1F600 with glyph 500 gives
// 0x1F602 glyph 502. Glyph 0 and numbers beyond 16 bits are passed over.
void ReadFormat12(const Bytes& cmap, std::size_t at, CodeMap& map)
{
    const std::uint32_t groups = cmap.U32(at + 12);
    for (std::uint32_t g = 0; g < groups; ++g) {
        const std::size_t group = at + 16 + 12 * std::size_t(g);
        const std::uint32_t start = cmap.U32(group);
        // Cut to the last Unicode code point, which also keeps the loop below finite: with an end
        // of 0xFFFFFFFF the condition `c <= end` could never fail.
        const std::uint32_t end = std::min<std::uint32_t>(cmap.U32(group + 4), 0x10FFFF);
        const std::uint32_t glyph = cmap.U32(group + 8);
        for (std::uint32_t c = start; c <= end; ++c)
            if (glyph + (c - start) <= 0xFFFF && glyph + (c - start) != 0)
                map.emplace_back(static_cast<char32_t>(c), static_cast<std::uint16_t>(glyph + (c - start)));
    }
}

// The Unicode subtable the font offers, the one that covers most: format 12 before format 4.
CodeMap ReadCodeMap(const Bytes& cmap)
{
    const std::uint16_t count = cmap.U16(2);
    std::size_t best = 0;
    int bestRank = 0;
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::size_t record = 4 + 8 * std::size_t(i);
        const std::uint16_t platform = cmap.U16(record);
        const std::uint16_t encoding = cmap.U16(record + 2);
        const std::size_t at = cmap.U32(record + 4);
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        if (!unicode)
            continue;
        const std::uint16_t format = cmap.U16(at);
        const int rank = format == 12 ? 2 : format == 4 ? 1 : 0;
        // Strictly greater, so among subtables of equal rank the first listed wins. Other formats
        // rank 0 and are never chosen; if nothing better turns up, the map stays empty and GlyphOf
        // answers 0 for every character.
        if (rank > bestRank) {
            bestRank = rank;
            best = at;
        }
    }
    CodeMap map;
    if (bestRank == 2)
        ReadFormat12(cmap, best, map);
    else if (bestRank == 1)
        ReadFormat4(cmap, best, map);
    // GlyphOf searches by bisection and needs this order. Pairs sort by code and then by glyph, so
    // where a code occurs twice, the erase below keeps its lowest glyph number.
    std::sort(map.begin(), map.end());
    map.erase(std::unique(map.begin(), map.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
              map.end());
    return map;
}

// The PostScript name, else the family's, as PDF names a font: printable ASCII without blanks.
std::string ReadName(const Bytes& name)
{
    const std::uint16_t count = name.U16(2);
    const std::size_t strings = name.U16(4);
    // Slot 0 takes the PostScript name (id 6), slot 1 the family name (id 1). The first record
    // that leaves any usable characters fills its slot, and later ones do not replace it.
    std::string found[2];
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::size_t record = 6 + 12 * std::size_t(i);
        const std::uint16_t platform = name.U16(record);
        const std::uint16_t id = name.U16(record + 6);
        if (id != 6 && id != 1)
            continue;
        const std::string_view text = name.Sub(strings + name.U16(record + 10), name.U16(record + 8));
        std::string ascii;
        // These platforms store two-byte big-endian characters. Only those with a zero high byte
        // are kept, by their low byte; the filter below then drops whatever is not printable ASCII
        // or is a PDF delimiter.
        if (platform == 3 || platform == 0) {
            for (std::size_t k = 0; k + 1 < text.size(); k += 2)
                if (text[k] == 0)
                    ascii.push_back(text[k + 1]);
        } else if (platform == 1) {
            ascii = std::string(text);
        }
        std::string clean;
        for (const char c : ascii)
            if (c > ' ' && c < 0x7F && std::string_view("[](){}<>/%#").find(c) == std::string_view::npos)
                clean.push_back(c);
        std::string& slot = found[id == 6 ? 0 : 1];
        if (slot.empty())
            slot = clean;
    }
    if (!found[0].empty())
        return found[0];
    // Reached when neither name left a usable character, so that the result is never empty.
    return found[1].empty() ? std::string("Font") : found[1];
}

} // namespace

// Splits a font file into its tables by tag, each copied out, so the result does not depend on
// `file` afterwards. Of two tables with the same tag the first stays, as emplace does not
// overwrite.
std::map<std::string, std::string, std::less<>> SfntTables(std::string_view file)
{
    std::map<std::string, std::string, std::less<>> tables;
    try {
        const Bytes bytes(file);
        const std::uint16_t count = bytes.U16(4);
        for (std::uint16_t i = 0; i < count; ++i) {
            const std::size_t record = 12 + 16 * std::size_t(i);
            tables.emplace(std::string(bytes.Sub(record, 4)),
                           std::string(bytes.Sub(bytes.U32(record + 8), bytes.U32(record + 12))));
        }
    } catch (const std::out_of_range&) {
        // One directory entry pointing outside the file discards all the tables, including those
        // already read; ReadFile then finds no "head" and returns nothing.
        tables.clear();
    }
    return tables;
}

std::optional<TrueTypeFont> TrueTypeFont::ReadFile(std::string_view file)
{
    const auto tables = SfntTables(file);
    // A missing table is handed over as an empty string, which is how Read recognises absence.
    return Read([&tables](std::string_view tag) {
        const auto found = tables.find(tag);
        return found == tables.end() ? std::string() : found->second;
    });
}

std::optional<TrueTypeFont> TrueTypeFont::Read(const FontTableSource& tables)
{
    TrueTypeFont font;
    font.head_ = tables("head");
    font.hhea_ = tables("hhea");
    font.maxp_ = tables("maxp");
    font.hmtx_ = tables("hmtx");
    font.loca_ = tables("loca");
    font.glyf_ = tables("glyf");
    // Fonts without these tables, such as those whose outlines are not in "glyf", are refused. The
    // three tables fetched next may be missing; Subset then leaves them out.
    if (font.head_.empty() || font.hhea_.empty() || font.maxp_.empty() || font.hmtx_.empty() || font.loca_.empty() ||
        font.glyf_.empty())
        return std::nullopt;
    font.cvt_ = tables("cvt ");
    font.fpgm_ = tables("fpgm");
    font.prep_ = tables("prep");
    try {
        const Bytes head(font.head_);
        font.unitsPerEm_ = head.U16(18);
        font.bounds_ = {head.S16(36), head.S16(38), head.S16(40), head.S16(42)};
        const bool longOffsets = head.S16(50) != 0;
        const Bytes maxp(font.maxp_);
        font.glyphCount_ = maxp.U16(4);
        const Bytes hhea(font.hhea_);
        font.ascent_ = hhea.S16(4);
        font.descent_ = hhea.S16(6);
        const std::size_t metrics = hhea.U16(34);
        if (font.unitsPerEm_ == 0 || font.glyphCount_ == 0 || metrics == 0)
            return std::nullopt;

        const Bytes hmtx(font.hmtx_);
        font.advances_.resize(std::size_t(font.glyphCount_));
        // Only the first `metrics` glyphs have an entry of their own (advance and side bearing, 4
        // bytes); the rest share the last advance. With 3 entries, glyph 7 reads at 4 * 2 = 8.
        for (std::size_t g = 0; g < font.advances_.size(); ++g)
            font.advances_[g] = hmtx.U16(4 * std::min(g, metrics - 1));

        const Bytes loca(font.loca_);
        // One more offset than glyphs: glyph g occupies the bytes from offset g to offset g + 1,
        // and equal offsets mean an empty glyph.
        font.offsets_.resize(std::size_t(font.glyphCount_) + 1);
        // The short form stores half the offset, so a stored 150 means byte 300.
        for (std::size_t g = 0; g < font.offsets_.size(); ++g)
            font.offsets_[g] = longOffsets ? loca.U32(4 * g) : 2u * loca.U16(2 * g);
        // Offsets must not fall and must stay within glyf; Subset relies on this when it subtracts
        // neighbours and cuts glyphs out without checking again.
        for (std::size_t g = 0; g + 1 < font.offsets_.size(); ++g)
            if (font.offsets_[g] > font.offsets_[g + 1] || font.offsets_[g + 1] > font.glyf_.size())
                return std::nullopt;

        const std::string cmap = tables("cmap");
        if (cmap.empty())
            return std::nullopt;
        font.cmap_ = ReadCodeMap(Bytes(cmap));

        const std::string name = tables("name");
        font.postScriptName_ = name.empty() ? std::string("Font") : ReadName(Bytes(name));
        const std::string post = tables("post");
        if (post.size() >= 16) {
            const Bytes p(post);
            // A 16.16 fixed-point number, whose fraction is added even when the whole part is
            // negative: -12.5 is stored as -13 and 0x8000, and -13 + 0.5 gives it back.
            font.italicAngle_ = p.S16(4) + p.U16(6) / 65536.0;
            font.fixedPitch_ = p.U32(12) != 0;
        }
        // Stands in for the capital height unless an OS/2 table of version 2 or later, long enough
        // to hold the field, replaces it below.
        font.capHeight_ = font.ascent_;
        const std::string os2 = tables("OS/2");
        if (os2.size() >= 6) {
            const Bytes o(os2);
            font.weight_ = o.U16(4);
            if (o.U16(0) >= 2 && o.Size() >= 90)
                font.capHeight_ = o.S16(88);
        }
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
    return font;
}

// Returns 0, the glyph for a missing character, when the font does not map the code point.
std::uint16_t TrueTypeFont::GlyphOf(char32_t codePoint) const
{
    const auto found = std::lower_bound(cmap_.begin(), cmap_.end(), codePoint,
                                        [](const auto& entry, char32_t c) { return entry.first < c; });
    return found != cmap_.end() && found->first == codePoint ? found->second : 0;
}

int TrueTypeFont::Advance(std::uint16_t glyph) const
{
    // A glyph number out of range gets the advance of glyph 0. That entry exists, since Read
    // refuses a font with no glyphs.
    return glyph < advances_.size() ? advances_[glyph] : advances_.front();
}

// Builds a font file holding the outlines of the given glyphs only. Glyph numbers do not change: a
// dropped glyph becomes an empty one, so hmtx, hhea and maxp can be copied as they are and
// component references within composite glyphs still hold.
std::string TrueTypeFont::Subset(const std::vector<std::uint16_t>& glyphs) const
{
    // The glyphs kept: those drawn, glyph 0, and every component of a composite one kept.
    std::vector<bool> kept(std::size_t(glyphCount_), false);
    std::vector<std::uint16_t> pending(glyphs);
    pending.push_back(0);
    while (!pending.empty()) {
        const std::uint16_t g = pending.back();
        pending.pop_back();
        // Skipping glyphs already kept also ends the walk when composites refer to each other in a
        // circle.
        if (g >= kept.size() || kept[g])
            continue;
        kept[g] = true;
        const Bytes glyph(std::string_view(glyf_).substr(offsets_[g], offsets_[g + 1] - offsets_[g]));
        // Ten bytes is the glyph header; a negative contour count in its first field marks a
        // composite. Empty and simple glyphs have no components to follow.
        if (glyph.Size() < 10 || glyph.S16(0) >= 0)
            continue;
        constexpr std::uint16_t kWords = 0x0001, kScale = 0x0008, kMore = 0x0020, kXYScale = 0x0040,
                                kTwoByTwo = 0x0080;
        // A damaged glyph's components end where its bytes do.
        try {
            std::size_t component = 10;
            // Starts with kMore set so that the first component is read; after that each
            // component's own flags say whether another follows.
            for (std::uint16_t flags = kMore; flags & kMore;) {
                flags = glyph.U16(component);
                pending.push_back(glyph.U16(component + 2));
                // Flags and glyph number take 4 bytes, the two arguments 4 more as words or 2 as
                // bytes, then comes an optional transform. With word arguments and a single scale,
                // a component at 10 is followed by one at 10 + 4 + 4 + 2 = 20.
                component += 4 + ((flags & kWords) ? 4 : 2);
                if (flags & kScale)
                    component += 2;
                else if (flags & kXYScale)
                    component += 4;
                else if (flags & kTwoByTwo)
                    component += 8;
            }
        } catch (const std::out_of_range&) {
        }
    }

    // glyf with the kept glyphs only, each at a 4-byte boundary; loca in long offsets.
    std::string newGlyf;
    std::string newLoca;
    newLoca.reserve(4 * (kept.size() + 1));
    for (std::size_t g = 0; g < kept.size(); ++g) {
        // Written for dropped glyphs too, whose offset then equals the next one and marks them
        // empty. The entry after the loop closes the last glyph.
        AppendU32(newLoca, static_cast<std::uint32_t>(newGlyf.size()));
        if (kept[g]) {
            newGlyf.append(glyf_, offsets_[g], offsets_[g + 1] - offsets_[g]);
            newGlyf.resize((newGlyf.size() + 3) & ~std::size_t(3), '\0');
        }
    }
    AppendU32(newLoca, static_cast<std::uint32_t>(newGlyf.size()));
    // Read has already fetched the field at offset 50, so head is long enough for both patches.
    std::string newHead = head_;
    PutU32(newHead, 8, 0);   // checkSumAdjustment, set once the file is whole
    PutU16(newHead, 50, 1);  // indexToLocFormat: long

    // Listed in ascending order of tag, as the table directory requires; a table added here has to
    // keep that order.
    std::vector<std::pair<std::string_view, const std::string*>> tables = {
        {"cvt ", &cvt_}, {"fpgm", &fpgm_}, {"glyf", &newGlyf}, {"head", &newHead}, {"hhea", &hhea_},
        {"hmtx", &hmtx_}, {"loca", &newLoca}, {"maxp", &maxp_}, {"prep", &prep_}};
    std::erase_if(tables, [](const auto& table) { return table.second->empty(); });
    const std::uint16_t count = static_cast<std::uint16_t>(tables.size());
    // Finds the largest power of two not above the count, for the directory's search fields. Nine
    // tables give power 8 and log2 3, hence 128, 3 and 144 - 128 = 16.
    std::uint16_t power = 1, log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    std::string file;
    AppendU32(file, 0x00010000);
    AppendU16(file, count);
    AppendU16(file, power * 16u);
    AppendU16(file, log2);
    AppendU16(file, count * 16u - power * 16u);
    // Table data begins right after the 12-byte header and the 16-byte records. The offsets
    // advance by padded sizes, while the records state the unpadded ones; the loop that appends
    // the tables must pad in the same way.
    std::size_t offset = 12 + 16 * std::size_t(count);
    std::size_t headAt = 0;
    for (const auto& [tag, table] : tables) {
        file.append(tag);
        AppendU32(file, Checksum(*table));
        AppendU32(file, static_cast<std::uint32_t>(offset));
        AppendU32(file, static_cast<std::uint32_t>(table->size()));
        if (tag == "head")
            headAt = offset;
        offset += (table->size() + 3) & ~std::size_t(3);
    }
    for (const auto& entry : tables) {
        file.append(*entry.second);
        file.resize((file.size() + 3) & ~std::size_t(3), '\0');
    }
    // The field was 0 while head's own checksum and this sum were taken. It lies on a 4-byte
    // boundary, so storing the difference makes the whole file sum to 0xB1B0AFBA. This has to be
    // the last change to the bytes.
    PutU32(file, headAt + 8, 0xB1B0AFBAu - Checksum(file));
    return file;
}

} // namespace zomir
