// SPDX-License-Identifier: MIT
// A picture's texts, drawn from glyph runs shaped once, stand exactly where QPainter::drawText
// puts them: each anchor, bold, a size of its own, turned, with glyphs from a fallback font,
// and the same text again from the painter's shapes. A run placed at the line's top instead of
// its baseline, an anchor measured in the wrong font or a lost fallback glyph shows as ink in
// another place. A cell both filled and outlined looks as its fill under its outline.
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QtTest>
#include <cstdlib>

#include "NoteOutput.h"
#include "PicturePainter.h"

using namespace zomir;

Q_DECLARE_METATYPE(TextAnchor)

namespace {

constexpr int kSide = 240;

QImage Blank()
{
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

Picture OneText(const TextPrimitive& text)
{
    Picture picture;
    picture.Width = kSide;
    picture.Height = kSide;
    picture.FontFamily = kNoteFont;
    picture.FontSize = kNoteFontSize * 2;
    picture.Items = {text, text};  // the second from the shapes the first left
    return picture;
}

// What drawText draws for the text, placed by its advance in the picture's font.
QImage DrawnByDrawText(const Picture& picture, const TextPrimitive& text)
{
    QImage image = Blank();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QFont font = PictureFont(picture.FontFamily.c_str(), picture.FontSize, text.Bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    const QString string = QString::fromStdString(text.Text);
    const qreal width = QFontMetricsF(font).horizontalAdvance(string);
    const qreal start = text.Anchor == TextAnchor::Middle ? -width / 2 : text.Anchor == TextAnchor::End ? -width : 0;
    painter.setFont(font);
    painter.setPen(QColor(text.Colour.Red, text.Colour.Green, text.Colour.Blue));
    for (int twice = 0; twice < 2; ++twice) {
        painter.save();
        painter.translate(text.At.X, text.At.Y);
        painter.rotate(text.Angle);
        if (text.Size > 0)
            painter.scale(text.Size / picture.FontSize, text.Size / picture.FontSize);
        painter.drawText(QPointF(start, 0), string);
        painter.restore();
    }
    return image;
}

// `runs`: whether the painter drew glyph runs (an image takes them).
QImage DrawnByPicturePainter(const Picture& picture, bool& runs)
{
    QImage image = Blank();
    QPainter painter(&image);
    PicturePainter draw(painter, QFont::PreferNoHinting);
    runs = draw.DrawsGlyphRuns();
    draw.Paint(picture);
    return image;
}

int Ink(const QImage& image)
{
    int pixels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                ++pixels;
    return pixels;
}

} // namespace

class PicturePainterTest : public QObject {
    Q_OBJECT

private slots:
    void textsStandWhereDrawTextPutsThem_data();
    void textsStandWhereDrawTextPutsThem();
    void filledOutlinedRectIsFillUnderItsOutline();
};

void PicturePainterTest::textsStandWhereDrawTextPutsThem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextAnchor>("anchor");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("angle");
    const TextAnchor start = TextAnchor::Start, middle = TextAnchor::Middle, end = TextAnchor::End;
    QTest::newRow("start") << QStringLiteral("Iокз=361 А") << start << false << 0.0 << 0.0;
    QTest::newRow("middle, bold") << QStringLiteral("Расчет по точкам") << middle << true << 0.0 << 0.0;
    QTest::newRow("end, kerned pairs") << QStringLiteral("AVATAR Ty") << end << false << 0.0 << 0.0;
    QTest::newRow("a size of its own") << QStringLiteral("Лист 3 из 1043") << end << false << 14.0 << 0.0;
    QTest::newRow("turned") << QStringLiteral("Iокз, А") << middle << false << 0.0 << -90.0;
    QTest::newRow("fallback glyphs") << QStringLiteral("|Zф-н| = √(Rф-н² + Xф-н²) ≈ 0,64 Ом") << start << false << 0.0
                                     << 0.0;
}

void PicturePainterTest::textsStandWhereDrawTextPutsThem()
{
    QFETCH(QString, text);
    QFETCH(TextAnchor, anchor);
    QFETCH(bool, bold);
    QFETCH(double, size);
    QFETCH(double, angle);
    TextPrimitive primitive;
    primitive.At = {angle == 0 ? (anchor == TextAnchor::Start ? 4.0 : anchor == TextAnchor::Middle ? 120.0 : 236.0) : 120.0,
                    120};
    primitive.Text = text.toStdString();
    primitive.Anchor = anchor;
    primitive.Bold = bold;
    primitive.Size = size;
    primitive.Angle = angle;
    const Picture picture = OneText(primitive);
    const QImage expected = DrawnByDrawText(picture, primitive);
    bool runs = false;
    const QImage drawn = DrawnByPicturePainter(picture, runs);
    QVERIFY(runs);
    QVERIFY(Ink(expected) > 20 * text.size() / 4);  // the reference itself draws the text
    int off = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (std::abs(qGray(expected.pixel(x, y)) - qGray(drawn.pixel(x, y))) > 48)
                ++off;
    QVERIFY2(off == 0, qPrintable(QStringLiteral("%1 pixels differ").arg(off)));
}

// A table's head cell: its fill, with the outline stroked over the fill's edge, as a fill and
// then an outline would draw it.
void PicturePainterTest::filledOutlinedRectIsFillUnderItsOutline()
{
    const RectPrimitive cell{{20.3, 30.6, 150.2, 90.45}, true, {238, 238, 238}, true, {{96, 96, 96}, 3.5}};
    Picture picture;
    picture.Width = kSide;
    picture.Height = kSide;
    picture.FontFamily = kNoteFont;
    picture.FontSize = kNoteFontSize;
    picture.Items = {cell};
    QImage expected = Blank();
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing, true);
        const QRectF r(cell.Rect.X, cell.Rect.Y, cell.Rect.Width, cell.Rect.Height);
        painter.fillRect(r, QColor(238, 238, 238));
        painter.setPen(QPen(QColor(96, 96, 96), 3.5));
        painter.drawRect(r);
    }
    bool runs = false;
    const QImage drawn = DrawnByPicturePainter(picture, runs);
    QCOMPARE(expected.pixel(90, 70), qRgb(238, 238, 238));  // the reference fills the cell
    QCOMPARE(expected.pixel(20, 70), qRgb(96, 96, 96));     // and strokes its edge
    int off = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (std::abs(qGray(expected.pixel(x, y)) - qGray(drawn.pixel(x, y))) > 8)
                ++off;
    QVERIFY2(off == 0, qPrintable(QStringLiteral("%1 pixels differ").arg(off)));
}

QTEST_MAIN(PicturePainterTest)
#include "PicturePainterTest.moc"
