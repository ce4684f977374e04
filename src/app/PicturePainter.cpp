// SPDX-License-Identifier: MIT
#include "PicturePainter.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygonF>
#include <QTextLayout>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "Look.h"

namespace zomir {

namespace {

// Wider than any text of a picture, within what a text line can hold.
constexpr qreal kUnbounded = 1e6;

QColor ToColor(const Rgb& rgb)
{
    return QColor(rgb.Red, rgb.Green, rgb.Blue);
}

QPointF ToPoint(const PicturePoint& p)
{
    return {p.X, p.Y};
}

// The pen for a stroke, its dashes converted to Qt's units. A dashed stroke needs a width above
// zero, as the lengths are divided by it.
QPen ToPen(const Stroke& stroke)
{
    QPen pen(ToColor(stroke.Colour), stroke.Width);
    if (stroke.Style != Dash::Solid) {
        // QPainter counts dashes in pen widths; the picture gives them in pixels.
        const DashLengths dash = DashPattern(stroke.Style);
        // With a width of 2, a dash of 6 pixels and a gap of 4 become 3 and 2.
        pen.setDashPattern({dash.On / stroke.Width, dash.Off / stroke.Width});
        // Qt's default square cap would lengthen each dash by half the pen's width at both ends
        // and eat into the gap.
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

// The visitor that Paint hands to std::visit, with one overload for each kind of primitive. Pen
// and brush stay set from one primitive to the next, so an overload sets those its drawing call
// uses. It holds references only and must not outlive the Paint call; fontSize is the size that
// the shaped widths refer to.
struct Painter {
    QPainter& painter;
    PicturePainter& shapes;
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
        // Without this the pen left by an earlier primitive would outline the polygon.
        painter.setPen(Qt::NoPen);
        painter.setBrush(ToColor(polygon.Fill));
        painter.drawPolygon(ToPolygon(polygon.Points));
    }
    void operator()(const RectPrimitive& rect) const
    {
        const QRectF r(rect.Rect.X, rect.Rect.Y, rect.Rect.Width, rect.Rect.Height);
        if (rect.Filled && rect.Outlined) {
            // Filled and stroked at once: a table's head cell is one change of the painter's
            // state, where a fill and then an outline take two (each a few lines of PDF).
            painter.setPen(ToPen(rect.Pen));
            painter.setBrush(ToColor(rect.Fill));
            painter.drawRect(r);
        } else if (rect.Filled) {
            // fillRect uses neither the pen nor the brush, so no outline left over from before can
            // appear.
            painter.fillRect(r, ToColor(rect.Fill));
        } else if (rect.Outlined) {
            painter.setPen(ToPen(rect.Pen));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
        }
    }
    void operator()(const CirclePrimitive& circle) const
    {
        // A circle is filled in either case; only its outline is optional.
        painter.setPen(circle.Outlined ? ToPen(circle.Pen) : QPen(Qt::NoPen));
        painter.setBrush(ToColor(circle.Fill));
        painter.drawEllipse(ToPoint(circle.Centre), circle.Radius, circle.Radius);
    }
    void operator()(const TextPrimitive& text) const
    {
        // The reference points into the cache of shapes and holds until UseFonts clears it. The
        // width is at the picture's font size, before any scaling for this text.
        const PicturePainter::Shaped& shaped = shapes.Shape(text.Text, text.Bold);
        painter.setPen(ToColor(text.Colour));
        // Where the text starts relative to its anchor point, in unscaled units: a width of 40
        // gives 0 at the start, -20 for the middle and -40 for the end. Drawn at half size, that
        // -40 covers 20 pixels, just as the text itself does.
        qreal start = 0;
        if (text.Anchor == TextAnchor::Middle)
            start = -shaped.Width / 2;
        else if (text.Anchor == TextAnchor::End)
            start = -shaped.Width;
        // A size of zero or less stands for the picture's own font size.
        const bool scaled = text.Size > 0 && text.Size != fontSize;
        if (!shapes.DrawsGlyphRuns()) {
            // Qt applies the last transformation to the coordinates first: the text is scaled,
            // then turned, then moved. The anchor point is the origin of the turn and the scaling,
            // so it stays in place.
            painter.save();
            painter.translate(ToPoint(text.At));
            painter.rotate(text.Angle);
            if (scaled)
                painter.scale(text.Size / fontSize, text.Size / fontSize);
            painter.setFont(text.Bold ? shapes.BoldFont() : shapes.Font());
            painter.drawText(QPointF(start, 0), QString::fromStdString(text.Text));
            painter.restore();
            return;
        }
        if (text.Angle == 0 && !scaled) {
            // Most texts: no turn of the painter's transformation at all.
            const QPointF at = ToPoint(text.At) + QPointF(start, 0);
            for (const QGlyphRun& run : shaped.Runs)
                painter.drawGlyphRun(at, run);
            return;
        }
        painter.save();
        painter.translate(ToPoint(text.At));
        painter.rotate(text.Angle);
        if (scaled)
            painter.scale(text.Size / fontSize, text.Size / fontSize);
        for (const QGlyphRun& run : shaped.Runs)
            painter.drawGlyphRun(QPointF(start, 0), run);
        painter.restore();
    }
};

} // namespace

QFont PictureFont(const char* family, double pixelSize, bool bold)
{
    // The program's substitutes for the families a desktop may lack.
    QFont font = MakeFont(FontSpec{family, 9, bold});
    // Replaces the size the font was made with. Pixel sizes are whole numbers in Qt, so 10.5
    // becomes 11.
    font.setPixelSize(qRound(pixelSize));
    return font;
}

void PlaceByAdvances(QFont& font)
{
    font.setKerning(false);
    // The strategy is a set of flags; adding to it keeps those the font already has.
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
}

TextMetrics MeasureIn(const QFont& font)
{
    QFont bold = font;
    bold.setBold(true);
    struct Widths {
        QFontMetricsF plain;
        QFontMetricsF heavy;
        std::unordered_map<std::string, double> plainWidths;
        std::unordered_map<std::string, double> heavyWidths;
    };
    // Shared by pointer, so that copies of the Width function use the same caches and keep them
    // alive after this function returns.
    auto widths = std::make_shared<Widths>(Widths{QFontMetricsF(font), QFontMetricsF(bold), {}, {}});
    TextMetrics metrics;
    metrics.Width = [widths](const std::string& text, bool isBold) {
        // Plain and bold have separate maps, because the same text has a different width in each.
        std::unordered_map<std::string, double>& known = isBold ? widths->heavyWidths : widths->plainWidths;
        const auto found = known.find(text);
        if (found != known.end())
            return found->second;
        const double width = (isBold ? widths->heavy : widths->plain).horizontalAdvance(QString::fromStdString(text));
        known.emplace(text, width);
        return width;
    };
    // Bold texts get the plain font's ascent and descent too.
    metrics.Ascent = widths->plain.ascent();
    metrics.Descent = widths->plain.descent();
    return metrics;
}

PicturePainter::PicturePainter(QPainter& painter, QFont::HintingPreference hinting, bool byAdvances)
    : painter_(painter), hinting_(hinting), byAdvances_(byAdvances)
{
    // The engines of the screen, the images and PDF draw glyph runs as they draw texts. The
    // print preview's records them as outlines, many times slower than the texts themselves:
    // a printer gets its texts as texts.
    const QPaintEngine* engine = painter.paintEngine();
    // Decided once, here: the painter must already be active on its device, since without an
    // engine texts go through drawText.
    glyphRuns_ = engine && (engine->type() == QPaintEngine::Raster || engine->type() == QPaintEngine::Pdf);
}

// Makes the fonts for the picture, and drops the shapes of the earlier ones only when the family
// or size differs. Pages in the same font therefore share their shaped texts.
void PicturePainter::UseFonts(const Picture& picture)
{
    // Seventeen digits tell any two doubles apart. The key has at least its slash, so it differs
    // from the empty initial fontsOf_ and the first picture sets the fonts.
    const QString fontsOf = QString::fromStdString(picture.FontFamily) + QLatin1Char('/') +
                            QString::number(picture.FontSize, 'g', 17);
    if (fontsOf == fontsOf_)
        return;
    fontsOf_ = fontsOf;
    font_ = PictureFont(picture.FontFamily.c_str(), picture.FontSize);
    bold_ = PictureFont(picture.FontFamily.c_str(), picture.FontSize, true);
    font_.setHintingPreference(hinting_);
    bold_.setHintingPreference(hinting_);
    if (byAdvances_) {
        PlaceByAdvances(font_);
        PlaceByAdvances(bold_);
    }
    // These were shaped in the previous fonts; references from Shape end here.
    plainShapes_.clear();
    boldShapes_.clear();
}

// Looks the text up in the cache for its weight and shapes it on a miss. UseFonts must have run
// first, as Paint ensures. Adding further texts leaves earlier references valid, because an
// unordered_map does not move its elements.
const PicturePainter::Shaped& PicturePainter::Shape(const std::string& text, bool bold)
{
    std::unordered_map<std::string, Shaped>& shapes = bold ? boldShapes_ : plainShapes_;
    const auto found = shapes.find(text);
    if (found != shapes.end())
        return found->second;
    const QFont& font = bold ? bold_ : font_;
    const QString string = QString::fromStdString(text);
    Shaped shaped;
    if (!glyphRuns_) {
        // Only the width is needed, to place the anchor; Runs stays empty and drawText does the
        // shaping.
        shaped.Width = QFontMetricsF(font).horizontalAdvance(string);
        return shapes.emplace(text, std::move(shaped)).first->second;
    }
    // One line as wide as the text needs: the shaping drawText does for a text, fallback
    // fonts and kerning included.
    QTextLayout layout(string, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(kUnbounded);
    layout.endLayout();
    shaped.Runs = layout.glyphRuns();
    // The runs stand on the line's baseline at its ascent; a text is drawn from its baseline.
    // The line's advance is the text's, as QFontMetricsF measures it (trailing blanks too).
    if (line.isValid()) {
        shaped.Width = line.horizontalAdvance();
        for (QGlyphRun& run : shaped.Runs) {
            // positions() gives a copy, so the moved points have to be set back. With an ascent of
            // 12, a glyph at y = 12 moves to 0, the baseline.
            QList<QPointF> positions = run.positions();
            for (QPointF& p : positions)
                p.ry() -= line.ascent();
            run.setPositions(positions);
        }
    }
    return shapes.emplace(text, std::move(shaped)).first->second;
}

void PicturePainter::Paint(const Picture& picture)
{
    // Before any item is visited: texts are shaped in these fonts.
    UseFonts(picture);
    // The pens, brushes and render hints set below do not reach the caller's painter state.
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    const Painter draw{painter_, *this, picture.FontSize};
    for (const Primitive& item : picture.Items)
        std::visit(draw, item);
    painter_.restore();
}

void PaintPicture(QPainter& painter, const Picture& picture, QFont::HintingPreference hinting, bool byAdvances)
{
    // The shapes last for this one call; a caller with many pages keeps a PicturePainter of its
    // own.
    PicturePainter(painter, hinting, byAdvances).Paint(picture);
}

QImage PictureImage(const Picture& picture, qreal pixelRatio)
{
    // Rounded up so that a fractional edge is not cut off: a width of 100.4 gives 101 logical
    // pixels, and 202 device pixels at a ratio of 2.
    const QSize logical(static_cast<int>(std::ceil(picture.Width)), static_cast<int>(std::ceil(picture.Height)));
    QImage image(logical * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter begins, which then takes logical coordinates and scales them to
    // device pixels itself.
    image.setDevicePixelRatio(pixelRatio);
    // A new QImage holds uninitialised pixels.
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintPicture(painter, picture);
    painter.end();
    return image;
}

} // namespace zomir
