// SPDX-License-Identifier: MIT
// The platform's print dialog with a preview, behind a small interface (the windows get it
// from their DialogSet).
#pragma once
#include <functional>

class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace zomir {

// Draws a whole document onto the printer it is given.
using PrintDocument = std::function<void(QPrinter& printer)>;

class PrintDialog {
public:
    virtual ~PrintDialog() = default;
    // Shows the document as it will print; the user prints it from there or closes the preview.
    virtual void Execute(const PrintDocument& document) = 0;
};

// QPrintPreviewDialog ("PrintPreviewDialog") on a printer that draws from the paper's corner;
// its print button opens the platform's print dialog. Made on first use and kept, so that the
// printer chosen stays chosen.
class PlatformPrintDialog : public PrintDialog {
public:
    explicit PlatformPrintDialog(QWidget* parent) : parent_(parent) {}
    ~PlatformPrintDialog() override;
    void Execute(const PrintDocument& document) override;

private:
    QWidget* parent_;
    QPrinter* printer_ = nullptr;
    QPrintPreviewDialog* dialog_ = nullptr;
};

} // namespace zomir
