// SPDX-License-Identifier: MIT
#include "plot/PdfDocument.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>
#include <unordered_map>

#include "common/PlatformError.h"

namespace zomir {

namespace {

// Writes pictures as a PDF 1.4 file held in one string. WritePdf makes a Writer, which turns each
// picture into a compressed content stream and a page object; on the way, Set converts texts to
// glyph ids and Embed notes the fonts they use. The fonts can be written only after the last page,
// when their sets of glyphs are complete, and the shared resources, page tree, info and catalog
// follow. Objects refer to each other by number, so a number is often reserved before its object
// is written. The byte offset of each object is collected for the cross-reference table that ends
// the file.
constexpr double kBlankWidth = 595.28;
constexpr double kBlankHeight = 841.89;

// A number with up to `decimals` decimals and "." whatever the C locale says (to_chars ignores
// it), without trailing zeros. A number that is not finite is a floating-point fault.
void Put(std::string& out, double value, int decimals = 2)
{
    if (!std::isfinite(value))
        throw FloatingPointError(std::isnan(value) ? FloatFault::Invalid : FloatFault::Overflow);
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // Fixed notation of a huge value needs more than the 64 characters of the buffer: 1e300 has
    // 301 digits before the point and ends here as an overflow.
    if (error != std::errc())
        throw FloatingPointError(FloatFault::Overflow);
    char* p = end;
    // With no decimals there is no point to stop at, and stripping zeros would turn 100 into 1.
    // With two, 12.50 becomes 12.5 and 3.00 becomes 3.
    if (decimals > 0) {
        while (p[-1] == '0')
            --p;
        if (p[-1] == '.')
            --p;
    }
    // "-0" reads as 0 and costs a byte.
    if (p - buffer == 2 && buffer[0] == '-' && buffer[1] == '0') {
        // For example -0.001, which prints as "-0.00" at two decimals and is stripped to "-0".
        out.push_back('0');
        return;
    }
    out.append(buffer, p);
}

void PutInt(std::string& out, long long value)
{
    // The longest value, the least long long, takes 20 characters, so the conversion cannot run
    // out of room.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// Writes the low 16 bits as exactly four digits, leading zeros included; the fixed length lets ids
// be joined without separators.
void PutHex4(std::string& out, unsigned value)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out.push_back(kDigits[value >> 12 & 0xF]);
    out.push_back(kDigits[value >> 8 & 0xF]);
    out.push_back(kDigits[value >> 4 & 0xF]);
    out.push_back(kDigits[value & 0xF]);
}

// A code point as UTF-16BE hex, a pair of surrogates beyond the first plane.
void PutUtf16(std::string& out, char32_t c)
{
    // U+1F600 leaves 0xF600 after the subtraction: its upper ten bits give D83D, its lower ten
    // DE00.
    if (c >= 0x10000) {
        c -= 0x10000;
        PutHex4(out, 0xD800 + (c >> 10));
        PutHex4(out, 0xDC00 + (c & 0x3FF));
    } else {
        PutHex4(out, c);
    }
}

// A text string of the Info dictionary: UTF-16BE after its byte order mark.
std::string TextString(std::string_view utf8)
{
    // The hexadecimal form needs no escapes, so parentheses and backslashes in a title cannot end
    // the string early.
    std::string out = "<FEFF";
    for (const char32_t c : DecodeUtf8(utf8))
        PutUtf16(out, c);
    out += '>';
    return out;
}

std::string Deflate(std::string_view data)
{
    // The fastest level: a note of 1001 points comes out a quarter larger than at the default
    // level, written in a little over half the time (bench/CalculationNoteBench.cpp).
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    // compressBound is the upper limit for this input. compress2 then sets size to the length it
    // really used, and the string is cut to that.
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                  static_cast<uLong>(data.size()), Z_BEST_SPEED) != Z_OK)
        throw std::runtime_error("deflate");
    packed.resize(size);
    return packed;
}

