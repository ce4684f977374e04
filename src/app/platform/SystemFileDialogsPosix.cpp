// SPDX-License-Identifier: MIT
#include "platform/SystemFileDialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QTranslator>

namespace zomir {

namespace {

// The contexts of Qt's own file dialog and of the views and models inside it.
bool IsFileDialogContext(const char* context)
{
    static const char* const contexts[] = {
        "QFileDialog", "QFileDialogPrivate", "QFileSystemModel", "QFileInfoGatherer", "QSidebar",
    };
    for (const char* known : contexts)
        if (qstrcmp(context, known) == 0)
            return true;
    return false;
}

// Qt's Russian texts, answering for the file dialog's contexts only.
class FileDialogTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        if (!IsFileDialogContext(context))
            return {};
        return QTranslator::translate(context, sourceText, disambiguation, n);
    }

    // A text of another context, for the one standard button the file dialog shows.
    QString anyContext(const char* context, const char* sourceText) const
    {
        return QTranslator::translate(context, sourceText);
    }
};

FileDialogTranslator* translator = nullptr;

} // namespace

void InstallFileDialogTexts()
{
    if (translator)
        return;
    auto* loaded = new FileDialogTranslator(QCoreApplication::instance());
    // Debian's qt6-translations-l10n; without it the dialog stays in English.
    if (!loaded->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete loaded;
        return;
    }
    QCoreApplication::installTranslator(loaded);
    translator = loaded;
}

void PrepareFileDialog(QFileDialog* dialog)
{
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    if (translator) {
        // "Cancel" is a standard button, whose text the file dialog does not translate itself.
        const QString cancel = translator->anyContext("QPlatformTheme", "Cancel");
        if (!cancel.isEmpty())
            dialog->setLabelText(QFileDialog::Reject, cancel);
    }
}

} // namespace zomir
