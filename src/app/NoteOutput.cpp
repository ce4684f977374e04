// SPDX-License-Identifier: MIT
#include "NoteOutput.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRawFont>
#include <QTextLayout>
#include <numeric>
#include <string_view>

#include "common/FileBytes.h"
#include "PicturePainter.h"
#include "plot/PdfDocument.h"
#include "report/ReportFile.h"
#include "report/ReportModel.h"

namespace zomir {

namespace {

// Lays a calculation note out as pages measured in points and draws them onto a paged device; a
// PDF is the same drawing aimed at a writer in memory. LayoutNote measures texts with NoteFont and
// PaintNotePages draws them unhinted: both sides have to agree, or texts would miss the places the
// layout gave them. WriteNotePdf has the whole document from NotePdf before it saves anything.
// ReadReportForNote supplies the table that LayoutNote takes.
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

// A font of Qt's as the core reads it, with each glyph's advance as Qt places it at the font's
// size; none where Qt has no TrueType tables for it.
std::optional<ChainFont> ChainFontOf(const QRawFont& raw)
{
    if (!raw.isValid() || raw.pixelSize() <= 0)
        return std::nullopt;
    std::optional<TrueTypeFont> font = TrueTypeFont::Read([&raw](std::string_view tag) {
        const QByteArray table = raw.fontTable(std::string(tag).c_str());
        return std::string(table.constData(), static_cast<std::size_t>(table.size()));
    });
    if (!font)
        return std::nullopt;
    ChainFont chain;
    QList<quint32> glyphs(font->GlyphCount());
    std::iota(glyphs.begin(), glyphs.end(), 0u);
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    chain.Advances.reserve(static_cast<std::size_t>(advances.size()));
    for (const QPointF& advance : advances)
        chain.Advances.push_back(advance.x() / raw.pixelSize());
    chain.Font = std::make_shared<const TrueTypeFont>(std::move(*font));
    return chain;
}

// Characters of the note's notation and of its symbols that a Times face may lack: the fonts
// Qt draws them in come second in the chain, before DejaVu.
constexpr char16_t kNotation[] = u"√≈²³·‑№«»—–…°±×≤≥ΔΣΩμφ∑→";

FontChain ChainFor(const QFont& font)
{
    std::vector<ChainFont> fonts;
    QStringList taken;
    const auto take = [&](const QRawFont& raw) {
        const QString name = raw.familyName() + QLatin1Char('/') + raw.styleName();
        if (taken.contains(name))
            return;
        if (std::optional<ChainFont> chain = ChainFontOf(raw)) {
            taken << name;
            fonts.push_back(std::move(*chain));
        }
    };
    take(QRawFont::fromFont(font));
    if (fonts.empty())
        return FontChain();
    QTextLayout layout(QString::fromUtf16(kNotation), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns())
        take(run.rawFont());
    for (const char* family : {"DejaVu Serif", "DejaVu Sans"}) {
        QFont fallback = font;
        fallback.setFamily(QString::fromLatin1(family));
        const QRawFont raw = QRawFont::fromFont(fallback);
        if (raw.familyName() == QLatin1String(family))
            take(raw);
    }
    return FontChain(std::move(fonts));
}

std::shared_ptr<const TextFonts> MakeNoteTextFonts()
{
    auto fonts = std::make_shared<TextFonts>();
    const QFont regular = NoteFont();
    QFont bold = regular;
    bold.setBold(true);
    fonts->Regular = ChainFor(regular);
    if (!fonts->Regular.Empty())
        fonts->Bold = ChainFor(bold);
    return fonts;
}

std::string NotePdfBytes(const std::vector<Picture>& pages, const QString& title)
{
    // The moment written as PDF dates are, with the offset of local time from UTC.
    const QDateTime now = QDateTime::currentDateTime();
    const int offset = now.offsetFromUtc() / 60;
    const QString created = now.toString(QStringLiteral("'D:'yyyyMMddHHmmss")) +
                            (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
                            QStringLiteral("%1'%2'").arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
                                .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'));
    return WritePdf(pages, *NoteTextFonts(), {title.toStdString(), "Зомир " ZOMIR_VERSION, created.toStdString()});
}

} // namespace

QFont NoteFont()
{
    QFont font = PictureFont(kNoteFont, kNoteFontSize);
    // Paper and PDF place glyphs by their outlines' own advances: the layout measures the same.
    font.setHintingPreference(QFont::PreferNoHinting);
    PlaceByAdvances(font);
    return font;
}

std::shared_ptr<const TextFonts> NoteTextFonts()
{
    // The fonts do not change while the program runs; reading their tables takes a few milliseconds.
    static const std::shared_ptr<const TextFonts> fonts = MakeNoteTextFonts();
    return fonts;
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
    const std::shared_ptr<const TextFonts> fonts = NoteTextFonts();
    if (fonts->Regular.Empty())
        return LayoutCalculationNote(table, info, format, MeasureIn(NoteFont()));
    TextMetrics metrics = MeasureWith(fonts, kNoteFontSize);
    // The lines' height on Qt's grid too, as the printer's lines are.
    const QFontMetricsF qt(NoteFont());
    metrics.Ascent = qt.ascent();
    metrics.Descent = qt.descent();
    return LayoutCalculationNote(table, info, format, metrics);
}

void PaintNotePages(QPagedPaintDevice& device, const std::vector<Picture>& pages)
{
    if (!pages.empty())
        TurnPaper(device, pages.front());
    QPainter painter;
    if (!painter.begin(&device))
        return;
    // One painter for all the sheets: their texts are shaped once.
    PicturePainter draw(painter, QFont::PreferNoHinting, true);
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
        PaintPicture(painter, page, QFont::PreferNoHinting, true);
        painter.restore();
    }
    painter.end();
}

QByteArray NotePdf(const std::vector<Picture>& pages, const QString& title)
{
    if (!NoteTextFonts()->Regular.Empty()) {
        const std::string bytes = NotePdfBytes(pages, title);
        return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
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
    if (!NoteTextFonts()->Regular.Empty()) {
        SaveFileBytes(fileName, NotePdfBytes(pages, title));
        return;
    }
    const QByteArray bytes = NotePdf(pages, title);
    SaveFileBytes(fileName, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

NoteReport ReadReportForNote(const std::string& fileName, const NumberFormat& format)
{
    AnyReportFileContent read = ReadAnyReportFile(fileName, format);
    NoteReport report;
    report.Refusal = std::move(read.Refusal);
    // A refusal returns early, with an empty reason never reaching the caller as an error; Damaged
    // stays false.
    if (!report.Refusal.empty())
        return report;
    // Read here because Content is moved from two lines further on.
    report.Damaged = read.Content.Damaged;
    ReportModel model;
    ApplyReportFile(model, std::move(read.Content));
    report.Table = model.Table();
    return report;
}

} // namespace zomir
