// SPDX-License-Identifier: MIT
// The platform's save and open dialogs for report files, behind the small interface that the
// save and load operations take (the windows get them from their DialogSet).
#pragma once
#include <string>

#include "report/ReportFile.h"

class QFileDialog;
class QWidget;

namespace zomir {

enum class FileDialogRole { Save, Open };

// A standard file dialog for report files: the filters "Документ Зомир" (*.okz), the first and
// chosen at start, and "Проект Зомир" (*.zomir); the default suffix follows the chosen filter.
// The save dialog does not ask before overwriting (the caller does); the open dialog also
// returns names of files that do not exist (the caller reports them).
QFileDialog* MakeReportFileDialog(QWidget* parent, FileDialogRole role, const char* objectName);
// The file kind that a dialog's chosen filter stands for.
ReportFileFormat ChosenReportFormat(const QFileDialog* dialog);

// Runs a file dialog modally: true and the chosen name in the file system's encoding when the
// user accepted a name.
bool RunFileDialog(QFileDialog* dialog, std::string& fileName);

// Shows a QFileDialog modally; the chosen name in the file system's encoding. The dialog is
// built on first use (building it costs more than the whole report window) and then kept, so
// that it reopens in the folder last used.
class PlatformFileDialog : public FileDialog {
public:
    PlatformFileDialog(QWidget* parent, FileDialogRole role, const char* objectName)
        : parent_(parent), role_(role), objectName_(objectName) {}
    bool Execute(std::string& fileName) override;
    ReportFileFormat ChosenFormat() const override;
    QFileDialog* dialog();

private:
    QWidget* parent_;
    FileDialogRole role_;
    const char* objectName_;
    QFileDialog* dialog_ = nullptr;
};

} // namespace zomir
