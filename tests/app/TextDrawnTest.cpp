// SPDX-License-Identifier: MIT
// Every text is drawn: each visible label, button, check box, radio button, field text and
// group box title of every window and dialog (Qt's own save dialog and print preview among
// them), grabbed as the window paints itself, has ink where the style draws the text: pixels
// that differ from the background of their row, as many as the text has glyphs, spread over at
// least half the text's width. A text in the background's colour, an edit whose font draws
// nothing, a text moved out of its place would all leave the place blank. One row per text.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextLayout>
#include <QtTest>
#include <memory>

#include "common/MessageSink.h"
#include "common/RecordingMessages.h"
#include "Look.h"
#include "NoteOutput.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/Help.h"
#include "platform/HelpViewer.h"
#include "platform/Locale.h"
#include "ProgramWindows.h"
#include "ReachWindow.h"
#include "WindowDriver.h"
#include "WindowTexts.h"

using namespace zomir;
using namespace zomir::test;

namespace {

// Antialiased edges fade into the background; a glyph's strokes differ from it by far more.
constexpr int kInkTolerance = 32;

struct Ink {
    int pixels = 0;  // pixels that differ from the background
    int extent = 0;  // from the leftmost to the rightmost of them, in logical pixels
};

bool Differs(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))}) >
           kInkTolerance;
}

// The ink of a text in the picture of its place. The background is taken row by row (the
// commonest colour of each), as the styles shade a button's face from top to bottom.
Ink InkOf(const QImage& place)
{
    const QImage image = place.convertToFormat(QImage::Format_RGB32);
    Ink ink;
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QHash<QRgb, int> counts;
        for (int x = 0; x < image.width(); ++x)
            ++counts[row[x] & RGB_MASK];
        QRgb background = 0;
        int most = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > most) {
                most = it.value();
                background = it.key();
            }
        for (int x = 0; x < image.width(); ++x)
            if (Differs(row[x], background)) {
                ++ink.pixels;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    }
    if (right >= 0)
        ink.extent = qRound((right - left + 1) / image.devicePixelRatio());
    return ink;
}

// The glyphs of a text that leave ink: all but spaces.
int GlyphCount(const QString& text)
{
    int count = 0;
    for (const QChar c : text)
        if (!c.isSpace())
            ++count;
    return count;
}

int WidestLine(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// Where the text is drawn inside its place. A push button centres its text (and its picture,
// four pixels apart) on a face whose rounded corners reach into the place's own corners.
QRect InkPlace(QWidget* widget, const QRect& place)
{
    auto* button = qobject_cast<QPushButton*>(widget);
    if (!button)
        return place;
    if (button->text().isEmpty())
        return {};
    const int iconPart = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    const QRect text = button->style()->itemTextRect(button->fontMetrics(), place, Qt::AlignCenter | Qt::TextShowMnemonic,
                                                     button->isEnabled(), button->text());
    return text.adjusted(-1 - iconPart, -1, 1 + iconPart, 1).intersected(place);
}

// The part of `picture` (a grab of `window`) where `widget` draws its text, as far as the
// widget is not covered: in the picture's own pixels.
QImage PictureOfPlace(const QImage& picture, QWidget* window, QWidget* widget, const QRect& place)
{
    const QRect shown = place.intersected(widget->visibleRegion().boundingRect());
    if (shown.isEmpty())
        return {};
    const qreal ratio = picture.devicePixelRatio();
    const QRectF logical(QPointF(widget->mapTo(window, shown.topLeft())), QSizeF(shown.size()));
    const QRect device =
        QRectF(logical.topLeft() * ratio, logical.size() * ratio).toAlignedRect().intersected(picture.rect());
    QImage part = picture.copy(device);
    part.setDevicePixelRatio(ratio);
    return part;
}

QString FileNamePart(QString tag)
{
    static const QRegularExpression unsafe(QStringLiteral("[^\\w.-]+"));
    return tag.replace(unsafe, QStringLiteral("_"));
}

// The font a text is drawn with, as the system resolved it, and the heights that place the
// text: the font's, the text's own bounding box's and its laid-out line's (an edit puts its
// line by the first two and draws it only where the third falls inside its contents).
QString FontFacts(const QFont& font, const QString& text)
{
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return QStringLiteral("%1 %2 px, ascent %3, height %4, text's box %5, line %6 + %7")
        .arg(QFontInfo(font).family())
        .arg(QFontInfo(font).pixelSize())
        .arg(metrics.ascent())
        .arg(metrics.height())
        .arg(metrics.boundingRect(text).height())
        .arg(line.ascent())
        .arg(line.descent());
}

class Rows {
public:
    // Every visible text of the window as it is drawn now.
    void AddWindow(QWidget* window, const QString& state)
    {
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            qFatal("%s did not show", qPrintable(window->objectName()));
        // No cursor and no focus frame: their pixels are not the text's.
        if (QWidget* focus = window->focusWidget())
            focus->clearFocus();
        QApplication::processEvents();
        const QImage picture = window->grab().toImage();
        const QString prefix = window->objectName() + QLatin1Char('/') + state + QLatin1Char('/');
        for (const ShownText& shown : VisibleTexts(window)) {
            QWidget* drawnIn = shown.widget;
            const QRect textPlace = TextPlace(shown.widget, &drawnIn);
            const QRect place = InkPlace(drawnIn, textPlace);
            const QString text = Shown(shown.text);
            const int width = WidestLine(drawnIn->fontMetrics(), text);
            Add(prefix + shown.name + QStringLiteral(" \"%1\"").arg(shown.text), text,
                PictureOfPlace(picture, window, drawnIn, place), std::min(width, place.width()),
                FontFacts(drawnIn->font(), text));
        }
        window->hide();
    }

private:
    void Add(const QString& tag, const QString& text, const QImage& place, int width, const QString& font)
    {
        QString unique = tag;
        for (int n = 2; tags_.contains(unique); ++n)
            unique = QStringLiteral("%1 #%2").arg(tag).arg(n);
        tags_.insert(unique);
        QTest::newRow(qPrintable(unique)) << text << place << width << font;
    }

    QSet<QString> tags_;
};

// A small window of one text widget, in the program's window font, for the checks of the
// measure itself.
std::unique_ptr<QWidget> OneTextWindow(const QString& kind, const QString& text)
{
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("OneTextWindow"));
    window->setFont(WindowFont());
    window->resize(200, 60);
    QWidget* widget = nullptr;
    if (kind == QLatin1String("label"))
        widget = new QLabel(text, window.get());
    else if (kind == QLatin1String("edit"))
        widget = new QLineEdit(text, window.get());
    else if (kind == QLatin1String("button"))
        widget = new QPushButton(text, window.get());
    else if (kind == QLatin1String("check box"))
        widget = new QCheckBox(text, window.get());
    else if (kind == QLatin1String("radio button"))
        widget = new QRadioButton(text, window.get());
    else
        widget = new QGroupBox(text, window.get());
    widget->setObjectName(QStringLiteral("Text"));
    widget->setGeometry(10, 10, 180, 40);
    return window;
}

} // namespace

