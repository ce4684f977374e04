// SPDX-License-Identifier: MIT
// The separators come from the user's Windows regional settings, and a change made while the
// program runs applies when Windows announces it (WM_SETTINGCHANGE "intl"). The user's
// settings are changed for the test and put back afterwards.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QWidget>
#include <QtTest>
#include <string>
#include <windows.h>

#include "platform/Locale.h"

namespace {

std::wstring UserLocaleInfo(LCTYPE type)
{
    wchar_t buffer[16] = {};
    const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, 16);
    return length > 0 ? std::wstring(buffer, length - 1) : std::wstring();
}

// Windows' broadcast, as the program's windows receive it.
void AnnounceRegionalSettingsChange()
{
    MSG message{};
    message.message = WM_SETTINGCHANGE;
    message.lParam = reinterpret_cast<LPARAM>(L"intl");
    qintptr result = 0;
    QAbstractEventDispatcher::instance()->filterNativeEvent("windows_generic_MSG", &message, &result);
}

class LocaleChangeCounter : public QWidget {
public:
    int changes = 0;

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LocaleChange)
            ++changes;
        QWidget::changeEvent(event);
    }
};

} // namespace

class RegionalSettingsWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void changeAppliesWhenAnnounced_data();
    void changeAppliesWhenAnnounced();

private:
    std::wstring decimal_;
    std::wstring thousands_;
};

void RegionalSettingsWindowsTest::initTestCase()
{
    decimal_ = UserLocaleInfo(LOCALE_SDECIMAL);
    thousands_ = UserLocaleInfo(LOCALE_STHOUSAND);
    QVERIFY(!decimal_.empty());
    zomir::InstallRegionalSettingsHook();
}

void RegionalSettingsWindowsTest::cleanupTestCase()
{
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, decimal_.c_str());
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, thousands_.c_str());
}

void RegionalSettingsWindowsTest::changeAppliesWhenAnnounced_data()
{
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("thousands");
    QTest::addColumn<QString>("expectedThousands");
    QTest::newRow("Russian: comma, no-break space") << "," << QString(QChar(0x00A0)) << QString(QChar(0x00A0));
    QTest::newRow("English: point, comma") << "." << "," << ",";
    QTest::newRow("plain space") << "," << " " << " ";
    // U+202F has no place in Windows-1251: it is written as the no-break space.
    QTest::newRow("narrow no-break space") << "," << QString(QChar(0x202F)) << QString(QChar(0x00A0));
    // U+2019 is in the code page (0x92) and stays.
    QTest::newRow("apostrophe") << "." << QString(QChar(0x2019)) << QString(QChar(0x2019));
}

void RegionalSettingsWindowsTest::changeAppliesWhenAnnounced()
{
    QFETCH(QString, decimal);
    QFETCH(QString, thousands);
    QFETCH(QString, expectedThousands);
    LocaleChangeCounter window;
    window.show();
    const std::string before = zomir::CurrentNumberFormat().DecimalSeparator +
                               zomir::CurrentNumberFormat().ThousandSeparator;

    QVERIFY(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, reinterpret_cast<LPCWSTR>(decimal.utf16())));
    QVERIFY(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, reinterpret_cast<LPCWSTR>(thousands.utf16())));
    // Unannounced, the settings read at the last change stay in force.
    QCoreApplication::processEvents();
    QCOMPARE(zomir::CurrentNumberFormat().DecimalSeparator + zomir::CurrentNumberFormat().ThousandSeparator,
             before);

    AnnounceRegionalSettingsChange();
    AnnounceRegionalSettingsChange();  // each top-level window gets the broadcast
    QTRY_COMPARE(window.changes, 1);
    QCOMPARE(QString::fromStdString(zomir::CurrentNumberFormat().DecimalSeparator), decimal);
    QCOMPARE(QString::fromStdString(zomir::CurrentNumberFormat().ThousandSeparator), expectedThousands);
    QCoreApplication::processEvents();
    QCOMPARE(window.changes, 1);
}

QTEST_MAIN(RegionalSettingsWindowsTest)
#include "RegionalSettingsWindowsTest.moc"
