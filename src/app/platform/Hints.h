// SPDX-License-Identifier: MIT
// Hints: a window's status bar shows the hint of the control under the mouse pointer, or of
// its nearest container that has one, and an empty text over anything without one. Hints
// never pop up as tool tips.
#pragma once
#include <QString>

class QStatusBar;
class QWidget;

namespace zomir {

void SetHint(QWidget* widget, const QString& hint);
QString Hint(const QWidget* widget);

// The hint shown for a widget: its own, else that of its nearest parent within its window.
QString EffectiveHint(const QWidget* widget);

// Makes `bar` follow the pointer over every control of `window`.
void InstallHintTracking(QWidget* window, QStatusBar* bar);

} // namespace zomir
