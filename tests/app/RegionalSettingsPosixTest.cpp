// SPDX-License-Identifier: MIT
// The separators read from the user's locale. The system locale is read once per process,
// so each locale runs in a child process of this test program ("print" mode). The program's
// workbook server reads number texts with the same separators, and the C library writes
// numbers with "." whatever the locale, once the program has started.
#include <QCoreApplication>
#include <QProcess>
#include <QtTest>
#include <cstdio>

#include "export/ExcelServer.h"
#include "platform/Locale.h"

class RegionalSettingsPosixTest : public QObject {
    Q_OBJECT

private slots:
    void separators_data();
    void separators();
};

void RegionalSettingsPosixTest::separators_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("thousands");
    QTest::newRow("C") << "C" << "." << ",";
    QTest::newRow("English") << "en_US.UTF-8" << "." << ",";
    QTest::newRow("Russian: no-break space") << "ru_RU.UTF-8" << "," << QString(QChar(0x00A0));
    // U+202F has no place in Windows-1251: it is written as the no-break space.
    QTest::newRow("French: narrow no-break space") << "fr_FR.UTF-8" << "," << QString(QChar(0x00A0));
    // U+2019 is in the code page (0x92) and stays.
    QTest::newRow("Swiss German: apostrophe") << "de_CH.UTF-8" << "." << QString(QChar(0x2019));
}

void RegionalSettingsPosixTest::separators()
{
    QFETCH(QString, locale);
    QFETCH(QString, decimal);
    QFETCH(QString, thousands);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", locale);
    env.remove("LC_NUMERIC");
    env.remove("LANG");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"print"});
    QVERIFY(child.waitForFinished(10000));
    const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split('\n');
    QVERIFY2(lines.size() >= 5, qPrintable(child.readAllStandardError()));
    QCOMPARE(lines[0], decimal);
    QCOMPARE(lines[1], thousands);
    QCOMPARE(lines[2], decimal);
    QCOMPARE(lines[3], thousands);
    // What the C library writes into files once the program has started: "." in every locale.
    QCOMPARE(lines[4], QStringLiteral("3.43 8.7109375"));
}

int main(int argc, char* argv[])
{
    if (argc == 2 && qstrcmp(argv[1], "print") == 0) {
        // As the program starts: the application object, then the C library's numbers.
        QCoreApplication app(argc, argv);
        zomir::UseClassicNumbersInLibraries();
        const zomir::NumberFormat format = zomir::ReadRegionalSettings();
        std::printf("%s\n%s\n", format.DecimalSeparator.c_str(), format.ThousandSeparator.c_str());
        zomir::RefreshRegionalSettings();
        const zomir::NumberFormat workbook = zomir::WorkbookSeparators();
        std::printf("%s\n%s\n", workbook.DecimalSeparator.c_str(), workbook.ThousandSeparator.c_str());
        std::printf("%.16G %.16G\n", 3.43, 8.7109375);
        return 0;
    }
    QCoreApplication app(argc, argv);
    RegionalSettingsPosixTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "RegionalSettingsPosixTest.moc"
