// SPDX-License-Identifier: MIT
// The row of buttons under a picture that a window shows (the reach plot, the network's
// diagram): copy it, save it as PNG or SVG, and close the window.
#pragma once

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace zomir {

struct PictureButtons {
    QPushButton* Copy = nullptr;
    QPushButton* SavePng = nullptr;
    QPushButton* SaveSvg = nullptr;
    QPushButton* Close = nullptr;
    QHBoxLayout* Row = nullptr;  // the saving buttons at the left, "Закрыть" at the right
};

// The buttons as children of `window`, named CopyButton, SavePngButton, SaveSvgButton and
// CloseButton; none is a default button, so that Enter in the window presses none of them.
PictureButtons MakePictureButtons(QWidget* window);

} // namespace zomir
