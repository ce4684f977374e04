// SPDX-License-Identifier: MIT
#include "platform/PrintDialogs.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

namespace zomir {

PlatformPrintDialog::~PlatformPrintDialog()
{
    // The preview goes before the printer it shows.
    delete dialog_;
    delete printer_;
}

void PlatformPrintDialog::Execute(const PrintDocument& document)
{
    if (!dialog_) {
        printer_ = new QPrinter(QPrinter::HighResolution);
        printer_->setFullPage(true);
        printer_->setDocName(QStringLiteral("Зомир"));
        dialog_ = new QPrintPreviewDialog(printer_, parent_);
        dialog_->setObjectName(QStringLiteral("PrintPreviewDialog"));
    }
    // The document of this request alone, for as long as the preview shows it.
    const QMetaObject::Connection drawing =
        QObject::connect(dialog_, &QPrintPreviewDialog::paintRequested, dialog_, [&document](QPrinter* printer) {
            printer->setFullPage(true);
            document(*printer);
        });
    dialog_->exec();
    QObject::disconnect(drawing);
}

} // namespace zomir
