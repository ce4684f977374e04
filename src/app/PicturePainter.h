// SPDX-License-Identifier: MIT
// Draws a core Picture with QPainter, and measures texts in its font for the core's layouts.
#pragma once
#include <QFont>

#include "plot/Picture.h"
#include "plot/ReachPicture.h"

class QPainter;

namespace zomir {

// The font of a picture's texts, at its size in logical pixels.
QFont PictureFont(const char* family, double pixelSize, bool bold = false);

// Widths, ascent and descent of texts in `font` (and in its bold form).
TextMetrics MeasureIn(const QFont& font);

// Every primitive in order, antialiased, in the painter's logical coordinates. A text of a
// Size of its own is the picture's font scaled by the ratio of the sizes, as wide as the
// layout measured it. `hinting` as the texts were measured (paper and PDF: no hinting).
void PaintPicture(QPainter& painter, const Picture& picture,
                  QFont::HintingPreference hinting = QFont::PreferDefaultHinting);

} // namespace zomir
