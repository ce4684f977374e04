// SPDX-License-Identifier: MIT
// The command line read into what the program does: run (with a report file or without),
// write a report's note as PDF, help, version, or a one-line usage error; Qt's own options
// pass through.
#include <QtTest>

#include "CommandLine.h"

using namespace zomir;

// Runs ParseCommandLine() over a table of argument lists and compares all four parts of the
// result: action, report file, error text and PDF name. parse_data() supplies the rows and parse()
// runs once for each of them, while texts() checks the version and help output on its own. The
// enum is declared as a metatype because QTest stores column values by type. Nothing here opens a
// window, so the main function at the end needs no GUI.
Q_DECLARE_METATYPE(CommandLine::Action)

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void parse_data()
    {
        // Each row streams its values in the order of these columns. A plain string literal is
        // accepted for a QString column, and QString() marks a part that must stay empty.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLine::Action>("action");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("pdf");
        using A = CommandLine::Action;
        // The common tail of the usage errors; rows append it, so the whole line is compared.
        const QString help = QStringLiteral("; справка: zomir --help");

        QTest::addRow("nothing") << QStringList{} << A::Run << QString() << QString() << QString();
        QTest::addRow("one file") << QStringList{"отчет.okz"} << A::Run << "отчет.okz" << QString() << QString();
        QTest::addRow("path with spaces") << QStringList{"/tmp/мой отчет.okz"} << A::Run << "/tmp/мой отчет.okz"
                                          << QString() << QString();
        // After "--" a leading dash no longer makes an option: "-x.okz" is a file here, while "-x"
        // alone is rejected further down.
        QTest::addRow("file named like an option after --") << QStringList{"--", "-x.okz"} << A::Run << "-x.okz"
                                                            << QString() << QString();
        // The option takes its value along: "offscreen" is not counted as a file, which leaves
        // "a.okz" as the only one.
        QTest::addRow("Qt's platform option") << QStringList{"-platform", "offscreen", "a.okz"} << A::Run << "a.okz"
                                              << QString() << QString();
        QTest::addRow("Qt's style and reverse") << QStringList{"-style=fusion", "-reverse"} << A::Run << QString()
                                                << QString() << QString();
        QTest::addRow("--help") << QStringList{"--help"} << A::ShowHelp << QString() << QString() << QString();
        // Asking for help drops the file, although it was given first.
        QTest::addRow("-h with a file") << QStringList{"a.okz", "-h"} << A::ShowHelp << QString() << QString() << QString();
        QTest::addRow("--version") << QStringList{"--version"} << A::ShowVersion << QString() << QString() << QString();
        QTest::addRow("-v") << QStringList{"-v"} << A::ShowVersion << QString() << QString() << QString();
        // Precedence, not position, decides between the two: "--version" comes first and still
        // loses.
        QTest::addRow("help before version") << QStringList{"--version", "--help"} << A::ShowHelp << QString()
                                             << QString() << QString();
        QTest::addRow("unknown long option") << QStringList{"--bogus", "a.okz"} << A::UsageError << QString()
                                             << "zomir: неизвестный параметр «--bogus»" + help << QString();
        QTest::addRow("unknown short option") << QStringList{"-x"} << A::UsageError << QString()
                                              << "zomir: неизвестный параметр «-x»" + help << QString();
        // A usage error outranks help. The message quotes just the option's name, so "--bogus=1"
        // is reported as "--bogus".
        QTest::addRow("unknown option wins over --help") << QStringList{"--help", "--bogus=1"} << A::UsageError
                                                         << QString()
                                                         << "zomir: неизвестный параметр «--bogus»" + help << QString();
        QTest::addRow("two files") << QStringList{"a.okz", "b.okz"} << A::UsageError << QString()
                                   << "zomir: можно открыть только один файл, а указано 2" + help << QString();
        // The part in parentheses is the option parser's English wording, compared letter by
        // letter; a different wording or a translation would fail this row.
        QTest::addRow("Qt option without its value") << QStringList{"-platform"} << A::UsageError << QString()
                                                     << "zomir: ошибка в командной строке (Missing value after "
                                                        "'-platform'.)" + help << QString();
        QTest::addRow("--pdf") << QStringList{"--pdf", "записка.pdf", "отчет.okz"} << A::WritePdf << "отчет.okz"
                               << QString() << "записка.pdf";
        QTest::addRow("--pdf= after the file") << QStringList{"/tmp/мой отчет.okz", "--pdf=/tmp/з.pdf"} << A::WritePdf
                                               << "/tmp/мой отчет.okz" << QString() << "/tmp/з.pdf";
        // The PDF name is still returned with this error, whereas the row with two reports expects
        // it to be empty.
        QTest::addRow("--pdf without a report") << QStringList{"--pdf", "записка.pdf"} << A::UsageError << QString()
                                                << "zomir: для --pdf нужен файл отчета" + help << "записка.pdf";
        QTest::addRow("--pdf without its value") << QStringList{"--pdf"} << A::UsageError << QString()
                                                 << "zomir: ошибка в командной строке (Missing value after "
                                                    "'--pdf'.)" + help
                                                 << QString();
        QTest::addRow("--pdf with two reports") << QStringList{"--pdf", "з.pdf", "a.okz", "b.okz"} << A::UsageError
                                                << QString()
                                                << "zomir: можно открыть только один файл, а указано 2" + help
                                                << QString();
        // Help clears both the report file and the PDF name, though the command line was complete
        // without it.
        QTest::addRow("--help wins over --pdf") << QStringList{"--pdf", "з.pdf", "a.okz", "--help"} << A::ShowHelp
                                                << QString() << QString() << QString();
    }

    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Action, action);
        QFETCH(QString, file);
        QFETCH(QString, error);
        QFETCH(QString, pdf);
        // The list begins with the program name, as argv does; the rows leave it out.
        arguments.prepend(QStringLiteral("zomir"));
        const CommandLine line = ParseCommandLine(arguments);
        QCOMPARE(line.action, action);
        QCOMPARE(line.file, file);
        // Compared for successful rows too, which shows that they set no error text.
        QCOMPARE(line.error, error);
        QCOMPARE(line.pdf, pdf);
    }

    void texts()
    {
        QCOMPARE(VersionText(), QStringLiteral("zomir 2.1\n"));
        // Entries 0 and 1 are the two usage lines and are compared whole. The options are only
        // searched for, each with its indent and a space after it, so their descriptions can be
        // reworded freely.
        const QStringList help = HelpText().split(QLatin1Char('\n'));
        QCOMPARE(help.first(), QStringLiteral("Использование: zomir [ФАЙЛ.okz]"));
        QVERIFY(HelpText().contains(QStringLiteral("  -h, --help ")));
        QVERIFY(HelpText().contains(QStringLiteral("  -v, --version ")));
        QCOMPARE(help[1], QStringLiteral("       zomir --pdf ЗАПИСКА.pdf ФАЙЛ.okz"));
        QVERIFY(HelpText().contains(QStringLiteral("  --pdf ЗАПИСКА.pdf ФАЙЛ ")));
        QVERIFY(HelpText().endsWith(QLatin1Char('\n')));
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
