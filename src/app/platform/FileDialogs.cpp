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
const QString kOkzFilter = QStringLiteral("Документ Зомир (*.okz)");
const QString kProjectFilter = QStringLiteral("Проект Зомир (*.zomir)");

// The dialog names a filter whole or, with its details hidden, by its name alone.
bool IsProjectFilter(const QString& filter)
{
    return filter.startsWith(QStringLiteral("Проект Зомир"));
}
} // namespace

QFileDialog* MakeReportFileDialog(QWidget* parent, FileDialogRole role, const char* objectName)
{
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(QString::fromLatin1(objectName));
    dialog->setNameFilters({kOkzFilter, kProjectFilter});
    dialog->setDefaultSuffix(QStringLiteral("okz"));
    // A name typed without an extension gets that of the chosen type.
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog, [dialog](const QString& filter) {
        dialog->setDefaultSuffix(IsProjectFilter(filter) ? QStringLiteral("zomir") : QStringLiteral("okz"));
    });
    dialog->setOption(QFileDialog::HideNameFilterDetails, true);
    if (role == FileDialogRole::Save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
    }
    dialog->setFileMode(QFileDialog::AnyFile);
    // Last: choosing the accept mode makes the buttons anew.
    PrepareFileDialog(dialog);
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

ReportFileFormat ChosenReportFormat(const QFileDialog* dialog)
{
    return IsProjectFilter(dialog->selectedNameFilter()) ? ReportFileFormat::Project : ReportFileFormat::Okz;
}

ReportFileFormat PlatformFileDialog::ChosenFormat() const
{
    return dialog_ ? ChosenReportFormat(dialog_) : ReportFileFormat::Okz;
}

} // namespace zomir
