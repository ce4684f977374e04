// SPDX-License-Identifier: MIT
// The file, picture and print dialogs that the windows open, made by one set that the main
// window owns and hands to each window it makes, as it hands them the record. The program
// runs with the platform's set; a test builds the program with dialogs of its own.
#pragma once
#include <memory>

#include "platform/FileDialogs.h"
#include "platform/PictureDialogs.h"
#include "platform/PrintDialogs.h"

class QWidget;

namespace zomir {

class DialogSet {
public:
    virtual ~DialogSet() = default;
    // Each dialog belongs to the window that asked for it, `parent`, which opens it in front
    // of itself and keeps it for as long as the window lives (a dialog reopens where it was
    // left).
    // The report file's save ("SaveDialog") or open ("OpenDialog") dialog.
    virtual std::unique_ptr<FileDialog> reportFileDialog(QWidget* parent, FileDialogRole role) = 0;
    // The save dialog of a picture (PNG, SVG) or of the calculation note (PDF).
    virtual std::unique_ptr<FileDialog> pictureDialog(QWidget* parent, PictureKind kind) = 0;
    // The print preview of the calculation note.
    virtual std::unique_ptr<PrintDialog> printDialog(QWidget* parent) = 0;
};

// The platform's dialogs, each made when first shown.
class PlatformDialogSet : public DialogSet {
public:
    std::unique_ptr<FileDialog> reportFileDialog(QWidget* parent, FileDialogRole role) override;
    std::unique_ptr<FileDialog> pictureDialog(QWidget* parent, PictureKind kind) override;
    std::unique_ptr<PrintDialog> printDialog(QWidget* parent) override;
};

} // namespace zomir
