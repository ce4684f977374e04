// SPDX-License-Identifier: MIT
#include "ReachPlot.h"

#include <QPainter>
#include <cmath>

#include "PicturePainter.h"
#include "plot/SvgWriter.h"

namespace zomir {

// Holds the data of one reach and lays it out anew for each drawing. The screen, the exported
// image and the SVG text all go through layoutWith and differ only in size and caption: the screen
// passes its own size without a caption, the exports pass exportSize with the stored one. No
// layout is cached, so new data needs no more than a repaint.
ReachPlot::ReachPlot(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ReachPlot"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ReachPlot::setReach(const ProtectionReach& reach, const SegmentLoop& loop, const NumberFormat& format,
                         std::vector<std::string> caption)
{
    // Computed before the other fields are set, so a fault thrown here leaves the previous plot
    // whole.
    data_ = MakeReachPlotData(reach, loop);
    format_ = format;
    caption_ = std::move(caption);
    update();
}

void ReachPlot::clear()
{
    data_ = ReachPlotData{};
    caption_.clear();
    update();
}

Picture ReachPlot::layoutWith(const QSize& size, const std::vector<std::string>& caption) const
{
    const TextMetrics metrics = MeasureIn(PictureFont(kReachPlotFont, kReachPlotFontSize));
    return DrawReachPlot(data_, format_, size.width(), size.height(), metrics, caption);
}

Picture ReachPlot::layout(const QSize& size) const
{
    return layoutWith(size, {});
}

Picture ReachPlot::captionedLayout() const
{
    return layoutWith(exportSize(), caption_);
}

void ReachPlot::paint(QPainter& painter, const QSize& size) const
{
    PaintPicture(painter, layout(size));
}

void ReachPlot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, size());
}

QSize ReachPlot::exportSize() const
{
    // A plot that was never laid out has no useful size of its own.
    const QSize least = minimumSizeHint();
    // Both sides must reach the minimum: 640 x 200 falls back to the hint of 560 x 340, because
    // 200 is below 220.
    return size().width() >= least.width() && size().height() >= least.height() ? size() : sizeHint();
}

QImage ReachPlot::picture(qreal pixelRatio) const
{
    return PictureImage(captionedLayout(), pixelRatio);
}

QByteArray ReachPlot::svg() const
{
    return QByteArray::fromStdString(WriteSvg(captionedLayout()));
}

} // namespace zomir
