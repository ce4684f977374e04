// SPDX-License-Identifier: MIT
#include "Glyphs.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <array>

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
    case Glyph::Close: {
        // An open door in its frame, with the way out marked by an arrow.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QColor(0x40, 0x40, 0x40));
        p.setBrush(QColor(0x10, 0x10, 0x10));
        p.drawRect(6, 1, 8, 14);  // the dark doorway
        p.setPen(QColor(0x60, 0x30, 0x00));
        p.setBrush(QColor(0xC0, 0x80, 0x30));
        p.drawPolygon(QPolygon({QPoint(6, 1), QPoint(10, 3), QPoint(10, 15), QPoint(6, 14)}));  // the door, swung in
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x00, 0x80, 0x00), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(1.5, 8), QPointF(5, 8));
        p.drawPolyline(QPolygonF({QPointF(3, 5.5), QPointF(5.5, 8), QPointF(3, 10.5)}));
        break;
    }
    }
    return pixmap;
}

constexpr std::size_t kGlyphCount = std::size_t(Glyph::Close) + 1;

// The icons drawn so far; emptied before the application object goes, with its pixmaps.
std::array<QIcon, kGlyphCount>& Drawn()
{
    static std::array<QIcon, kGlyphCount> icons;
    static const bool cleanup = [] {
        qAddPostRoutine([] { Drawn().fill(QIcon()); });
        return true;
    }();
    Q_UNUSED(cleanup);
    return icons;
}

} // namespace

QIcon GlyphIcon(Glyph glyph)
{
    // Disabled buttons keep the colours of their picture greyed by the style.
    QIcon& icon = Drawn()[std::size_t(glyph)];
    if (icon.isNull())
        icon = QIcon(DrawGlyph(glyph));
    return icon;
}

} // namespace zomir
