// SPDX-License-Identifier: MIT
#include "ReachPlot.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <algorithm>

#include "Look.h"

namespace zomir {

namespace {

// Room around the plot area for the tick labels and the axis titles, in logical pixels.
constexpr int kLeft = 74;
constexpr int kRight = 18;
constexpr int kTop = 14;
constexpr int kBottom = 46;
constexpr int kCurvePoints = 401;
const FontSpec kPlotFont{"Arial", 9};

const QColor kGrid(0xDD, 0xDD, 0xDD);
const QColor kCurve(0x00, 0x00, 0x80);
const QColor kTrip(0xC0, 0x00, 0x00);
const QColor kPoint(0x00, 0x70, 0x00);
const QColor kReach(0x80, 0x00, 0x80);

QString General(double value, const NumberFormat& format)
{
    return QString::fromStdString(FormatGeneral(value, format));
}

} // namespace

ReachPlot::ReachPlot(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ReachPlot"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ReachPlot::SetReach(const ProtectionReach& reach, const SegmentLoop& loop, const NumberFormat& format)
{
    // The length axis ends on a round tick at or beyond the span; the curve fills it.
    const AxisScale lengthAxis = NiceAxis(PlotSpan(reach, loop), 8);
    std::vector<CurvePoint> curve = IokzCurve(loop, lengthAxis.Top, kCurvePoints);
    double highest = std::max(reach.IokzAtZero, reach.TokSR);
    highest = std::max(highest, curve.front().Iokz);
    reach_ = reach;
    curve_ = std::move(curve);
    lengthAxis_ = lengthAxis;
    currentAxis_ = NiceAxis(highest * 1.05, 8);
    format_ = format;
    update();
}

void ReachPlot::Clear()
{
    curve_.clear();
    update();
}

void ReachPlot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Paint(painter, size());
}

void ReachPlot::Paint(QPainter& painter, const QSize& size) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), Qt::white);
    painter.setFont(MakeFont(kPlotFont));
    const QFontMetricsF metrics(painter.font());
    const qreal lineHeight = metrics.height();

    const QRectF area(kLeft, kTop, std::max(10, size.width() - kLeft - kRight),
                      std::max(10, size.height() - kTop - kBottom));
    if (curve_.empty()) {
        painter.setPen(Qt::black);
        painter.drawRect(area);
        painter.restore();
        return;
    }

    auto x = [&](double length) { return area.left() + length / lengthAxis_.Top * area.width(); };
    auto y = [&](double current) { return area.bottom() - current / currentAxis_.Top * area.height(); };

    // Grid and tick labels.
    painter.setPen(QPen(kGrid, 0));
    for (int i = 0; i <= lengthAxis_.Intervals; ++i)
        painter.drawLine(QPointF(x(i * lengthAxis_.Step), area.top()), QPointF(x(i * lengthAxis_.Step), area.bottom()));
    for (int i = 0; i <= currentAxis_.Intervals; ++i)
        painter.drawLine(QPointF(area.left(), y(i * currentAxis_.Step)), QPointF(area.right(), y(i * currentAxis_.Step)));
    painter.setPen(Qt::black);
    painter.drawRect(area);
    for (int i = 0; i <= lengthAxis_.Intervals; ++i) {
        const QString label = General(i * lengthAxis_.Step, format_);
        const qreal width = metrics.horizontalAdvance(label);
        const qreal left = std::clamp(x(i * lengthAxis_.Step) - width / 2, 0.0, size.width() - width);
        painter.drawText(QPointF(left, area.bottom() + 4 + metrics.ascent()), label);
    }
    for (int i = 0; i <= currentAxis_.Intervals; ++i) {
        const QString label = General(i * currentAxis_.Step, format_);
        const qreal width = metrics.horizontalAdvance(label);
        painter.drawText(QPointF(area.left() - 5 - width, y(i * currentAxis_.Step) + metrics.ascent() / 2 - 1), label);
    }

    // Axis titles, with their units.
    const QString lengthTitle = QStringLiteral("Длина участка L, м");
    painter.drawText(QPointF(area.center().x() - metrics.horizontalAdvance(lengthTitle) / 2,
                             area.bottom() + 6 + lineHeight + metrics.ascent()),
                     lengthTitle);
    const QString currentTitle = QStringLiteral("Ток однофазного КЗ Iокз, А");
    painter.save();
    painter.translate(4 + metrics.ascent(), area.center().y() + metrics.horizontalAdvance(currentTitle) / 2);
    painter.rotate(-90);
    painter.drawText(QPointF(0, 0), currentTitle);
    painter.restore();

    painter.save();
    painter.setClipRect(area.adjusted(-1, -1, 1, 1));

    // The trip current.
    const bool hasDevice = reach_.TokSR > 0;
    if (hasDevice) {
        painter.setPen(QPen(kTrip, 1.5, Qt::DashLine));
        painter.drawLine(QPointF(area.left(), y(reach_.TokSR)), QPointF(area.right(), y(reach_.TokSR)));
    }

    // The curve.
    QPainterPath path;
    path.moveTo(x(curve_.front().Length), y(curve_.front().Iokz));
    for (std::size_t i = 1; i < curve_.size(); ++i)
        path.lineTo(x(curve_[i].Length), y(curve_[i].Iokz));
    painter.setPen(QPen(kCurve, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);

    // The reach: down from where the curve meets the trip current to the length axis.
    const bool hasReach = reach_.Outcome == ReachOutcome::Reach;
    if (hasReach) {
        const QPointF meet(x(reach_.Reach), y(reach_.TokSR));
        painter.setPen(QPen(kReach, 1.5, Qt::DotLine));
        painter.drawLine(meet, QPointF(meet.x(), area.bottom()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(kReach);
        const QPointF tip(meet.x(), area.bottom());
        painter.drawPolygon(QPolygonF{tip, tip + QPointF(-5, -9), tip + QPointF(5, -9)});
        painter.drawEllipse(meet, 3, 3);
    }

    // The calculated point.
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(kPoint);
    const QPointF point(x(reach_.Length), y(reach_.Iokz));
    painter.drawEllipse(point, 5, 5);
    painter.restore();

    // Labels inside the plot, kept within it.
    auto label = [&](const QString& text, QPointF at, const QColor& color) {
        const qreal width = metrics.horizontalAdvance(text);
        at.setX(std::clamp(at.x(), area.left() + 3, area.right() - 3 - width));
        at.setY(std::clamp(at.y(), area.top() + 3 + metrics.ascent(), area.bottom() - 3 - metrics.descent()));
        const QRectF box(at.x() - 2, at.y() - metrics.ascent() - 1, width + 4, lineHeight + 2);
        painter.fillRect(box, QColor(255, 255, 255, 220));
        painter.setPen(color);
        painter.drawText(at, text);
    };
    if (hasDevice) {
        const QString text = QStringLiteral("Iср=%1 А").arg(General(reach_.TokSR, format_));
        label(text, QPointF(area.right() - metrics.horizontalAdvance(text) - 6, y(reach_.TokSR) - 4), kTrip);
    }
    if (hasReach) {
        const QString text =
            QStringLiteral("Lпр=%1 м").arg(QString::fromStdString(FormatGrouped(RoundDownForShowing(reach_.Reach), 2, format_)));
        label(text, QPointF(x(reach_.Reach) + 6, area.bottom() - 14), kReach);
    }
    const QString pointText = QStringLiteral("L=%1 м").arg(General(reach_.Length, format_));
    label(pointText, QPointF(point.x() + 8, point.y() - 8), kPoint);
    painter.restore();
}

QSize ReachPlot::ExportSize() const
{
    // A plot that was never laid out has no useful size of its own.
    const QSize least = minimumSizeHint();
    return size().width() >= least.width() && size().height() >= least.height() ? size() : sizeHint();
}

QImage ReachPlot::Picture(qreal pixelRatio) const
{
    const QSize logical = ExportSize();
    QImage image(logical * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    QPainter painter(&image);
    Paint(painter, logical);
    painter.end();
    return image;
}

QByteArray ReachPlot::Svg() const
{
    const QSize logical = ExportSize();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(logical);
    generator.setViewBox(QRect(QPoint(0, 0), logical));
    generator.setTitle(QStringLiteral("Предельная длина линии"));
    QPainter painter(&generator);
    Paint(painter, logical);
    painter.end();
    return bytes;
}

} // namespace zomir
