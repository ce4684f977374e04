// SPDX-License-Identifier: MIT
#include "Glyphs.h"

#include <QPainter>
#include <QPixmap>

namespace zomir {

namespace {

QPixmap DrawGlyph(Glyph glyph)
{
    const bool arrow = glyph == Glyph::ArrowUp || glyph == Glyph::ArrowDown;
    QPixmap pixmap(arrow ? QSize(15, 22) : QSize(16, 16));
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (glyph) {
    case Glyph::CheckMark:
        p.setPen(QPen(QColor(0x00, 0x80, 0x00), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
        break;
    case Glyph::Cross:
        p.setPen(QPen(QColor(0xD0, 0x00, 0x00), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        break;
    case Glyph::ArrowUp:
    case Glyph::ArrowDown: {
        // A broad head over a shaft, pointing up; the down arrow is its mirror image.
        QPolygonF shape({QPointF(7.5, 1), QPointF(14, 9), QPointF(10.5, 9), QPointF(10.5, 21), QPointF(4.5, 21),
                         QPointF(4.5, 9), QPointF(1, 9)});
        if (glyph == Glyph::ArrowDown)
            for (QPointF& point : shape)
                point.setY(22 - point.y());
        p.setPen(QPen(QColor(0x80, 0x60, 0x00), 1));
        p.setBrush(QColor(0xFF, 0xE0, 0x00));
        p.drawPolygon(shape);
        break;
    }
    }
    return pixmap;
}

} // namespace

QIcon GlyphIcon(Glyph glyph)
{
    QIcon icon(DrawGlyph(glyph));
    // Disabled buttons keep the colours of their picture greyed by the style.
    return icon;
}

} // namespace zomir
