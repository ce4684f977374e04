// SPDX-License-Identifier: MIT
// Time of drawing the protection reach plot into a picture of a typical window's plot size
// (624 x 351 logical pixels) at pixel ratios 1 and 2, and of computing its data.
//   bench_ReachPlotBench [frames]
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>

#include "calc/ProtectionReach.h"
#include "calc/ShortCircuit.h"
#include "common/RecordingMessages.h"
#include "device/ProtectiveDevice.h"
#include "ReachPlot.h"
#include "TestCircuit.h"

using namespace zomir;

namespace {

// One cable of 150 m and a breaker of 16 A "C" (176 A).
CalcRecord Calculated()
{
    CircuitInput in = test::DefaultInput();
    in.FfLineText[0] = "120";
    in.FnLineText[0] = "70";
    in.LengthLineText[0] = "150";
    CalcRecord record;
    RecordingMessages messages;
    Calculate(in, record, messages);
    CalculateTripCurrent(test::Breaker("16", "10 (\"C\")", "1.1"), record, messages, NumberFormat{});
    return record;
}

double MicrosecondsPerFrame(const ReachPlot& plot, const QSize& size, qreal ratio, int frames)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < frames; ++i) {
        QPainter painter(&image);
        plot.Paint(painter, size);
    }
    return timer.nsecsElapsed() / 1000.0 / frames;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const CalcRecord record = Calculated();
    const ProtectionReach reach = FindProtectionReach(record, 0);
    const SegmentLoop loop = LoopAlongSegment(record, 0);

    ReachPlot plot;
    const QSize size(624, 351);
    plot.resize(size);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < frames; ++i)
        plot.SetReach(reach, loop, NumberFormat{});
    const double setMicroseconds = timer.nsecsElapsed() / 1000.0 / frames;

    MicrosecondsPerFrame(plot, size, 1, 5);  // fonts and caches warmed up
    std::printf("plot data (reach curve and axes): %.1f us\n", setMicroseconds);
    std::printf("frame %dx%d at ratio 1: %.1f us\n", size.width(), size.height(),
                MicrosecondsPerFrame(plot, size, 1, frames));
    std::printf("frame %dx%d at ratio 2: %.1f us\n", size.width(), size.height(),
                MicrosecondsPerFrame(plot, size, 2, frames));
    return 0;
}
