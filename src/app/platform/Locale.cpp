// SPDX-License-Identifier: MIT
#include "platform/Locale.h"
#include "platform/LocaleWatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QString>
#include <clocale>

#include "common/CodePage.h"
#include "export/ExcelServer.h"

namespace zomir {

namespace {
NumberFormat current;
bool read = false;

std::string FirstChar(const QString& text)
{
    if (text.isEmpty())
        return {};
    const qsizetype len = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return text.left(len).toStdString();
}

// Qt delivers LocaleChange to every widget (and to the application object when the system
// settings change), so one change arrives many times; reading the settings is cheap.
class LocaleChangeFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LocaleChange)
            RefreshRegionalSettings();
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

NumberFormat ReadRegionalSettings()
{
    NumberFormat format;
    const QLocale locale = QLocale::system();
    const std::string decimal = FirstChar(locale.decimalPoint());
    if (!decimal.empty() && IsCp1251Text(decimal))
        format.DecimalSeparator = decimal;
    std::string group = FirstChar(locale.groupSeparator());
    if (!group.empty() && !IsCp1251Text(group))
        group = "\xC2\xA0";  // U+00A0, which the code page stores as 0xA0
    format.ThousandSeparator = group;
    return format;
}

const NumberFormat& CurrentNumberFormat()
{
    if (!read)
        RefreshRegionalSettings();
    return current;
}

// The program's workbook server reads number texts with the separators they were written with.
void RefreshRegionalSettings()
{
    current = ReadRegionalSettings();
    read = true;
    SetWorkbookSeparators(current);
}

void SetCurrentNumberFormat(const NumberFormat& format)
{
    current = format;
    read = true;
    SetWorkbookSeparators(current);
}

void UseClassicNumbersInLibraries() { std::setlocale(LC_NUMERIC, "C"); }

void InstallRegionalSettingsHook()
{
    RefreshRegionalSettings();
    WatchRegionalSettings();
    static LocaleChangeFilter* filter = nullptr;
    if (!filter && QCoreApplication::instance()) {
        filter = new LocaleChangeFilter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
}

} // namespace zomir
