// SPDX-License-Identifier: MIT
#include "platform/FileDialogs.h"
#include "platform/FileNames.h"
#include "platform/SystemFileDialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace zomir {

namespace {
FileDialog* replacements[2] = {nullptr, nullptr};

int Index(FileDialogRole role)
{
    return role == FileDialogRole::Save ? 0 : 1;
}
} // namespace

QFileDialog* MakeReportFileDialog(QWidget* parent, FileDialogRole role, const char* objectName)
{
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(QString::fromLatin1(objectName));
    dialog->setNameFilter(QStringLiteral("Документ Зомир (*.okz)"));
    dialog->setDefaultSuffix(QStringLiteral("okz"));
    dialog->setOption(QFileDialog::HideNameFilterDetails, true);
    PrepareFileDialog(dialog);
    if (role == FileDialogRole::Save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
    }
    dialog->setFileMode(QFileDialog::AnyFile);
    return dialog;
}

QFileDialog* PlatformFileDialog::dialog()
{
    if (!dialog_)
        dialog_ = MakeReportFileDialog(parent_, role_, objectName_);
    return dialog_;
}

bool RunFileDialog(QFileDialog* dialog, std::string& fileName)
{
    if (dialog->exec() != QDialog::Accepted)
        return false;
    const QStringList files = dialog->selectedFiles();
    if (files.isEmpty())
        return false;
    // The next showing opens where this one ended, the system's dialog as well as Qt's.
    dialog->setDirectory(QFileInfo(files.first()).absolutePath());
    fileName = CoreFileName(files.first());
    return true;
}

bool PlatformFileDialog::Execute(std::string& fileName)
{
    return RunFileDialog(dialog(), fileName);
}

FileDialog& ReportFileDialog(FileDialogRole role, FileDialog& platformDialog)
{
    if (FileDialog* replacement = replacements[Index(role)])
        return *replacement;
    return platformDialog;
}

void SetReportFileDialog(FileDialogRole role, FileDialog* replacement)
{
    replacements[Index(role)] = replacement;
}

} // namespace zomir
