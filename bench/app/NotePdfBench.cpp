// SPDX-License-Identifier: MIT
// Time of the calculation note of a full report, 1001 points (an okz file's most), each
// calculated and keeping how: laid out into pages, drawn into a PDF document, and the whole
// of it as "Сохранить PDF..." does it; the pages and the document's size.
//   bench_NotePdfBench [runs [file.pdf [report]]]   with a file: also writes the note there to
//                                                   look at; with a report (okz or project):
//                                                   its points instead of the three samples
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <cstdlib>

#include "app/NoteFixtures.h"
#include "NoteOutput.h"

using namespace zomir;

namespace {

constexpr int kPoints = 1001;

// The three sample points over and over, renamed "Т-1" … "Т-1001".
ReportTable FullReport()
{
    const ReportTable sample = test::NoteTable(NumberFormat{});
    ReportTable table;
    table.SetRowCount(kPoints);
    for (int row = 0; row < kPoints; ++row) {
        ReportRow copy = sample.Row(row % 3);
        copy.Cells[0] = "Т-" + std::to_string(row + 1);
        table.SetRow(row, copy);
    }
    return table;
}

template <typename Work>
double Milliseconds(int times, Work work)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < times; ++i)
        work();
    return timer.nsecsElapsed() / 1e6 / times;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const ReportTable table =
        argc > 3 ? ReadReportForNote(QString::fromLocal8Bit(argv[3]).toStdString(), NumberFormat{}).Table : FullReport();
    const NoteInfo info = MakeNoteInfo("отчет.okz");
    std::vector<Picture> pages = LayoutNote(table, info, NumberFormat{});  // fonts warmed up
    QByteArray pdf;
    std::printf("note of %d rows, %d runs\n", table.RowCount(), runs);
    std::printf("  layout into pages: %.1f ms\n",
                Milliseconds(runs, [&] { pages = LayoutNote(table, info, NumberFormat{}); }));
    std::printf("  PDF of %zu pages: %.1f ms\n", pages.size(),
                Milliseconds(runs, [&] { pdf = NotePdf(pages, QStringLiteral("Зомир")); }));
    std::printf("  layout and PDF together: %.1f ms\n", Milliseconds(runs, [&] {
                    pdf = NotePdf(LayoutNote(table, info, NumberFormat{}), QStringLiteral("Зомир"));
                }));
    std::printf("  PDF size: %lld bytes (%.1f KB a page)\n", static_cast<long long>(pdf.size()),
                pages.empty() ? 0.0 : pdf.size() / 1024.0 / static_cast<double>(pages.size()));
    if (argc > 2) {
        QFile out(QString::fromLocal8Bit(argv[2]));
        if (out.open(QIODevice::WriteOnly))
            out.write(pdf);
    }
    return 0;
}
