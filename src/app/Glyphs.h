// SPDX-License-Identifier: MIT
// The pictures of the buttons that carry one (check mark, cross, arrows, the open door of a
// close button), drawn by the program once per run and shared by every button that shows them.
#pragma once
#include <QIcon>

namespace zomir {

enum class Glyph { CheckMark, Cross, ArrowUp, ArrowDown, Close };
QIcon GlyphIcon(Glyph glyph);

} // namespace zomir
