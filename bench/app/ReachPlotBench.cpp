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

using namespace zomir;

namespace {

CalcRecord Calculated()
{
    CircuitInput in;
    in.TransPowerText = "630";
    in.WindKindText = "Y/Y-0";
    for (int i = 0; i < kSegmentCount; ++i) {
        in.FfLineText[i] = i == 0 ? "120" : "0";
        in.FnLineText[i] = i == 0 ? "70" : "0";
        in.StuffLineText[i] = i == 0 ? "Алюминий" : "Медь";
        in.KindPerformLineText[i] = i == 0 ? "Кабель с бумажной изоляцией" : "Кабель с ПВХ изоляцией";
        in.LengthLineText[i] = i == 0 ? "150" : "0";
        in.QuanParLineText[i] = "нет";
    }
    in.RArcText = "40";
    CalcRecord record;
    RecordingMessages messages;
    Calculate(in, record, messages);
    DeviceInput device;
    device.TokAVnomText = "16";
    device.TokNRText = "10 (\"C\")";
    device.KZAVText = "1.1";
    CalculateTripCurrent(device, record, messages, NumberFormat{});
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
