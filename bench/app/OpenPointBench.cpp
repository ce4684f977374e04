// SPDX-License-Identifier: MIT
// Time of opening a point of a full report, 1001 points (an okz file's most) that keep their
// inputs, as "Открыть в расчете" does it: the point's row found by its details, the main
// window's 38 fields and the device dialog's set, "Сброс", "Расчет" and the device's "Да";
// the last two rows in turn, one with a breaker and one without, so that every field changes
// and the search goes through the whole table. Also
// one keystroke in a field while that point is open, which looks its row up again for the
// window's title.
//   bench_OpenPointBench [runs]
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <cstdio>
#include <cstdlib>

#include "DeviceDialog.h"
#include "MainWindow.h"
#include "ReportWindow.h"
#include "TestCircuit.h"
#include "common/RecordingMessages.h"
#include "platform/Dialogs.h"
#include "platform/Locale.h"
#include "report/PointDetails.h"
#include "report/ReportPoint.h"

using namespace zomir;

namespace {

constexpr int kPoints = 1001;

// Point i: a feeder of its own length and a board line; every other one with a breaker.
ReportRow Point(int i, const NumberFormat& format)
{
    CircuitInput in = test::DefaultInput();
    in.FfLineText[0] = "120";
    in.FnLineText[0] = "95";
    in.LengthLineText[0] = std::to_string(100 + i % 100);
    in.FfLineText[1] = "16";
    in.FnLineText[1] = "16";
    in.LengthLineText[1] = std::to_string(10 + i % 50);
    auto details = std::make_shared<PointDetails>();
    details->Circuit = in;
    details->HasDevice = i % 2 == 0;
    details->Device = test::Breaker("100", "5 (\"B\")", "1.1");
    RecordingMessages messages;
    if (!RecalculatePoint(in, details->HasDevice, details->Device, format, messages, details->Record))
        std::abort();
    return MakeReportRow("Т-" + std::to_string(i + 1), details->Record, format, details);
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

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    RecordingMessages messages;
    SetMessages(&messages);
    const NumberFormat format = CurrentNumberFormat();

    MainWindow window;
    ReportModel& model = window.reportWindow().model();
    model.SetRowCount(kPoints);
    for (int i = 0; i < kPoints; ++i)
        model.EditTable().SetRow(i, Point(i, format));
    model.TableChanged();
    const PointDetailsPtr last = model.Table().Row(kPoints - 1).Details;
    const PointDetailsPtr before = model.Table().Row(kPoints - 2).Details;

    window.openPoint(before);  // the device dialog and the results made once
    int turn = 0;
    std::printf("opening a point of %d, %d runs\n", kPoints, runs);
    std::printf("  open one of the last two rows: %.1f us\n",
                Microseconds(runs, [&] { window.openPoint(++turn % 2 ? last : before); }));
    window.openPoint(last);
    if (!window.showsOpenedPoint() || !messages.entries.empty()) {
        std::fprintf(stderr, "the point did not open as it was\n");
        return 1;
    }
    auto* arc = window.findChild<QLineEdit*>(QStringLiteral("RArcEdit"));
    int keystroke = 0;
    std::printf("  a keystroke while it is open: %.1f us\n", Microseconds(runs, [&] {
                    arc->setText(++keystroke % 2 ? QStringLiteral("41") : QStringLiteral("40"));
                }));
    SetMessages(nullptr);
    return 0;
}
