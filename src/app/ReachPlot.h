// SPDX-License-Identifier: MIT
// The plot of the protection reach: Iokz along one segment, the device's trip current, the
// calculated point and the reach. The core lays it out as a picture of primitives for a size;
// the screen, a copied or saved picture and an SVG file all draw that same picture.
#pragma once
#include <QImage>
#include <QWidget>
#include <string>
#include <vector>

#include "calc/ProtectionReach.h"
#include "common/NumberText.h"
#include "plot/ReachPicture.h"

class QPainter;

namespace zomir {

class ReachPlot : public QWidget {
    Q_OBJECT
public:
    explicit ReachPlot(QWidget* parent = nullptr);

    // Computes the curve and the axes for a reach and its loop; floating-point faults
    // propagate. `caption` heads the pictures and SVG documents (not the screen). Until the
    // first call the plot is empty.
    void setReach(const ProtectionReach& reach, const SegmentLoop& loop, const NumberFormat& format,
                  std::vector<std::string> caption = {});
    void clear();
    bool hasData() const { return !data_.Curve.empty(); }
    bool isLogarithmic() const { return data_.CurrentAxis.Logarithmic; }

    // The plot as the screen shows it, laid out for `size` logical pixels.
    Picture layout(const QSize& size) const;
    // The same with the caption above, for a picture that stands alone.
    Picture captionedLayout() const;

    // The screen's drawing into any paint device of `size` logical pixels.
    void paint(QPainter& painter, const QSize& size) const;

    // The captioned plot as a picture at the given pixel ratio (2 at least for files).
    QImage picture(qreal pixelRatio) const;
    // The captioned plot as an SVG document (UTF-8).
    QByteArray svg() const;

    QSize sizeHint() const override { return {560, 340}; }
    QSize minimumSizeHint() const override { return {360, 220}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize exportSize() const;
    Picture layoutWith(const QSize& size, const std::vector<std::string>& caption) const;

    ReachPlotData data_;
    NumberFormat format_;
    std::vector<std::string> caption_;
};

} // namespace zomir
