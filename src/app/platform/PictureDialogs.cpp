// SPDX-License-Identifier: MIT
#include "platform/PictureDialogs.h"

#include <QFileDialog>

#include "platform/FileDialogs.h"
#include "platform/FileNames.h"
#include "platform/SystemFileDialogs.h"

namespace zomir {

namespace {
// Builds a save dialog on the first Execute from the texts for its kind, then keeps it, so later
// calls only offer a name and run it again. Since setup happens once, the folder that
// PrepareFileDialog may set is not forced again.
struct KindTexts {
    const char* objectName;
    const char* filter;
    const char* suffix;
};

KindTexts TextsOf(PictureKind kind)
{
    switch (kind) {
    case PictureKind::Png:
        return {"SavePngDialog", "Рисунок PNG (*.png)", "png"};
    case PictureKind::Svg:
        return {"SaveSvgDialog", "Рисунок SVG (*.svg)", "svg"};
    case PictureKind::Pdf:
        // Leaves the switch for the return below, which also gives any value outside the enum a
        // result.
        break;
    }
    return {"SavePdfDialog", "Документ PDF (*.pdf)", "pdf"};
}
} // namespace

bool PlatformPictureDialog::Execute(std::string& fileName)
{
    if (!dialog_) {
        const KindTexts texts = TextsOf(kind_);
        // The parent widget owns the dialog and deletes it.
        dialog_ = new QFileDialog(parent_);
        dialog_->setObjectName(QString::fromLatin1(texts.objectName));
        dialog_->setNameFilter(QString::fromUtf8(texts.filter));
        // Added to a name typed without an extension: "plan" becomes "plan.png" for Png.
        dialog_->setDefaultSuffix(QString::fromLatin1(texts.suffix));
        dialog_->setAcceptMode(QFileDialog::AcceptSave);
        // The caller asks before a file is replaced.
        dialog_->setOption(QFileDialog::DontConfirmOverwrite, kind_ == PictureKind::Pdf);
        PrepareFileDialog(dialog_);
    }
    // An empty name leaves the kept dialog's selection alone.
    if (!fileName.empty())
        dialog_->selectFile(QtFileName(fileName));
    return RunFileDialog(dialog_, fileName);
}

} // namespace zomir
