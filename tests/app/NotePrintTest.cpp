// SPDX-License-Identifier: MIT
// The calculation note on paper (offscreen): printed onto a printer, every sheet is A4
// portrait and holds its whole page, a landscape page turned onto it, whatever orientation the
// printer had before; "Печать..." opens the preview, whose pages are the same sheets, and no
// page asks the printer to change its paper during the job. Each sheet's ink is compared with
// the same page in the note's PDF file (each page in its own orientation there), rendered by
// poppler's pdftoppm.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>

#include "NoteFixtures.h"
#include "NoteOutput.h"
#include "platform/Locale.h"
#include "platform/PrintDialogs.h"
#include "ProgramWindows.h"
#include "ReportWindow.h"

using namespace zomir;
using namespace zomir::test;

namespace {

constexpr int kDpi = 36;  // the rendering's resolution: a pixel is 0.7 mm

// The pages of a PDF file rendered in grey by pdftoppm, in order; empty when it fails.
QList<QImage> RenderedPages(const QString& pdf, const QString& folder)
{
    const QString prefix = QDir(folder).filePath(QFileInfo(pdf).baseName());
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {"-r", QString::number(kDpi), "-gray", pdf, prefix});
    if (!render.waitForFinished(60000) || render.exitCode() != 0)
        return {};
    QList<QImage> pages;
    QStringList files = QDir(folder).entryList({QFileInfo(pdf).baseName() + "-*.pgm"}, QDir::Files, QDir::Name);
    // pdftoppm pads the page numbers to the same width, so the names sort in page order.
    for (const QString& file : files)
        pages << QImage(QDir(folder).filePath(file)).convertToFormat(QImage::Format_Grayscale8);
    return pages;
}

// The smallest rectangle that holds every pixel darker than light grey, as fractions of the
// image's width and height (an empty rectangle for a blank image).
QRectF InkBox(const QImage& image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    int left = grey.width(), top = grey.height(), right = -1, bottom = -1;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            if (line[x] < 160) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    if (right < 0)
        return {};
    return QRectF(double(left) / grey.width(), double(top) / grey.height(), double(right + 1 - left) / grey.width(),
                  double(bottom + 1 - top) / grey.height());
}

// Where a page's ink lands on its printed sheet: a portrait page as it is, a landscape page
// turned a quarter counter-clockwise (its point (x, y) at the sheet's (y, 1 - x)).
QRectF OnSheet(const QRectF& box, bool landscape)
{
    if (!landscape)
        return box;
    return QRectF(box.top(), 1 - box.right(), box.height(), box.width());
}

QString Describe(const QRectF& box)
{
    return QStringLiteral("(%1, %2)-(%3, %4)")
        .arg(box.left(), 0, 'f', 3)
        .arg(box.top(), 0, 'f', 3)
        .arg(box.right(), 0, 'f', 3)
        .arg(box.bottom(), 0, 'f', 3);
}

// Two ink boxes the same to within `tolerance` of the sheet on each edge.
bool SameBox(const QRectF& a, const QRectF& b, double tolerance)
{
    return !a.isEmpty() && !b.isEmpty() && std::abs(a.left() - b.left()) <= tolerance &&
           std::abs(a.top() - b.top()) <= tolerance && std::abs(a.right() - b.right()) <= tolerance &&
           std::abs(a.bottom() - b.bottom()) <= tolerance;
}

// The preview's sheets as it draws them: each page item of its scene rendered alone, without
// its shadow, and the paper's size in the preview's units.
struct PreviewSheet {
    QImage image;
    QSizeF paper;
};

QList<PreviewSheet> PreviewSheets(QPrintPreviewWidget* preview)
{
    QList<PreviewSheet> sheets;
    auto* view = preview->findChild<QGraphicsView*>();
    if (!view || !view->scene())
        return sheets;
    QList<QGraphicsItem*> items = view->scene()->items(Qt::AscendingOrder);
    // The items lie one below the other in page order (single page view).
    std::sort(items.begin(), items.end(), [](QGraphicsItem* a, QGraphicsItem* b) {
        return a->sceneBoundingRect().top() < b->sceneBoundingRect().top();
    });
    for (QGraphicsItem* item : items) {
        // The item's rectangle is the paper with a border for the shadow on every side.
        const QRectF bounds = item->boundingRect();
        const double border = -bounds.left();
        const QRectF paper = bounds.adjusted(border, border, -border, -border);
        const QRectF onScene = item->mapRectToScene(paper);
        // About the width of the rendered PDF pages.
        const int width = qRound(kNoteShortSide / 72 * kDpi);
        QImage image(width, qRound(width * onScene.height() / onScene.width()), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        view->scene()->render(&painter, QRectF(QPointF(0, 0), QSizeF(image.size())), onScene);
        painter.end();
        sheets << PreviewSheet{image, paper.size()};
    }
    return sheets;
}

} // namespace

class NotePrintTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("pdftoppm (poppler-utils) is needed to look at the printed sheets");
        CreateWindows();
        SetCurrentNumberFormat(NumberFormat{".", ","});
        reportWindow()->model().EditTable() = NoteTable(CurrentNumberFormat());
        reportWindow()->model().TableChanged();
        pages_ = LayoutNote(reportWindow()->table(), MakeNoteInfo(reportWindow()->fileName()), CurrentNumberFormat());
        const auto landscape = [](const Picture& page) { return page.Width > page.Height; };
        QVERIFY2(std::any_of(pages_.begin(), pages_.end(), landscape) &&
                     !std::all_of(pages_.begin(), pages_.end(), landscape),
                 "the note must have portrait and landscape pages");

        // The note's PDF file: each page in its own orientation.
        const QString pdf = QDir(dir_.path()).filePath(QStringLiteral("note.pdf"));
        WriteNotePdf(pages_, pdf.toStdString());
        const QList<QImage> rendered = RenderedPages(pdf, dir_.path());
        QCOMPARE(rendered.size(), qsizetype(pages_.size()));
        for (qsizetype i = 0; i < rendered.size(); ++i) {
            QCOMPARE(rendered[i].width() > rendered[i].height(), landscape(pages_[std::size_t(i)]));
            expected_ << OnSheet(InkBox(rendered[i]), landscape(pages_[std::size_t(i)]));
        }
    }
    void cleanupTestCase() { DestroyWindows(); }

    void init()
    {
        // A printer that refuses to turn its paper during a job says so.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Cannot be changed while printer is active")));
    }

    void printedSheets_data()
    {
        QTest::addColumn<int>("orientation");  // the printer's before the job
        QTest::addRow("printer in portrait") << int(QPageLayout::Portrait);
        QTest::addRow("printer left in landscape") << int(QPageLayout::Landscape);
    }
    void printedSheets()
    {
        QFETCH(int, orientation);
        const QString output = QDir(dir_.path()).filePath(QStringLiteral("printed-%1.pdf").arg(orientation));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output);
        printer.setFullPage(true);
        printer.setPageOrientation(QPageLayout::Orientation(orientation));
        PrintNotePages(printer, pages_);

        const QList<QImage> sheets = RenderedPages(output, dir_.path());
        QCOMPARE(sheets.size(), qsizetype(pages_.size()));
        const QSize a4Portrait(qRound(kNoteShortSide / 72 * kDpi), qRound(kNoteLongSide / 72 * kDpi));
        for (qsizetype i = 0; i < sheets.size(); ++i) {
            QVERIFY2(std::abs(sheets[i].width() - a4Portrait.width()) <= 1 &&
                         std::abs(sheets[i].height() - a4Portrait.height()) <= 1,
                     qPrintable(QStringLiteral("sheet %1 is %2 x %3 px").arg(i + 1).arg(sheets[i].width()).arg(
                         sheets[i].height())));
            // The page whole on its sheet, down to its bottom: the same ink as the PDF file's page.
            const QRectF ink = InkBox(sheets[i]);
            QVERIFY2(SameBox(ink, expected_[i], 2.0 / a4Portrait.width()),
                     qPrintable(QStringLiteral("sheet %1: ink %2, the page's %3")
                                    .arg(i + 1)
                                    .arg(Describe(ink), Describe(expected_[i]))));
        }
    }

    // "Печать..." opens the preview on the program's own printer: its pages are the printed
    // sheets, every one whole.
    void previewShowsThePrintedSheets()
    {
        QList<PreviewSheet> sheets;
        int pageCount = -1;
        bool seen = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* dialog = reportWindow()->findChild<QPrintPreviewDialog*>(QStringLiteral("PrintPreviewDialog"));
            if (!dialog || !dialog->isVisible())
                return;
            poll.stop();
            auto* preview = dialog->findChild<QPrintPreviewWidget*>();
            if (preview) {
                preview->setViewMode(QPrintPreviewWidget::SinglePageView);
                preview->updatePreview();
                QCoreApplication::processEvents();
                pageCount = preview->pageCount();
                sheets = PreviewSheets(preview);
                seen = true;
            }
            dialog->reject();
        });
        poll.start(20);
        QTest::mouseClick(reportWindow()->PrintButton, Qt::LeftButton);
        poll.stop();
        QVERIFY(seen);
        QCOMPARE(pageCount, int(pages_.size()));
        QCOMPARE(sheets.size(), qsizetype(pages_.size()));
        for (qsizetype i = 0; i < sheets.size(); ++i) {
            const QSizeF paper = sheets[i].paper;
            QVERIFY2(std::abs(paper.height() / paper.width() - kNoteLongSide / kNoteShortSide) < 0.01,
                     qPrintable(QStringLiteral("sheet %1 is %2 x %3").arg(i + 1).arg(paper.width()).arg(paper.height())));
            const QRectF ink = InkBox(sheets[i].image);
            QVERIFY2(SameBox(ink, expected_[i], 0.015),
                     qPrintable(QStringLiteral("preview sheet %1: ink %2, the page's %3")
                                    .arg(i + 1)
                                    .arg(Describe(ink), Describe(expected_[i]))));
        }
    }

private:
    QTemporaryDir dir_;
    std::vector<Picture> pages_;
    QList<QRectF> expected_;  // each page's ink as a fraction of its printed sheet
};

QTEST_MAIN(NotePrintTest)
#include "NotePrintTest.moc"