// One font of a chain as the file embeds it: the glyphs its texts draw, each with the
// character it reads back as.
struct EmbeddedFont {
    // Points into the caller's chain, which has to stay in place while the file is written.
    const ChainFont* Source = nullptr;
    std::string Resource;  // "F1"
    // Ordered by glyph id: WriteFont finds runs of consecutive ids by walking it, and SubsetTag
    // gets the same tag whatever order the glyphs were drawn in.
    std::map<std::uint16_t, char32_t> Glyphs;
};

// A text ready to be drawn: its advance in ems, and its glyphs as runs of one font each.
struct SetText {
    // In ems, not points, so one cached text serves every size it is drawn at.
    double Width = 0;
    struct Run {
        std::size_t Font = 0;  // in the document's embedded fonts
        std::string Hex;       // "<0024004B>"
    };
    std::vector<Run> Runs;
};

// Builds one file and is then spent, since Write moves the buffer out. It keeps references to the
// fonts and the info, so both must outlive it.
class Writer {
public:
    Writer(const TextFonts& fonts, const PdfInfo& info) : fonts_(fonts), info_(info) {}

    std::string Write(const std::vector<Picture>& pages);

private:
    int NewObject() { return static_cast<int>(offsets_.size() + 1); }
    // Starts an object at the current end of the file and records that position. Number 0 takes
    // the next free number; any other is one handed out before, whose offset is filled in now.
    // Objects may therefore appear in the file in another order than their numbers.
    int BeginObject(int number = 0)
    {
        if (number == 0) {
            offsets_.push_back(0);
            number = static_cast<int>(offsets_.size());
        }
        if (offsets_.size() < static_cast<std::size_t>(number))
            offsets_.resize(static_cast<std::size_t>(number), 0);
        offsets_[static_cast<std::size_t>(number) - 1] = out_.size();
        PutInt(out_, number);
        out_ += " 0 obj\n";
        return number;
    }
    // Hands out a number to refer to before its object exists. Its offset stays 0 until
    // BeginObject is called with that number, which has to happen before the cross-reference table
    // is written.
    int Reserve()
    {
        offsets_.push_back(0);
        return static_cast<int>(offsets_.size());
    }
    void EndObject() { out_ += "endobj\n"; }
    void Stream(int number, std::string_view dictionary, std::string_view data);

    const SetText& Set(const std::string& text, bool bold);
    std::size_t Embed(const ChainFont& font);
    void WritePage(const Picture& page, int pagesObject, int resourcesObject, std::vector<int>& kids);
    void WriteFont(const EmbeddedFont& font, int number);

    const TextFonts& fonts_;
    const PdfInfo& info_;
    std::string out_;
    // Object n has its offset at index n - 1, so the size is also the highest number in use.
    std::vector<std::size_t> offsets_;
    std::vector<EmbeddedFont> embedded_;
    // Keyed by the address of the chain's entry, not by the font file: one TrueTypeFont listed in
    // both the regular and the bold chain is embedded twice, each time with that entry's own
    // advances.
    std::unordered_map<const ChainFont*, std::size_t> embeddedOf_;
    // One cache for each weight, because the same string may be set in different fonts when it is
    // bold.
    std::unordered_map<std::string, SetText> plain_;
    std::unordered_map<std::string, SetText> bold_;
};

// Compresses first, because the length stands in the dictionary ahead of the data. The extra
// dictionary entries are appended as they are, so they must bring their own leading space.
void Writer::Stream(int number, std::string_view dictionary, std::string_view data)
{
    const std::string packed = Deflate(data);
    BeginObject(number);
    out_ += "<< /Length ";
    PutInt(out_, static_cast<long long>(packed.size()));
    out_ += " /Filter /FlateDecode";
    out_ += dictionary;
    out_ += " >>\nstream\n";
    out_ += packed;
    // This line break separates the data from the keyword and is not counted in /Length.
    out_ += "\nendstream\n";
    EndObject();
}

