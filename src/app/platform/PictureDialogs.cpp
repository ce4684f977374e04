// SPDX-License-Identifier: MIT
#include "platform/PictureDialogs.h"

#include <QFileDialog>

#include "platform/FileDialogs.h"
#include "platform/SystemFileDialogs.h"

namespace zomir {

namespace {
FileDialog* replacements[2] = {nullptr, nullptr};

int Index(PictureKind kind)
{
    return kind == PictureKind::Png ? 0 : 1;
}
} // namespace

bool PlatformPictureDialog::Execute(std::string& fileName)
{
    if (!dialog_) {
        dialog_ = new QFileDialog(parent_);
        const bool png = kind_ == PictureKind::Png;
        dialog_->setObjectName(png ? QStringLiteral("SavePngDialog") : QStringLiteral("SaveSvgDialog"));
        dialog_->setNameFilter(png ? QStringLiteral("Рисунок PNG (*.png)") : QStringLiteral("Рисунок SVG (*.svg)"));
        dialog_->setDefaultSuffix(png ? QStringLiteral("png") : QStringLiteral("svg"));
        dialog_->setAcceptMode(QFileDialog::AcceptSave);
        PrepareFileDialog(dialog_);
    }
    return RunFileDialog(dialog_, fileName);
}

FileDialog& PictureFileDialog(PictureKind kind, FileDialog& platformDialog)
{
    if (FileDialog* replacement = replacements[Index(kind)])
        return *replacement;
    return platformDialog;
}

void SetPictureFileDialog(PictureKind kind, FileDialog* replacement)
{
    replacements[Index(kind)] = replacement;
}

} // namespace zomir
