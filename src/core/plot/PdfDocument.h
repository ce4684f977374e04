// SPDX-License-Identifier: MIT
// Pictures as the pages of a PDF file, one page for each, a point of the picture to a point of
// the page (a landscape picture is a landscape page). Every primitive is drawn as QPainter
// draws it onto paper (square caps on solid lines, flat ones on dashes, bevelled corners,
// round ones on polylines); texts are set in the fonts given, each embedded as the subset of
// the glyphs the pages draw with a map back to the characters, so that the file reads back as
// the texts it shows. Page streams and fonts are deflated.
#pragma once
#include <string>
#include <vector>

#include "plot/FontChain.h"
#include "plot/Picture.h"

namespace zomir {

// What the document says about itself.
struct PdfInfo {
    std::string Title;    // UTF-8
    std::string Creator;  // UTF-8: the program and its version
    std::string Created;  // when, as PDF dates are written ("D:20270102103000+03'00'"); empty: not said
};

// The file's bytes. No pictures: one blank A4 portrait page (a PDF file has one at least).
// A coordinate, a size or an angle that is not finite raises the floating-point fault it comes
// from (overflow for an infinity, invalid operation for a NaN): no such number reaches the file.
std::string WritePdf(const std::vector<Picture>& pages, const TextFonts& fonts, const PdfInfo& info);

} // namespace zomir