std::size_t Writer::Embed(const ChainFont& font)
{
    const auto found = embeddedOf_.find(&font);
    if (found != embeddedOf_.end())
        return found->second;
    EmbeddedFont embedded;
    embedded.Source = &font;
    embedded.Resource = "F";
    embedded.Resource += std::to_string(embedded_.size() + 1);
    embedded_.push_back(std::move(embedded));
    embeddedOf_.emplace(&font, embedded_.size() - 1);
    // An index rather than a reference: embedded_ may move its elements when a later font is
    // added.
    return embedded_.size() - 1;
}

const SetText& Writer::Set(const std::string& text, bool bold)
{
    // A document repeats its texts on every page: each distinct one is set once.
    std::unordered_map<std::string, SetText>& known = bold ? bold_ : plain_;
    const auto found = known.find(text);
    if (found != known.end())
        return found->second;
    // Glyph ids gather in the current run until the font changes, which closes that run and opens
    // another. Ids 0024 and 004B of one font followed by 0010 of the next give "<0024004B>" and
    // "<0010>".
    SetText set;
    const FontChain& chain = fonts_.Of(bold);
    for (const FontChain::Glyph& glyph : chain.Glyphs(text)) {
        set.Width += chain.Advance(glyph.Font, glyph.Id);
        const std::size_t font = Embed(chain.Fonts()[glyph.Font]);
        if (set.Runs.empty() || set.Runs.back().Font != font) {
            if (!set.Runs.empty())
                set.Runs.back().Hex += '>';
            set.Runs.push_back({font, "<"});
        }
        PutHex4(set.Runs.back().Hex, glyph.Id);
        // Where characters share a glyph (a space and a no-break space), it reads back as the
        // first of them in Unicode's order.
        auto [place, added] = embedded_[font].Glyphs.emplace(glyph.Id, glyph.CodePoint);
        if (!added && glyph.CodePoint < place->second)
            place->second = glyph.CodePoint;
    }
    // The last run is still open here. An empty text, or a chain without fonts, has no run at all,
    // and WritePage skips it.
    if (!set.Runs.empty())
        set.Runs.back().Hex += '>';
    return known.emplace(text, std::move(set)).first->second;
}

// The graphics state of one page's stream, so that each operator is written only when its
// value changes.
struct PageState {
    // The initial values repeat those a PDF page starts with: black, width 1, solid, butt caps and
    // mitred joins. They must match, since an operator is left out when the value seems unchanged,
    // and each page needs a fresh PageState for the same reason.
    explicit PageState(std::string& stream) : out(stream) {}
    std::string& out;
    bool inText = false;
    Rgb stroke, fill;  // a page starts with black
    double width = 1;
    Dash dash = Dash::Solid;
    int cap = 0, join = 0;
    // No real font has this index, so the first text of a page always selects its font; a PDF page
    // starts without one.
    std::size_t font = SIZE_MAX;
    double fontSize = -1;

