// SPDX-License-Identifier: MIT
// The save dialogs for pictures of plots (PNG and SVG) and for the calculation note (PDF),
// behind the same small interface as the report's file dialogs (the windows get them from
// their DialogSet).
#pragma once
#include <string>

#include "report/ReportFile.h"

class QFileDialog;
class QWidget;

namespace zomir {

enum class PictureKind { Png, Svg, Pdf };

// Shows a save dialog for one kind of picture, with its filter and default suffix. A name
// given to Execute is offered as the dialog's first choice.
class PlatformPictureDialog : public FileDialog {
public:
    PlatformPictureDialog(QWidget* parent, PictureKind kind) : parent_(parent), kind_(kind) {}
    bool Execute(std::string& fileName) override;

private:
    QWidget* parent_;
    PictureKind kind_;
    QFileDialog* dialog_ = nullptr;
};

} // namespace zomir