class TextDrawnTest : public QObject {
    Q_OBJECT

private:
    RecordingMessages messages_;

private slots:
    void initTestCase()
    {
        SetMessages(&messages_);
        SetCurrentNumberFormat(NumberFormat{".", ","});
        CreateWindows();
    }
    void cleanupTestCase()
    {
        if (HelpViewer* viewer = CurrentHelpViewer())
            viewer->close();
        DestroyWindows();
        SetMessages(nullptr);
    }

    // The measure sees a text drawn in the window's colours, and sees none where the text is
    // drawn in its background's colour or is empty.
    void measureSeesText_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("drawn");
        for (const char* kind : {"label", "edit", "button", "check box", "radio button", "group box"}) {
            QTest::addRow("%s, text", kind) << kind << "Схема" << false << true;
            QTest::addRow("%s, one narrow glyph", kind) << kind << "1" << false << true;
            QTest::addRow("%s, text in the background's colour", kind) << kind << "Схема" << true << false;
            QTest::addRow("%s, no text", kind) << kind << "" << false << false;
        }
    }
    void measureSeesText()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(bool, hidden);
        QFETCH(bool, drawn);
        const auto window = OneTextWindow(kind, text);
        auto* widget = window->findChild<QWidget*>(QStringLiteral("Text"));
        if (hidden) {
            QPalette palette = widget->palette();
            for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                palette.setColor(role, palette.color(kind == QLatin1String("edit") ? QPalette::Base
                                                     : kind == QLatin1String("button") ? QPalette::Button
                                                                                       : QPalette::Window));
            widget->setPalette(palette);
        }
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        if (QWidget* focus = window->focusWidget())
            focus->clearFocus();
        QWidget* drawnIn = widget;
        const QRect textPlace = TextPlace(widget, &drawnIn);
        const QRect place = InkPlace(drawnIn, textPlace);
        const Ink ink = InkOf(PictureOfPlace(window->grab().toImage(), window.get(), drawnIn, place));
        const int width = WidestLine(widget->fontMetrics(), text);
        const bool seen = ink.pixels >= std::max(1, GlyphCount(text)) && 2 * ink.extent >= width;
        QVERIFY2(seen == drawn,
                 qPrintable(QStringLiteral("%1 ink pixels over %2 px").arg(ink.pixels).arg(ink.extent)));
    }

    void textsDrawn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QImage>("place");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("font");
        Rows rows;

        for (QWidget* window : std::initializer_list<QWidget*>{mainWindow(), deviceDialog(), pointNameDialog(),
                                                               deleteAllDialog(), aboutDialog()})
            rows.AddWindow(window, QStringLiteral("first"));
        Child<QRadioButton>(deviceDialog(), QStringLiteral("PPRadioButton"))->click();
        rows.AddWindow(deviceDialog(), QStringLiteral("fuse"));
        Child<QLineEdit>(pointNameDialog(), QStringLiteral("NumberEdit"))->setText(QStringLiteral("К-1"));
        rows.AddWindow(pointNameDialog(), QStringLiteral("name typed"));

        // "Расчет" over a cable of 150 m: the results, the report and the reach window.
        TypeInto(Child(mainWindow(), QStringLiteral("FfLine1ComboBox")), QStringLiteral("120"));
        TypeInto(Child(mainWindow(), QStringLiteral("FnLine1ComboBox")), QStringLiteral("70"));
        TypeInto(Child(mainWindow(), QStringLiteral("LengthLine1Edit")), QStringLiteral("150"));
        messages_.entries.clear();
        Click(mainWindow(), QStringLiteral("StartButton"));
        if (!messages_.entries.empty())
            qFatal("the calculation failed");
        rows.AddWindow(mainWindow(), QStringLiteral("calculated"));
        auto* pages = Child<QTabWidget>(resultsWindow(), QStringLiteral("PageControl1"));
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            rows.AddWindow(resultsWindow(), QStringLiteral("page %1").arg(page + 1));
        }
        for (const char* name : {"К-1", "ТП-5а"})
            reportWindow()->addPoint(name, Calc());
        rows.AddWindow(reportWindow(), QStringLiteral("two points"));
        mainWindow()->findChild<QAction*>(QStringLiteral("AnalysisMenu"))->trigger();
        auto* reach = mainWindow()->findChild<ReachWindow*>(QStringLiteral("ReachForm"));
        if (!reach)
            qFatal("the reach window did not open");
        rows.AddWindow(reach, QStringLiteral("calculated"));

        // Qt's own save dialog, as the report window makes it, with a name typed into it.
        std::unique_ptr<QFileDialog> save(MakeReportFileDialog(reportWindow(), FileDialogRole::Save, "SaveDialog"));
        save->setOption(QFileDialog::DontUseNativeDialog, true);
        save->setDirectory(QDir::tempPath());
        save->show();
        TypeInto(Child(save.get(), QStringLiteral("fileNameEdit")), QStringLiteral("Отчет 1"));
        rows.AddWindow(save.get(), QStringLiteral("name typed"));
        // A name with Latin letters: they come from the dialog's font itself, where the
        // Cyrillic ones may come from a stand-in of the system's.
        save->show();
        TypeInto(Child(save.get(), QStringLiteral("fileNameEdit")), QStringLiteral("Отчет ТП-1.okz"));
        rows.AddWindow(save.get(), QStringLiteral("name and extension typed"));

        // Qt's print preview of the calculation note, as "Печать..." shows it: its zoom and page
        // number fields in the system's dialog font.
        QPrinter printer(QPrinter::HighResolution);
        printer.setFullPage(true);
        QPrintPreviewDialog preview(&printer, reportWindow());
        preview.setObjectName(QStringLiteral("PrintPreviewDialog"));
        const std::vector<Picture> notePages =
            LayoutNote(reportWindow()->table(), MakeNoteInfo("Отчет 1.okz"), CurrentNumberFormat());
        connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                [&notePages](QPrinter* device) { PrintNotePages(*device, notePages); });
        preview.resize(900, 720);
        rows.AddWindow(&preview, QStringLiteral("note of two points"));

        RequestHelp(QStringLiteral("help 2.0.hlp"), 34);
        if (!CurrentHelpViewer())
            qFatal("the help viewer did not open");
        rows.AddWindow(CurrentHelpViewer(), QStringLiteral("device topic"));
    }

    void textsDrawn()
    {
        QFETCH(QString, text);
        QFETCH(QImage, place);
        QFETCH(int, width);
        QFETCH(QString, font);
        QVERIFY2(!place.isNull(), "the text has no visible place");
        const Ink ink = InkOf(place);
        const bool drawn = ink.pixels >= GlyphCount(text) && 2 * ink.extent >= width;
        if (!drawn) {
            // The place as it was drawn, to look at.
            const QString folder = QDir::temp().filePath(QStringLiteral("zomir-text-drawn"));
            QDir().mkpath(folder);
            const QString file =
                QDir(folder).filePath(FileNamePart(QString::fromUtf8(QTest::currentDataTag())) + QStringLiteral(".png"));
            place.save(file);
            QFAIL(qPrintable(QStringLiteral("\"%1\" in %2: %3 ink pixels over %4 of %5 px (%6)")
                                 .arg(text, font)
                                 .arg(ink.pixels)
                                 .arg(ink.extent)
                                 .arg(width)
                                 .arg(QDir::toNativeSeparators(file))));
        }
    }
};

QTEST_MAIN(TextDrawnTest)
#include "TextDrawnTest.moc"