    // Paths may not be drawn inside a text object, so this runs before each item that isn't a text
    // and at the end of the page.
    void EndText()
    {
        if (inText) {
            out += "ET\n";
            inText = false;
        }
    }
    static void PutColour(std::string& out, const Rgb& c)
    {
        // From 0..255 to 0..1: 128 becomes 0.502. Neighbouring levels differ by about 0.004, so
        // three decimals keep them apart.
        Put(out, c.Red / 255.0, 3);
        out += ' ';
        Put(out, c.Green / 255.0, 3);
        out += ' ';
        Put(out, c.Blue / 255.0, 3);
    }
    void Fill(const Rgb& c)
    {
        if (c == fill)
            return;
        fill = c;
        PutColour(out, c);
        out += " rg\n";
    }
    void Pen(const Stroke& pen, int lineJoin)
    {
        if (pen.Colour != stroke) {
            stroke = pen.Colour;
            PutColour(out, pen.Colour);
            out += " RG\n";
        }
        if (pen.Width != width) {
            width = pen.Width;
            Put(out, width, 3);
            out += " w\n";
        }
        // As QPainter's pens: a solid line ends square past its end, a dash flat.
        const int lineCap = pen.Style == Dash::Solid ? 2 : 0;
        if (lineCap != cap) {
            cap = lineCap;
            PutInt(out, cap);
            out += " J\n";
        }
        if (lineJoin != join) {
            join = lineJoin;
            PutInt(out, join);
            out += " j\n";
        }
        if (pen.Style != dash) {
            dash = pen.Style;
            if (dash == Dash::Solid) {
                // An empty array brings back the solid line after a dashed one.
                out += "[] 0 d\n";
            } else {
                const DashLengths lengths = DashPattern(dash);
                out += '[';
                Put(out, lengths.On);
                out += ' ';
                Put(out, lengths.Off);
                out += "] 0 d\n";
            }
        }
    }
    // Writes a point in the picture's own coordinates; the matrix at the head of the stream does
    // the flip. The operator text supplies the space before it and whatever separates it from the
    // next token.
    void Point(const PicturePoint& p, const char* op)
    {
        Put(out, p.X);
        out += ' ';
        Put(out, p.Y);
        out += op;
    }
};

constexpr int kBevelJoin = 2;  // QPainter's pens join bevelled
constexpr int kRoundJoin = 1;  // a polyline's, round

