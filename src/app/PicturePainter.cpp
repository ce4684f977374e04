// SPDX-License-Identifier: MIT
#include "PicturePainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <memory>

#include "Look.h"

namespace zomir {

namespace {

// Turns a picture of primitives into QPainter calls and provides the font metrics its layout is
// computed with. PaintPicture builds the plain and bold fonts once, then visits the items in order
// with a Painter, whose overloads convert colours, points and pens through the small helpers.
// MeasureIn and the text overload both rely on QFontMetricsF::horizontalAdvance, which keeps
// measured and drawn widths in step as long as font and hinting are the same.
QColor ToColor(const Rgb& rgb)
{
    return QColor(rgb.Red, rgb.Green, rgb.Blue);
}

QPointF ToPoint(const PicturePoint& p)
{
    return {p.X, p.Y};
}

QPen ToPen(const Stroke& stroke)
{
    QPen pen(ToColor(stroke.Colour), stroke.Width);
    if (stroke.Style != Dash::Solid) {
        // QPainter counts dashes in pen widths; the picture gives them in pixels.
        const DashLengths dash = DashPattern(stroke.Style);
        // On 6 and Off 3 at Width 1.5 become 4 and 2, which the pen multiplies back to 6 and 3. A
        // dashed stroke therefore needs a Width above zero.
        pen.setDashPattern({dash.On / stroke.Width, dash.Off / stroke.Width});
        // Qt's default square cap would lengthen a dash by half the pen width at both ends and eat
        // into the gaps.
        pen.setCapStyle(Qt::FlatCap);
    }
    return pen;
}

QPolygonF ToPolygon(const std::vector<PicturePoint>& points)
{
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const PicturePoint& p : points)
        polygon << ToPoint(p);
    return polygon;
}

// The visitor for std::visit, with an overload for each kind of primitive drawn. It holds
// references, so the painter and both fonts must outlive it. The overloads set the pen, brush or
// font they depend on, since the previous item leaves its own behind.
struct Painter {
    QPainter& painter;
    const QFont& font;
    const QFont& bold;
    double fontSize;

    void operator()(const LinePrimitive& line) const
    {
        painter.setPen(ToPen(line.Pen));
        painter.drawLine(ToPoint(line.From), ToPoint(line.To));
    }
    void operator()(const PolylinePrimitive& polyline) const
    {
        QPen pen = ToPen(polyline.Pen);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(ToPolygon(polyline.Points));
    }
    void operator()(const PolygonPrimitive& polygon) const
    {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ToColor(polygon.Fill));
        painter.drawPolygon(ToPolygon(polygon.Points));
    }
    void operator()(const RectPrimitive& rect) const
    {
        const QRectF r(rect.Rect.X, rect.Rect.Y, rect.Rect.Width, rect.Rect.Height);
        if (rect.Filled)
            painter.fillRect(r, ToColor(rect.Fill));
        // The outline comes after the fill so that the fill does not cover its inner half. The two
        // flags are independent.
        if (rect.Outlined) {
            painter.setPen(ToPen(rect.Pen));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
        }
    }
    void operator()(const CirclePrimitive& circle) const
    {
        painter.setPen(circle.Outlined ? ToPen(circle.Pen) : QPen(Qt::NoPen));
        painter.setBrush(ToColor(circle.Fill));
        painter.drawEllipse(ToPoint(circle.Centre), circle.Radius, circle.Radius);
    }
    void operator()(const TextPrimitive& text) const
    {
        const QString string = QString::fromStdString(text.Text);
        painter.setFont(text.Bold ? bold : font);
        painter.setPen(ToColor(text.Colour));
        // Measured in the unscaled font, because the shift is applied inside the scaled frame. A
        // middle-anchored text 40 wide starts at -20; at half size it is drawn 20 wide from -10,
        // still centred.
        const qreal width = QFontMetricsF(painter.font()).horizontalAdvance(string);
        qreal start = 0;
        if (text.Anchor == TextAnchor::Middle)
            start = -width / 2;
        else if (text.Anchor == TextAnchor::End)
            start = -width;
        painter.save();
        // The anchor point becomes the origin first, so rotation and scaling both happen around it
        // and it stays in place. Angle is in degrees, clockwise when positive.
        painter.translate(ToPoint(text.At));
        painter.rotate(text.Angle);
        if (text.Size > 0 && text.Size != fontSize)
            painter.scale(text.Size / fontSize, text.Size / fontSize);
        painter.drawText(QPointF(start, 0), string);
        painter.restore();
    }
};

} // namespace

QFont PictureFont(const char* family, double pixelSize, bool bold)
{
    // The program's substitutes for the families a desktop may lack.
    QFont font = MakeFont(FontSpec{family, 9, bold});
    // Replaces the 9 given in the FontSpec. Qt takes whole pixels here, so 10.6 becomes 11.
    font.setPixelSize(qRound(pixelSize));
    return font;
}

TextMetrics MeasureIn(const QFont& font)
{
    QFont bold = font;
    bold.setBold(true);
    auto plain = std::make_shared<QFontMetricsF>(font);
    auto heavy = std::make_shared<QFontMetricsF>(bold);
    TextMetrics metrics;
    // The lambda shares ownership of both metrics, so the result stays usable after this
    // function's local objects are gone.
    metrics.Width = [plain, heavy](const std::string& text, bool isBold) {
        return (isBold ? *heavy : *plain).horizontalAdvance(QString::fromStdString(text));
    };
    metrics.Ascent = plain->ascent();
    metrics.Descent = plain->descent();
    return metrics;
}

void PaintPicture(QPainter& painter, const Picture& picture, QFont::HintingPreference hinting)
{
    // Keeps the render hints, fonts and pens set below from leaking into the caller's later
    // drawing.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QFont font = PictureFont(picture.FontFamily.c_str(), picture.FontSize);
    QFont bold = PictureFont(picture.FontFamily.c_str(), picture.FontSize, true);
    font.setHintingPreference(hinting);
    bold.setHintingPreference(hinting);
    const Painter draw{painter, font, bold, picture.FontSize};
    for (const Primitive& item : picture.Items)
        std::visit(draw, item);
    painter.restore();
}

} // namespace zomir
