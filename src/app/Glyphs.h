// SPDX-License-Identifier: MIT
// The pictures of the buttons that carry one (check mark, cross, arrows), drawn by the program.
#pragma once
#include <QIcon>

namespace zomir {

enum class Glyph { CheckMark, Cross, ArrowUp, ArrowDown };
QIcon GlyphIcon(Glyph glyph);

} // namespace zomir