// Builds the whole content stream in memory, then writes it as one object and the page as another,
// and adds the page's number to kids in page order. Drawing the texts also fills embedded_, which
// is why pages come before fonts.
void Writer::WritePage(const Picture& page, int pagesObject, int resourcesObject, std::vector<int>& kids)
{
    std::string content;
    // A sheet's stream runs to tens of kilobytes; growing it step by step costs more.
    content.reserve(page.Items.size() * 40 + 256);
    PageState state(content);
    // The picture's y runs down from the top; the page's runs up from the bottom.
    content += "1 0 0 -1 0 ";
    // The flip maps y to Height - y: on a page 800 high, a point 100 below the top lands at 700
    // above the bottom.
    Put(content, page.Height);
    content += " cm\n";
    for (const Primitive& item : page.Items) {
        if (const auto* text = std::get_if<TextPrimitive>(&item)) {
            const double size = text->Size > 0 ? text->Size : page.FontSize;
            const SetText& set = Set(text->Text, text->Bold);
            if (set.Runs.empty())
                continue;
            const double width = set.Width * size;
            // The offset along the baseline from the anchor to the first glyph: a text 50 wide
            // starts at -25 when centred and at -50 when anchored at its end.
            const double start = text->Anchor == TextAnchor::Middle ? -width / 2
                                 : text->Anchor == TextAnchor::End  ? -width
                                                                    : 0;
            // Texts that follow one another share one text object, opened by the first of them.
            if (!state.inText) {
                content += "BT\n";
                state.inText = true;
            }
            state.Fill(text->Colour);
            // Along the baseline turned clockwise by the angle (y down), the glyphs upright
            // against the page's flipped y.
            double cosine = 1, sine = 0;
            if (text->Angle != 0) {
                // Checked before the cosine is taken: that of an infinite angle is NaN, which Put
                // would report as invalid instead of as an overflow.
                if (!std::isfinite(text->Angle))
                    throw FloatingPointError(std::isnan(text->Angle) ? FloatFault::Invalid : FloatFault::Overflow);
                const double radians = text->Angle * std::numbers::pi / 180;
                cosine = std::cos(radians);
                sine = std::sin(radians);
            }
            bool first = true;
            for (const SetText::Run& run : set.Runs) {
                // The font and size outlast the end of a text object, so the comparison holds
                // across texts and the shapes between them.
                if (run.Font != state.font || size != state.fontSize) {
                    state.font = run.Font;
                    state.fontSize = size;
                    content += '/';
                    content += embedded_[run.Font].Resource;
                    content += ' ';
                    Put(content, size, 3);
                    content += " Tf\n";
                }
                // Only the first run is positioned. Showing a run moves the pen on by the widths
                // WriteFont puts in /W, so the next run starts where this one ends.
                if (first) {
                    if (text->Angle == 0) {
                        content += "1 0 0 -1 ";
                    } else {
                        // The matrix is cos, sin, sin, -cos. At 90 degrees it is 0 1 1 0: the
                        // baseline runs down the sheet and the tops of the glyphs point right.
                        Put(content, cosine, 5);
                        content += ' ';
                        Put(content, sine, 5);
                        content += ' ';
                        Put(content, sine, 5);
                        content += ' ';
                        Put(content, -cosine, 5);
                        content += ' ';
                    }
                    // The offset is turned with the baseline: a centred text 50 wide at 90 degrees
                    // starts 25 above its anchor.
                    state.Point({text->At.X + start * cosine, text->At.Y + start * sine}, " Tm\n");
                    first = false;
                }
                content += run.Hex;
                content += " Tj\n";
            }
            continue;
        }
        state.EndText();
        std::visit(
            [&](const auto& primitive) {
                using Kind = std::decay_t<decltype(primitive)>;
                if constexpr (std::is_same_v<Kind, LinePrimitive>) {
                    state.Pen(primitive.Pen, kBevelJoin);
                    state.Point(primitive.From, " m ");
                    state.Point(primitive.To, " l S\n");
                } else if constexpr (std::is_same_v<Kind, PolylinePrimitive>) {
                    // Returning leaves the lambda, not the loop: a polyline with fewer than two
                    // points draws nothing and the next item follows.
                    if (primitive.Points.size() < 2)
                        return;
                    state.Pen(primitive.Pen, kRoundJoin);
                    state.Point(primitive.Points.front(), " m\n");
                    for (std::size_t i = 1; i < primitive.Points.size(); ++i)
                        state.Point(primitive.Points[i], " l\n");
                    content += "S\n";
                } else if constexpr (std::is_same_v<Kind, PolygonPrimitive>) {
                    if (primitive.Points.size() < 3)
                        return;
                    state.Fill(primitive.Fill);
                    state.Point(primitive.Points.front(), " m\n");
                    for (std::size_t i = 1; i < primitive.Points.size(); ++i)
                        state.Point(primitive.Points[i], " l\n");
                    // QPainter fills a polygon by the odd-even rule.
                    content += "h f*\n";
                } else if constexpr (std::is_same_v<Kind, RectPrimitive>) {
                    if (!primitive.Filled && !primitive.Outlined)
                        return;
                    // Colours and pen go out before the path, because PDF allows no such operators
                    // between building a path and painting it.
                    if (primitive.Filled)
                        state.Fill(primitive.Fill);
                    if (primitive.Outlined)
                        state.Pen(primitive.Pen, kBevelJoin);
                    const PictureRect& r = primitive.Rect;
                    state.Point({r.X, r.Y}, " ");
                    Put(content, r.Width);
                    content += ' ';
                    Put(content, r.Height);
                    // B fills and then strokes, so the outline lies on top of the fill.
                    content += primitive.Filled && primitive.Outlined ? " re B\n" : primitive.Filled ? " re f\n" : " re S\n";
                } else if constexpr (std::is_same_v<Kind, CirclePrimitive>) {
                    state.Fill(primitive.Fill);
                    if (primitive.Outlined)
                        state.Pen(primitive.Pen, kBevelJoin);
                    // Four quarter arcs, each a cubic Bezier curve whose handles are k of the radius.
                    constexpr double k = 0.5522847498;
                    // With a radius of 10 the handles are about 5.52 long.
                    const double x = primitive.Centre.X, y = primitive.Centre.Y, r = primitive.Radius, h = k * r;
                    state.Point({x + r, y}, " m\n");
                    const double arcs[4][6] = {{x + r, y + h, x + h, y + r, x, y + r},
                                               {x - h, y + r, x - r, y + h, x - r, y},
                                               {x - r, y - h, x - h, y - r, x, y - r},
                                               {x + h, y - r, x + r, y - h, x + r, y}};
                    // Each row holds two handles and an end point; the arcs start at the
                    // right-hand point, pass the bottom, left and top, and end where they began.
                    for (const auto& arc : arcs) {
                        state.Point({arc[0], arc[1]}, " ");
                        state.Point({arc[2], arc[3]}, " ");
                        state.Point({arc[4], arc[5]}, " c\n");
                    }
                    content += primitive.Outlined ? "B\n" : "f\n";
                }
            },
            item);
    }
    state.EndText();

    // Reserved only now, after the drawing, because Stream needs a number to write under.
    const int contents = Reserve();
    Stream(contents, "", content);
    const int object = BeginObject();
    out_ += "<< /Type /Page /Parent ";
    PutInt(out_, pagesObject);
    out_ += " 0 R /MediaBox [0 0 ";
    Put(out_, page.Width);
    out_ += ' ';
    Put(out_, page.Height);
    out_ += "] /Resources ";
    // One resources object serves all the pages. It is only a number so far, since the list of
    // fonts is still growing.
    PutInt(out_, resourcesObject);
    out_ += " 0 R /Contents ";
    PutInt(out_, contents);
    out_ += " 0 R >>\n";
    EndObject();
    kids.push_back(object);
}

