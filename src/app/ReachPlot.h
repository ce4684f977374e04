// SPDX-License-Identifier: MIT
// The plot of the protection reach: Iokz along one segment, the device's trip current, the
// calculated point and the reach. Drawn with QPainter in logical coordinates, so that it is
// sharp at any pixel ratio, and the same drawing goes to the screen, a picture and an SVG file.
#pragma once
#include <QImage>
#include <QWidget>
#include <vector>

#include "calc/ProtectionReach.h"
#include "common/AxisScale.h"
#include "common/NumberText.h"

class QPainter;

namespace zomir {

class ReachPlot : public QWidget {
    Q_OBJECT
public:
    explicit ReachPlot(QWidget* parent = nullptr);

    // Computes the curve for a reach and its loop; floating-point faults propagate. Until the
    // first call the plot is empty.
    void SetReach(const ProtectionReach& reach, const SegmentLoop& loop, const NumberFormat& format);
    void Clear();
    bool HasData() const { return !curve_.empty(); }

    // The drawing into any paint device of `size` logical pixels.
    void Paint(QPainter& painter, const QSize& size) const;

    // The plot as a picture of the widget's size at the given pixel ratio (2 at least for files).
    QImage Picture(qreal pixelRatio) const;
    // The plot as an SVG document of the widget's size.
    QByteArray Svg() const;

    QSize sizeHint() const override { return {560, 340}; }
    QSize minimumSizeHint() const override { return {360, 220}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize ExportSize() const;

    ProtectionReach reach_;
    std::vector<CurvePoint> curve_;
    AxisScale lengthAxis_;
    AxisScale currentAxis_;
    NumberFormat format_;
};

} // namespace zomir
