// SPDX-License-Identifier: MIT
#include "platform/QtDialogTexts.h"

#include <QAbstractPrintDialog>
#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTranslator>
#include <initializer_list>

namespace zomir {

namespace {

bool IsOneOf(const char* context, std::initializer_list<const char*> contexts)
{
    for (const char* known : contexts)
        if (qstrcmp(context, known) == 0)
            return true;
    return false;
}

// The contexts of Qt's print preview and print dialog, with the page setup and the printer's
// properties inside them.
bool IsPrintContext(const char* context)
{
    return IsOneOf(context, {"QPrintPreviewDialog", "QPrintDialog", "QPrintWidget", "QPageSetupWidget",
                             "QPrintPropertiesDialog", "QPrintPropertiesWidget", "QPrintSettingsOutput",
                             "QCupsJobWidget", "QCupsPrinterSupport", "QPageSize"});
}

// The contexts of Qt's own file dialog and of the views and models inside it.
bool IsFileDialogContext(const char* context)
{
    return IsOneOf(context, {"QFileDialog", "QFileDialogPrivate", "QFileSystemModel", "QFileInfoGatherer", "QSidebar"});
}

// Qt's Russian texts, answering for the dialogs' contexts only.
class DialogTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        if (!IsPrintContext(context) && !(QtDrawsFileDialogs() && IsFileDialogContext(context)))
            return {};
        return QTranslator::translate(context, sourceText, disambiguation, n);
    }

    // A text of another context, for the standard buttons the dialogs show.
    QString anyContext(const char* context, const char* sourceText) const
    {
        return QTranslator::translate(context, sourceText);
    }
};

DialogTranslator* translator = nullptr;

// The print dialogs' standard buttons ("Cancel", the properties' "OK") as they are shown: the
// dialogs are made inside Qt (the preview's print button makes the print dialog), so their
// captions are put right when they first show.
class PrintButtonCaptions : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            (qobject_cast<QAbstractPrintDialog*>(watched) || watched->inherits("QPrintPropertiesDialog")))
            for (QDialogButtonBox* box : watched->findChildren<QDialogButtonBox*>())
                for (QAbstractButton* button : box->buttons())
                    for (const char* english : {"OK", "Cancel", "Apply", "Close"})
                        if (button->text() == QLatin1String(english))
                            button->setText(QtStandardButtonText(english));
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void InstallQtDialogTexts()
{
    if (translator)
        return;
    auto* loaded = new DialogTranslator(QCoreApplication::instance());
    if (!loaded->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete loaded;
        return;
    }
    QCoreApplication::installTranslator(loaded);
    translator = loaded;
    QCoreApplication::instance()->installEventFilter(new PrintButtonCaptions(loaded));
}

QString QtStandardButtonText(const char* english)
{
    const QString translated = translator ? translator->anyContext("QPlatformTheme", english) : QString();
    return translated.isEmpty() ? QString::fromLatin1(english) : translated;
}

} // namespace zomir
