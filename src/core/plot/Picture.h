// SPDX-License-Identifier: MIT
// A picture as a short list of drawing primitives in logical pixels (origin top left, y down):
// what a plot's layout produces once and what each renderer (QPainter, the SVG writer) draws
// the same way, so that the screen, a copied picture and a saved file cannot differ.
#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace zomir {

struct Rgb {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct PicturePoint {
    double X = 0;
    double Y = 0;
};

struct PictureRect {
    double X = 0;
    double Y = 0;
    double Width = 0;
    double Height = 0;
    double Right() const { return X + Width; }
    double Bottom() const { return Y + Height; }
};

enum class Dash { Solid, Dashed, Dotted };

// The lengths of a dash and of a gap, in logical pixels (Solid: none).
struct DashLengths {
    double On = 0;
    double Off = 0;
};
DashLengths DashPattern(Dash dash);

struct Stroke {
    Rgb Colour;
    double Width = 1;
    Dash Style = Dash::Solid;
};

struct LinePrimitive {
    PicturePoint From;
    PicturePoint To;
    Stroke Pen;
};

struct PolylinePrimitive {
    std::vector<PicturePoint> Points;
    Stroke Pen;
};

// A filled polygon, without an outline.
struct PolygonPrimitive {
    std::vector<PicturePoint> Points;
    Rgb Fill;
};

// A rectangle, filled or outlined or both.
struct RectPrimitive {
    PictureRect Rect;
    bool Filled = false;
    Rgb Fill;
    bool Outlined = false;
    Stroke Pen;
};

struct CirclePrimitive {
    PicturePoint Centre;
    double Radius = 1;
    Rgb Fill;
    bool Outlined = false;
    Stroke Pen;
};

enum class TextAnchor { Start, Middle, End };

// One line of UTF-8 text; `At` is on its baseline, at its start, middle or end. A text turned
// by `Angle` degrees (clockwise, as y runs down) turns around `At`. A text of another `Size`
// than the picture's is as wide as the picture's metrics say, scaled by the ratio of sizes.
struct TextPrimitive {
    PicturePoint At;
    std::string Text;
    Rgb Colour;
    TextAnchor Anchor = TextAnchor::Start;
    bool Bold = false;
    double Angle = 0;
    double Size = 0;  // this text's size, logical pixels; 0: the picture's FontSize
};

using Primitive =
    std::variant<LinePrimitive, PolylinePrimitive, PolygonPrimitive, RectPrimitive, CirclePrimitive, TextPrimitive>;

struct Picture {
    double Width = 0;
    double Height = 0;
    std::string Title;       // the document's title (SVG), not drawn
    std::string FontFamily;  // every text's family, first choice
    double FontSize = 12;    // every text's size, logical pixels
    std::vector<Primitive> Items;  // drawn in order, later over earlier
};

} // namespace zomir
