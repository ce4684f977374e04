// SPDX-License-Identifier: MIT
// One measure for the note's layout, its PDF file and its printer: every text of a real note,
// plain and bold, is as wide in the core's fonts (which lay the note out and place its glyphs
// in the PDF file) as Qt measures it in the note's font and as the painter draws it onto
// paper, within a hundredth of a point; and every character finds a glyph in the chain.
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <set>

#include "NoteFixtures.h"
#include "NoteOutput.h"
#include "PicturePainter.h"

using namespace zomir;

class NoteFontsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        fonts_ = NoteTextFonts();
        if (fonts_->Regular.Empty())
            QSKIP("the note's font has no TrueType outlines here: Qt measures and draws the note alone");
        const NumberFormat format{".", ","};
        const std::vector<Picture> pages =
            LayoutNote(test::NoteTable(format), MakeNoteInfo("/home/инженер/отчет №3.okz"), format);
        for (const Picture& page : pages)
            for (const Primitive& item : page.Items)
                if (const auto* text = std::get_if<TextPrimitive>(&item))
                    texts_.emplace(text->Text, text->Bold);
        QVERIFY(texts_.size() > 100);
        QVERIFY(std::any_of(texts_.begin(), texts_.end(), [](const auto& text) { return text.second; }));
    }

    void widthsAgree()
    {
        const QFont regular = NoteFont();
        QFont bold = regular;
        bold.setBold(true);
        const QFontMetricsF plainMetrics(regular), boldMetrics(bold);
        // The printer's painter, as PrintNotePages sets it up.
        QImage sheet(8, 8, QImage::Format_RGB32);
        QPainter painter(&sheet);
        PicturePainter draw(painter, QFont::PreferNoHinting, true);
        Picture page;
        page.FontFamily = kNoteFont;
        page.FontSize = kNoteFontSize;
        draw.Paint(page);
        for (const auto& [text, isBold] : texts_) {
            const QString shown = QString::fromStdString(text) + (isBold ? QStringLiteral(" (bold)") : QString());
            const double core = fonts_->Of(isBold).Advance(text) * kNoteFontSize;
            const double qt = (isBold ? boldMetrics : plainMetrics).horizontalAdvance(QString::fromStdString(text));
            QVERIFY2(std::abs(core - qt) <= 0.01, qPrintable(QStringLiteral("%1: core %2, Qt %3").arg(shown).arg(core).arg(qt)));
            const double drawn = draw.Shape(text, isBold).Width;
            QVERIFY2(std::abs(core - drawn) <= 0.01,
                     qPrintable(QStringLiteral("%1: core %2, drawn %3").arg(shown).arg(core).arg(drawn)));
            for (const FontChain::Glyph& glyph : fonts_->Of(isBold).Glyphs(text))
                QVERIFY2(glyph.Id != 0, qPrintable(QStringLiteral("%1: no font has U+%2").arg(shown).arg(
                                            uint(glyph.CodePoint), 4, 16, QLatin1Char('0'))));
        }
    }

private:
    std::shared_ptr<const TextFonts> fonts_;
    std::set<std::pair<std::string, bool>> texts_;
};

QTEST_MAIN(NoteFontsTest)
#include "NoteFontsTest.moc"
