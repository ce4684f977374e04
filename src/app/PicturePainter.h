// SPDX-License-Identifier: MIT
// Draws a core Picture with QPainter, and measures texts in its font for the core's layouts.
#pragma once
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <string>
#include <unordered_map>

#include "plot/Picture.h"
#include "plot/ReachPicture.h"

class QPainter;

namespace zomir {

// The font of a picture's texts, at its size in logical pixels.
QFont PictureFont(const char* family, double pixelSize, bool bold = false);

// Turns off what moves glyphs from their advances (kerning, shaping): texts drawn in the font
// then end where the sum of their glyphs' advances says, as a document measured by those
// advances (the calculation note, core/plot/FontChain.h) needs on paper.
void PlaceByAdvances(QFont& font);

// Widths, ascent and descent of texts in `font` (and in its bold form). Each distinct text is
// measured once: a layout asks for the same few thousand texts over and over.
TextMetrics MeasureIn(const QFont& font);

// Draws pictures onto one painter, shaping each distinct text once for all of them: a document
// of many pages repeats the same texts on every page. A text is drawn from the glyph runs of
// its shaping, exactly as QPainter::drawText would place them, where the device takes glyph
// runs as texts.
class PicturePainter {
public:
    // `hinting` as the texts were measured (paper and PDF: no hinting); `byAdvances`: the
    // texts were measured by their glyphs' advances (PlaceByAdvances).
    explicit PicturePainter(QPainter& painter, QFont::HintingPreference hinting = QFont::PreferDefaultHinting,
                            bool byAdvances = false);

    // Every primitive in order, antialiased, in the painter's logical coordinates. A text of a
    // Size of its own is the picture's font scaled by the ratio of the sizes, as wide as the
    // layout measured it.
    void Paint(const Picture& picture);

    // A text shaped in the picture's font: its glyph runs from the start of its baseline, and
    // its advance.
    struct Shaped {
        QList<QGlyphRun> Runs;
        qreal Width = 0;
    };
    const Shaped& Shape(const std::string& text, bool bold);

    // Whether the painter's device takes texts as glyph runs (the screen, images, PDF); the
    // others get them through QPainter::drawText in these fonts.
    bool DrawsGlyphRuns() const { return glyphRuns_; }
    const QFont& Font() const { return font_; }
    const QFont& BoldFont() const { return bold_; }

private:
    void UseFonts(const Picture& picture);

    QPainter& painter_;
    QFont::HintingPreference hinting_;
    bool byAdvances_ = false;
    bool glyphRuns_ = false;
    QFont font_;
    QFont bold_;
    QString fontsOf_;  // the family and size the fonts and shapes are for
    std::unordered_map<std::string, Shaped> plainShapes_;
    std::unordered_map<std::string, Shaped> boldShapes_;
};

// One picture, as PicturePainter draws it.
void PaintPicture(QPainter& painter, const Picture& picture,
                  QFont::HintingPreference hinting = QFont::PreferDefaultHinting, bool byAdvances = false);

// One picture on white, `pixelRatio` device pixels to the picture's logical pixel.
QImage PictureImage(const Picture& picture, qreal pixelRatio);

} // namespace zomir
