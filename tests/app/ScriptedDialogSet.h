// SPDX-License-Identifier: MIT
// The dialogs of a program built for a test: each window's file and print dialogs answer as
// the dialog the test put in place for their kind, and as the platform's own while it has put
// none. The test changes them whenever it likes, also for windows made before.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "platform/DialogSet.h"

namespace zomir::test {

class ScriptedDialogSet : public DialogSet {
public:
    // nullptr puts the platform's dialog back.
    void setReportFileDialog(FileDialogRole role, FileDialog* dialog) { reportDialogs_[Index(role)] = dialog; }
    void setPictureDialog(PictureKind kind, FileDialog* dialog) { pictureDialogs_[Index(kind)] = dialog; }
    void setPrintDialog(PrintDialog* dialog) { printDialog_ = dialog; }

    std::unique_ptr<FileDialog> reportFileDialog(QWidget* parent, FileDialogRole role) override
    {
        return std::make_unique<FileStandIn>(reportDialogs_[Index(role)], platform_.reportFileDialog(parent, role));
    }
    std::unique_ptr<FileDialog> pictureDialog(QWidget* parent, PictureKind kind) override
    {
        return std::make_unique<FileStandIn>(pictureDialogs_[Index(kind)], platform_.pictureDialog(parent, kind));
    }
    std::unique_ptr<PrintDialog> printDialog(QWidget* parent) override
    {
        return std::make_unique<PrintStandIn>(printDialog_, platform_.printDialog(parent));
    }

private:
    static std::size_t Index(FileDialogRole role) { return role == FileDialogRole::Save ? 0 : 1; }
    static std::size_t Index(PictureKind kind) { return static_cast<std::size_t>(kind); }

    // A window's dialog: the one in the test's place when it is shown, else the platform's.
    class FileStandIn : public FileDialog {
    public:
        FileStandIn(FileDialog* const& scripted, std::unique_ptr<FileDialog> platform)
            : scripted_(scripted), platform_(std::move(platform))
        {
        }
        bool Execute(std::string& fileName) override { return current().Execute(fileName); }
        ReportFileFormat ChosenFormat() const override { return current().ChosenFormat(); }

    private:
        FileDialog& current() const { return scripted_ ? *scripted_ : *platform_; }
        FileDialog* const& scripted_;
        std::unique_ptr<FileDialog> platform_;
    };

    class PrintStandIn : public PrintDialog {
    public:
        PrintStandIn(PrintDialog* const& scripted, std::unique_ptr<PrintDialog> platform)
            : scripted_(scripted), platform_(std::move(platform))
        {
        }
        void Execute(const PrintDocument& document) override
        {
            (scripted_ ? *scripted_ : *platform_).Execute(document);
        }

    private:
        PrintDialog* const& scripted_;
        std::unique_ptr<PrintDialog> platform_;
    };

    PlatformDialogSet platform_;
    std::array<FileDialog*, 2> reportDialogs_{};
    std::array<FileDialog*, 3> pictureDialogs_{};
    PrintDialog* printDialog_ = nullptr;
};

} // namespace zomir::test
