// SPDX-License-Identifier: MIT
#include "plot/SvgWriter.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace zomir {

namespace {

// Turns a picture into an SVG document held in one string. WriteSvg writes the root element and
// then visits the items in order, so a later item is painted over an earlier one. The visit picks
// the WriteItem overload by the primitive's type, and each overload appends one element to the
// shared output string. Coordinates, colours, point lists and stroke attributes come as text from
// small helpers. Free text goes through EscapeXml, which relies on Utf8Length to tell whole
// characters from stray bytes.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// A coordinate to two decimals, with "." whatever the C locale says: to_chars ignores it.
std::string Number(double value)
{
    double rounded = std::round(value * 100) / 100;
    // NaN and infinity have no SVG spelling, so they become 0. The test for 0 also drops a
    // negative zero: -0.001 rounds to -0, which to_chars would write as "-0".
    if (rounded == 0 || !std::isfinite(rounded))
        rounded = 0;
    std::array<char, 32> buffer{};
    // Without a precision to_chars writes the shortest text that reads back as the same double:
    // 12.346 gives "12.35", 12.5 stays "12.5". That is at most 24 characters, so the buffer is
    // large enough.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), rounded);
    return std::string(buffer.data(), result.ptr);
}

std::string Colour(const Rgb& rgb)
{
    // "#", six hex digits and the closing zero fill the eight bytes exactly: {0xC0, 0x00, 0x00}
    // gives "#c00000".
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.Red, rgb.Green, rgb.Blue);
    return text;
}

std::string Points(const std::vector<PicturePoint>& points)
{
    std::string text;
    for (const PicturePoint& p : points) {
        // Puts the blank between points only: two points give "10,20 30,40".
        if (!text.empty())
            text += ' ';
        text += Number(p.X) + ',' + Number(p.Y);
    }
    return text;
}

std::string StrokeAttributes(const Stroke& pen)
{
    std::string text = " stroke=\"" + Colour(pen.Colour) + "\" stroke-width=\"" + Number(pen.Width) + "\"";
    // A solid line needs no attribute, because SVG strokes are solid by default.
    if (pen.Style != Dash::Solid) {
        const DashLengths dash = DashPattern(pen.Style);
        text += " stroke-dasharray=\"" + Number(dash.On) + ' ' + Number(dash.Off) + "\"";
    }
    return text;
}

// The length of the UTF-8 sequence that starts `text` and is well formed, 0 if none.
std::size_t Utf8Length(std::string_view text)
{
    // Where char is signed, bytes from 0x80 up would be negative and fail the range tests, hence
    // the cast.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto continuation = [&](std::size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
    // Reads the first byte unchecked, so `text` must not be empty; the loop in EscapeXml
    // guarantees that.
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII. A
    // continuation byte with no lead before it matches no range and ends at 0.
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continuation(1) || !continuation(2))
            return 0;
        // No overlong forms, no surrogates.
        if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) > 0x9F))
            return 0;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3))
            return 0;
        // After 0xF0 a second byte below 0x90 would be an overlong form; after 0xF4 one above 0x8F
        // would pass U+10FFFF, the last code point.
        if ((lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) > 0x8F))
            return 0;
        return 4;
    }
    return 0;
}

void WriteItem(std::string& out, const LinePrimitive& line)
{
    out += "<line x1=\"" + Number(line.From.X) + "\" y1=\"" + Number(line.From.Y) + "\" x2=\"" + Number(line.To.X) +
           "\" y2=\"" + Number(line.To.Y) + "\"" + StrokeAttributes(line.Pen) + "/>\n";
}

void WriteItem(std::string& out, const PolylinePrimitive& polyline)
{
    out += "<polyline points=\"" + Points(polyline.Points) + "\" fill=\"none\"" + StrokeAttributes(polyline.Pen) +
           " stroke-linejoin=\"round\"/>\n";
}

void WriteItem(std::string& out, const PolygonPrimitive& polygon)
{
    out += "<polygon points=\"" + Points(polygon.Points) + "\" fill=\"" + Colour(polygon.Fill) + "\"/>\n";
}

void WriteItem(std::string& out, const RectPrimitive& rect)
{
    out += "<rect x=\"" + Number(rect.Rect.X) + "\" y=\"" + Number(rect.Rect.Y) + "\" width=\"" +
           Number(rect.Rect.Width) + "\" height=\"" + Number(rect.Rect.Height) + "\" fill=\"" +
           (rect.Filled ? Colour(rect.Fill) : std::string("none")) + "\"" +
           (rect.Outlined ? StrokeAttributes(rect.Pen) : std::string()) + "/>\n";
}

void WriteItem(std::string& out, const CirclePrimitive& circle)
{
    out += "<circle cx=\"" + Number(circle.Centre.X) + "\" cy=\"" + Number(circle.Centre.Y) + "\" r=\"" +
           Number(circle.Radius) + "\" fill=\"" + Colour(circle.Fill) + "\"" +
           (circle.Outlined ? StrokeAttributes(circle.Pen) : std::string()) + "/>\n";
}

void WriteItem(std::string& out, const TextPrimitive& text)
{
    out += "<text x=\"" + Number(text.At.X) + "\" y=\"" + Number(text.At.Y) + "\" fill=\"" + Colour(text.Colour) + "\"";
    // Any other anchor writes no attribute, and SVG then starts the text at its x.
    if (text.Anchor == TextAnchor::Middle)
        out += " text-anchor=\"middle\"";
    else if (text.Anchor == TextAnchor::End)
        out += " text-anchor=\"end\"";
    if (text.Bold)
        out += " font-weight=\"bold\"";
    // Without a size of its own the text inherits the font size of the root element.
    if (text.Size > 0)
        out += " font-size=\"" + Number(text.Size) + "\"";
    // The rotation names the text's own position as its centre; without it SVG would turn the text
    // about the picture's origin and move it away.
    if (text.Angle != 0)
        out += " transform=\"rotate(" + Number(text.Angle) + ' ' + Number(text.At.X) + ' ' + Number(text.At.Y) + ")\"";
    out += ">" + EscapeXml(text.Text) + "</text>\n";
}

} // namespace

std::string EscapeXml(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = Utf8Length(text);
        // Skips one byte, not the whole broken sequence, so that a good character behind it
        // survives: E2 82 41 gives two replacements and then "A".
        if (length == 0) {
            out += kReplacement;
            text.remove_prefix(1);
            continue;
        }
        const char c = text[0];
        // The first byte is enough here: the escaped characters are ASCII, and a longer sequence
        // starts at 0xC2 or above and so reaches the default.
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            if (length == 1 && static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                out += kReplacement;
            else
                out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return out;
}

std::string WriteSvg(const Picture& picture)
{
    const std::string width = Number(picture.Width);
    const std::string height = Number(picture.Height);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + width + "\" height=\"" + height +
           "\" viewBox=\"0 0 " + width + ' ' + height + "\" font-family=\"" + EscapeXml(picture.FontFamily) +
           ", sans-serif\" font-size=\"" + Number(picture.FontSize) + "\">\n";
    if (!picture.Title.empty())
        out += "<title>" + EscapeXml(picture.Title) + "</title>\n";
    for (const Primitive& item : picture.Items)
        std::visit([&out](const auto& primitive) { WriteItem(out, primitive); }, item);
    out += "</svg>\n";
    return out;
}

} // namespace zomir
