// SPDX-License-Identifier: MIT
#include "NoteOutput.h"

#include <QBuffer>
#include <QDate>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <string_view>

#include "common/FileBytes.h"
#include "PicturePainter.h"
#include "report/ReportFile.h"
#include "report/ReportModel.h"

namespace zomir {

namespace {

QPageLayout PageLayoutFor(const Picture& page)
{
    const QPageLayout::Orientation orientation =
        page.Width > page.Height ? QPageLayout::Landscape : QPageLayout::Portrait;
    return QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

// A printer may refuse margins narrower than its own; its paper still turns.
void TurnPaper(QPagedPaintDevice& device, const Picture& page)
{
    const QPageLayout layout = PageLayoutFor(page);
    if (!device.setPageLayout(layout))
        device.setPageOrientation(layout.orientation());
}

} // namespace

QFont NoteFont()
{
    QFont font = PictureFont(kNoteFont, kNoteFontSize);
    // Paper and PDF place glyphs by their outlines' own advances: the layout measures the same.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

NoteInfo MakeNoteInfo(const std::string& reportFileName)
{
    NoteInfo info;
    info.Program = "Зомир";
    info.Version = ZOMIR_VERSION;
    // A design document dates itself as 02.01.2027 whatever the user's regional settings.
    info.Date = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
    if (!reportFileName.empty())
        info.FileName = QFileInfo(QString::fromStdString(reportFileName)).fileName().toStdString();
    return info;
}

std::vector<Picture> LayoutNote(const ReportTable& table, const NoteInfo& info, const NumberFormat& format)
{
    return LayoutCalculationNote(table, info, format, MeasureIn(NoteFont()));
}

void PaintNotePages(QPagedPaintDevice& device, const std::vector<Picture>& pages)
{
    if (!pages.empty())
        TurnPaper(device, pages.front());
    QPainter painter;
    if (!painter.begin(&device))
        return;
    // One painter for all the sheets: their texts are shaped once.
    PicturePainter draw(painter, QFont::PreferNoHinting);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            TurnPaper(device, pages[i]);
            device.newPage();
        }
        painter.save();
        // The page's points to the device's pixels; the paint rectangle starts at the paper's corner.
        painter.scale(device.logicalDpiX() / 72.0, device.logicalDpiY() / 72.0);
        draw.Paint(pages[i]);
        painter.restore();
    }
    painter.end();
}

void PrintNotePages(QPrinter& printer, const std::vector<Picture>& pages)
{
    // Before the job starts: afterwards the printer keeps the paper it began with.
    const QPageLayout portrait(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                               QPageLayout::Point);
    if (!printer.setPageLayout(portrait))
        printer.setPageOrientation(QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            printer.newPage();
        const Picture& page = pages[i];
        painter.save();
        painter.scale(printer.logicalDpiX() / 72.0, printer.logicalDpiY() / 72.0);
        if (page.Width > page.Height) {
            // The page's point (x, y) to the sheet's (y, width - x).
            painter.translate(0, page.Width);
            painter.rotate(-90);
        }
        PaintPicture(painter, page, QFont::PreferNoHinting);
        painter.restore();
    }
    painter.end();
}

QByteArray NotePdf(const std::vector<Picture>& pages, const QString& title)
{
    QByteArray bytes;
    // Room for the whole document at once: a sheet of the note takes a few kilobytes.
    bytes.reserve(static_cast<qsizetype>(pages.size()) * 8192 + 65536);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Зомир " ZOMIR_VERSION));
        writer.setResolution(1200);
        PaintNotePages(writer, pages);
    }
    return bytes;
}

void WriteNotePdf(const std::vector<Picture>& pages, const std::string& fileName)
{
    const QString title = pages.empty() || pages.front().Title.empty() ? QStringLiteral("Зомир")
                                                                        : QString::fromStdString(pages.front().Title);
    const QByteArray bytes = NotePdf(pages, title);
    SaveFileBytes(fileName, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

NoteReport ReadReportForNote(const std::string& fileName, const NumberFormat& format)
{
    AnyReportFileContent read = ReadAnyReportFile(fileName, format);
    NoteReport report;
    report.Refusal = std::move(read.Refusal);
    if (!report.Refusal.empty())
        return report;
    report.Damaged = read.Content.Damaged;
    ReportModel model;
    ApplyReportFile(model, std::move(read.Content));
    report.Table = model.Table();
    return report;
}

} // namespace zomir