// A subset's name begins with six capitals of its own, so that two subsets of one font in
// documents merged later are told apart.
std::string SubsetTag(const EmbeddedFont& font)
{
    std::uint32_t hash = 2166136261u;
    // The glyph ids and the font's name both enter the hash, so another choice of glyphs normally
    // gives another tag.
    for (const auto& [glyph, c] : font.Glyphs)
        hash = (hash ^ glyph) * 16777619u;
    for (const char c : font.Source->Font->PostScriptName())
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    std::string tag;
    for (int i = 0; i < 6; ++i) {
        // The letters are base-26 digits, lowest first: a hash of 27 would give BBAAAA.
        tag.push_back(static_cast<char>('A' + hash % 26));
        hash /= 26;
    }
    return tag + '+';
}

// Writes the five objects of a font: the subset file, its descriptor, the CID font, the map back
// to Unicode, and last the Type0 font under the reserved number that the resources refer to.
void Writer::WriteFont(const EmbeddedFont& font, int number)
{
    const TrueTypeFont& ttf = *font.Source->Font;
    // PDF gives font metrics in thousandths of an em: an ascent of 1854 in a 2048-unit font is
    // written as 905.
    const double scale = 1000.0 / ttf.UnitsPerEm();
    const std::string name = SubsetTag(font) + ttf.PostScriptName();

    std::vector<std::uint16_t> glyphs;
    glyphs.reserve(font.Glyphs.size());
    for (const auto& entry : font.Glyphs)
        glyphs.push_back(entry.first);
    // Page streams hold the source font's glyph ids and /CIDToGIDMap passes them on unchanged, so
    // the subset has to keep each glyph under its original id.
    const std::string file = ttf.Subset(glyphs);
    const int fontFile = Reserve();
    std::string fileDictionary = " /Length1 ";
    // The size before compression; Stream adds the compressed one as /Length.
    PutInt(fileDictionary, static_cast<long long>(file.size()));
    Stream(fontFile, fileDictionary, file);

    const int descriptor = BeginObject();
    out_ += "<< /Type /FontDescriptor /FontName /" + name;
    // Nonsymbolic (its characters are Unicode's), fixed pitch where the font says so.
    out_ += " /Flags ";
    PutInt(out_, 32 | (ttf.FixedPitch() ? 1 : 0));
    const TrueTypeFont::Box box = ttf.Bounds();
    out_ += " /FontBBox [";
    Put(out_, box.XMin * scale, 0);
    out_ += ' ';
    Put(out_, box.YMin * scale, 0);
    out_ += ' ';
    Put(out_, box.XMax * scale, 0);
    out_ += ' ';
    Put(out_, box.YMax * scale, 0);
    out_ += "] /ItalicAngle ";
    Put(out_, ttf.ItalicAngle(), 2);
    out_ += " /Ascent ";
    Put(out_, ttf.Ascent() * scale, 0);
    out_ += " /Descent ";
    Put(out_, ttf.Descent() * scale, 0);
    out_ += " /CapHeight ";
    Put(out_, ttf.CapHeight() * scale, 0);
    // The stems' width, which a viewer wants only where it draws a stand-in font: from the weight.
    out_ += " /StemV ";
    // A weight of 400 gives 130, one of 700 gives 190.
    PutInt(out_, 50 + ttf.Weight() / 5);
    out_ += " /FontFile2 ";
    PutInt(out_, fontFile);
    out_ += " 0 R >>\n";
    EndObject();

    // Each glyph's advance as the texts were set, runs of consecutive ids together.
    std::string widths = "[";
    // Ids 5, 6 and 9 with advances 0.5, 0.6 and 0.25 give "[5 [500 600] 9 [250] ]".
    for (auto it = font.Glyphs.begin(); it != font.Glyphs.end();) {
        PutInt(widths, it->first);
        widths += " [";
        std::uint16_t next = it->first;
        bool firstWidth = true;
        while (it != font.Glyphs.end() && it->first == next) {
            if (!firstWidth)
                widths += ' ';
            firstWidth = false;
            // The advances Set added up, not the ones in the font file. With other widths here,
            // the later runs of a text and anchored ends would drift from the layout.
            Put(widths, font.Source->Advances[it->first] * 1000, 3);
            ++next;
            ++it;
        }
        widths += "] ";
    }
    widths += ']';
    const int cidFont = BeginObject();
    out_ += "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
            " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor ";
    PutInt(out_, descriptor);
    // The default width 0 is never needed for a drawn glyph, since each of them has its entry in
    // /W.
    out_ += " 0 R /DW 0 /W " + widths + " /CIDToGIDMap /Identity >>\n";
    EndObject();

    // What each glyph reads back as, for text extraction, search and copying.
    std::string cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::size_t left = font.Glyphs.size();
    for (auto it = font.Glyphs.begin(); it != font.Glyphs.end();) {
        // A bfchar block may hold at most 100 entries, so 250 glyphs go out as 100, 100 and 50.
        const std::size_t block = std::min<std::size_t>(left, 100);
        PutInt(cmap, static_cast<long long>(block));
        cmap += " beginbfchar\n";
        for (std::size_t i = 0; i < block; ++i, ++it) {
            cmap += '<';
            PutHex4(cmap, it->first);
            cmap += "> <";
            PutUtf16(cmap, it->second);
            cmap += ">\n";
        }
        cmap += "endbfchar\n";
        left -= block;
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    const int toUnicode = Reserve();
    Stream(toUnicode, "", cmap);

    BeginObject(number);
    // Identity-H reads a string as two-byte codes and uses each as the glyph's id, which is why
    // Set writes four hex digits for a glyph.
    out_ += "<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts [";
    PutInt(out_, cidFont);
    out_ += " 0 R] /ToUnicode ";
    PutInt(out_, toUnicode);
    out_ += " 0 R >>\n";
    EndObject();
}

std::string Writer::Write(const std::vector<Picture>& pages)
{
    out_.reserve(pages.size() * 6000 + 200000);
    // The bytes above 127 in the second line tell programs that transfer files to treat this one
    // as binary.
    out_ += "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    // Reserved up front because a page names its parent and resources, while the count of pages
    // and the list of fonts are known only after the last page.
    const int catalog = Reserve();
    const int pagesObject = Reserve();
    const int infoObject = Reserve();
    const int resources = Reserve();
    std::vector<int> kids;
    // With no pictures one blank page is written, so the page tree is not empty.
    if (pages.empty()) {
        Picture blank;
        blank.Width = kBlankWidth;
        blank.Height = kBlankHeight;
        WritePage(blank, pagesObject, resources, kids);
    }
    for (const Picture& page : pages)
        WritePage(page, pagesObject, resources, kids);

    std::vector<int> fontObjects;
    // All the font numbers are reserved first, since WriteFont adds further objects of its own.
    // Nothing embeds a font from here on, so embedded_ stays as it is while its elements are
    // passed by reference.
    for (std::size_t i = 0; i < embedded_.size(); ++i)
        fontObjects.push_back(Reserve());
    for (std::size_t i = 0; i < embedded_.size(); ++i)
        WriteFont(embedded_[i], fontObjects[i]);

    BeginObject(resources);
    out_ += "<< /ProcSet [/PDF /Text] /Font <<";
    for (std::size_t i = 0; i < embedded_.size(); ++i) {
        // These names have to be the ones the page streams select with Tf.
        out_ += " /" + embedded_[i].Resource + ' ';
        PutInt(out_, fontObjects[i]);
        out_ += " 0 R";
    }
    out_ += " >> >>\n";
    EndObject();

    BeginObject(pagesObject);
    out_ += "<< /Type /Pages /Count ";
    PutInt(out_, static_cast<long long>(kids.size()));
    out_ += " /Kids [";
    for (std::size_t i = 0; i < kids.size(); ++i) {
        if (i > 0)
            out_ += ' ';
        PutInt(out_, kids[i]);
        out_ += " 0 R";
    }
    out_ += "] >>\n";
    EndObject();

    BeginObject(infoObject);
    out_ += "<< /Title " + TextString(info_.Title) + " /Creator " + TextString(info_.Creator);
    // A date is ASCII; anything else in it would break the string, so it is left out.
    const bool dateWritable = std::all_of(info_.Created.begin(), info_.Created.end(), [](char c) {
        return c >= ' ' && c < 0x7F && c != '(' && c != ')' && c != '\\';
    });
    // The test for an empty date is needed, because all_of is true of an empty string.
    if (!info_.Created.empty() && dateWritable)
        out_ += " /CreationDate (" + info_.Created + ')';
    out_ += " >>\n";
    EndObject();

    BeginObject(catalog);
    out_ += "<< /Type /Catalog /Pages ";
    PutInt(out_, pagesObject);
    out_ += " 0 R >>\n";
    EndObject();

    // Taken after the last object; startxref gives this position to readers, which begin at the
    // end of the file.
    const std::size_t xref = out_.size();
    out_ += "xref\n0 ";
    // One more than the objects, for entry 0, the head of the list of free numbers written below.
    PutInt(out_, static_cast<long long>(offsets_.size() + 1));
    out_ += "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets_) {
        char entry[24];
        const auto end = std::to_chars(entry, entry + sizeof entry, offset).ptr;
        // Readers find an entry by multiplication, so each is exactly 20 bytes. The offset is
        // padded to ten digits, 1234 becoming 0000001234, and the fixed text after it adds ten
        // more.
        out_.append(10 - static_cast<std::size_t>(end - entry), '0');
        out_.append(entry, end);
        out_ += " 00000 n \n";
    }
    out_ += "trailer\n<< /Size ";
    PutInt(out_, static_cast<long long>(offsets_.size() + 1));
    out_ += " /Root ";
    PutInt(out_, catalog);
    out_ += " 0 R /Info ";
    PutInt(out_, infoObject);
    out_ += " 0 R >>\nstartxref\n";
    PutInt(out_, static_cast<long long>(xref));
    out_ += "\n%%EOF\n";
    // The move is spelled out because returning a member would otherwise copy the whole file.
    return std::move(out_);
}

} // namespace

// The Writer lives only for this call, so the references it keeps to fonts and info stay valid. A
// number that can't be written, or a failed compression, leaves as an exception and no partial
// file is returned.
std::string WritePdf(const std::vector<Picture>& pages, const TextFonts& fonts, const PdfInfo& info)
{
    return Writer(fonts, info).Write(pages);
}

} // namespace zomir
