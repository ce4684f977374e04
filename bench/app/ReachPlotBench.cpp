// SPDX-License-Identifier: MIT
// Time of drawing the protection reach plot into a picture of a typical window's plot size
// (624 x 351 logical pixels) at pixel ratios 1 and 2, of computing its data, of laying it out
// as primitives and of writing it as SVG; for the linear current axis of a cable of 150 m and
// the logarithmic one of a 2.5 mm2 line of 900 m, both with a breaker of 16 A "C".
//   bench_ReachPlotBench [frames [folder]]   with a folder: also writes the captioned pictures
//                                            there as reach-<case>.png and .svg to look at
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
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

CalcRecord Calculated(const char* section, const char* length)
{
    CircuitInput in = test::DefaultInput();
    in.FfLineText[0] = section;
    in.FnLineText[0] = section;
    in.LengthLineText[0] = length;
    CalcRecord record;
    RecordingMessages messages;
    Calculate(in, record, messages);
    CalculateTripCurrent(test::Breaker("16", "10 (\"C\")", "1.1"), record, messages, NumberFormat{});
    return record;
}

template <typename Work>
double Microseconds(int times, Work work)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < times; ++i)
        work();
    return timer.nsecsElapsed() / 1000.0 / times;
}

double MicrosecondsPerFrame(const ReachPlot& plot, const QSize& size, qreal ratio, int frames)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    return Microseconds(frames, [&] {
        QPainter painter(&image);
        plot.paint(painter, size);
    });
}

void Measure(const char* name, const char* file, const CalcRecord& record, int frames, const char* folder)
{
    const ProtectionReach reach = FindProtectionReach(record, 0);
    const SegmentLoop loop = LoopAlongSegment(record, 0);
    const std::vector<std::string> caption = ReachCaption(reach, record, NumberFormat{});

    ReachPlot plot;
    const QSize size(624, 351);
    plot.resize(size);
    const double set = Microseconds(frames, [&] { plot.setReach(reach, loop, NumberFormat{}, caption); });
    MicrosecondsPerFrame(plot, size, 1, 5);  // fonts and caches warmed up
    std::printf("%s (%s axis)\n", name, plot.isLogarithmic() ? "logarithmic" : "linear");
    std::printf("  plot data (reach curve and axes): %.1f us\n", set);
    std::printf("  layout into primitives: %.1f us\n", Microseconds(frames, [&] { (void)plot.layout(size); }));
    std::printf("  frame %dx%d at ratio 1: %.1f us\n", size.width(), size.height(),
                MicrosecondsPerFrame(plot, size, 1, frames));
    std::printf("  frame %dx%d at ratio 2: %.1f us\n", size.width(), size.height(),
                MicrosecondsPerFrame(plot, size, 2, frames));
    QByteArray svg;
    std::printf("  SVG document with caption: %.1f us", Microseconds(frames, [&] { svg = plot.svg(); }));
    std::printf(" (%lld bytes)\n", static_cast<long long>(svg.size()));
    if (folder) {
        const QString base = QString::fromLocal8Bit(folder) + QStringLiteral("/reach-") + QString::fromLatin1(file);
        plot.picture(2).save(base + QStringLiteral(".png"));
        QFile out(base + QStringLiteral(".svg"));
        if (out.open(QIODevice::WriteOnly))
            out.write(svg);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const char* folder = argc > 2 ? argv[2] : nullptr;
    Measure("cable 120/120 mm2 of 150 m", "cable", Calculated("120", "150"), frames, folder);
    Measure("line 2.5/2.5 mm2 of 900 m", "thin-line", Calculated("2.5", "900"), frames, folder);
    return 0;
}
