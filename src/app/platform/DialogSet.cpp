// SPDX-License-Identifier: MIT
#include "platform/DialogSet.h"

namespace zomir {

// Every call makes a new platform dialog and hands it over as its abstract type; nothing is cached
// here, so the caller's pointer decides how long it lives.
std::unique_ptr<FileDialog> PlatformDialogSet::reportFileDialog(QWidget* parent, FileDialogRole role)
{
    // Any role other than Save gets the name "OpenDialog".
    return std::make_unique<PlatformFileDialog>(parent, role,
                                                role == FileDialogRole::Save ? "SaveDialog" : "OpenDialog");
}

std::unique_ptr<FileDialog> PlatformDialogSet::pictureDialog(QWidget* parent, PictureKind kind)
{
    return std::make_unique<PlatformPictureDialog>(parent, kind);
}

std::unique_ptr<PrintDialog> PlatformDialogSet::printDialog(QWidget* parent)
{
    return std::make_unique<PlatformPrintDialog>(parent);
}

} // namespace zomir
