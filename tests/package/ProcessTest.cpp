// SPDX-License-Identifier: MIT
// The zomir executable named by ZOMIR_BINARY (the build's, or the one unpacked from the
// package) run as a separate process: --help and --version, usage errors, and a report file
// given on the command line shown in the report window (seen through the ReportProbe style);
// --pdf writing a report's calculation note without a window, and its failures.
#include <QProcess>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QTemporaryDir>
#include <QtTest>

class ProcessTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        binary_ = qEnvironmentVariable("ZOMIR_BINARY");
        // An unset variable gives an empty path, which is not executable either. A failure here
        // keeps the test functions from running, so the cause is reported once.
        QVERIFY2(QFileInfo(binary_).isExecutable(), qPrintable("not an executable: " + binary_));
    }

    void run_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");  // stdout as a whole, or its beginning when it ends in "…"
        QTest::addColumn<QString>("err");  // stderr; null where the platform may note things there
        const QString none = QLatin1String("");
        const QString report = QStringLiteral(ZOMIR_TEST_DATA "/report/");
        const QStringList probe{QStringLiteral("-style"), QStringLiteral("zomirprobe")};
        const QString k1 = QStringLiteral("row 1: К-1|12.11|41.02|0.00|0.00|40|52.11|41.02|66.32|3483|---|---\n");
        const QString tp5 = QStringLiteral("row 3: ТП-5а|1.60|4.30|0.50|0.10|15|17.10|4.40|17.66|13081|660|Тср < 5 с\n");

        QTest::addRow("--version") << QStringList{"--version"} << 0 << "zomir 2.1\n" << none;
        QTest::addRow("--help") << QStringList{"--help"} << 0 << "Использование: zomir [ФАЙЛ.okz]\n…" << none;
        QTest::addRow("unknown option") << QStringList{"--bogus"} << 2 << none
                                        << "zomir: неизвестный параметр «--bogus»; справка: zomir --help\n";
        QTest::addRow("two files") << QStringList{"a.okz", "b.okz"} << 2 << none
                                   << "zomir: можно открыть только один файл, а указано 2; справка: zomir --help\n";
        QTest::addRow("report file") << probe + QStringList{report + "three.okz"} << 0
                                     << "window: Отчет\n" + k1 +
                                            "row 2: Щит №2|12.11|41.02|1,234.57|3.40|0|1,246.68|44.42|1,247.47|185|176|"
                                            "Тср < 0,4 с\n" +
                                            tp5 + "rows: 14\n"
                                     << QString();
        QTest::addRow("damaged report file, OK")
            << probe + QStringList{report + "damaged.okz"} << 0
            << "box: Warning: Формат файла поврежден. Продолжить загрузку данных?\nwindow: Отчет\n" + k1 +
                   "row 2: Д-1|1.00|2.00|3.00|4.00|||||||\n" + tp5 + "rows: 14\n"
            << QString();
        QTest::addRow("missing report file") << probe + QStringList{report + "нет.okz"} << 0
                                             << "box: zomir: File not found.\nwindow: Отчет\nrows: 14\n" << QString();
        // A pipe that nobody writes to would never end: refused at once, the report unchanged.
        const QString pipe = pdfDir_.filePath(QStringLiteral("канал.okz"));
        if (!QFileInfo::exists(pipe))
            ::mkfifo(QFile::encodeName(pipe).constData(), 0600);
        QTest::addRow("named pipe as the report file")
            << probe + QStringList{pipe} << 0
            << "box: zomir: Это не обычный файл, а канал, устройство или сокет: Зомир читает отчеты только из обычных "
               "файлов.\nwindow: Отчет\nrows: 14\n"
            << QString();
    }

    void run()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the report window open on a machine without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Qt looks here for the style plugin that the probe arguments name.
        environment.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(ZOMIR_PROBE_PLUGINS));
        // Qt can warn on stderr when this folder is missing or has the wrong permissions, which
        // would upset the exact comparison of stderr.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir_.path());
        process.setProcessEnvironment(environment);
        process.start(binary_, arguments);
        QVERIFY(process.waitForStarted());
        // A guard against a hang, not a timing: the test fails if the program never ends.
        QVERIFY2(process.waitForFinished(60000), "the program did not end");
        const QString stdOut = QString::fromUtf8(process.readAllStandardOutput());
        const QString stdErr = QString::fromUtf8(process.readAllStandardError());
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), exitCode);
        // The closing "…" (U+2026) is a mark and not expected text: an out of "ab…" has size 3, so
        // the first 2 characters of stdout are compared with "ab".
        if (out.endsWith(QChar(0x2026)))
            QCOMPARE(stdOut.left(out.size() - 1), out.chopped(1));
        else
            QCOMPARE(stdOut, out);
        // isNull and not isEmpty: an empty but non-null err still demands that nothing was written
        // to stderr.
        if (!err.isNull())
            QCOMPARE(stdErr, err);
    }

    void pdf_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("target");  // in the test's folder
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err");  // "…" stands for the platform's text of the failure
        const QString report = QStringLiteral(ZOMIR_TEST_DATA "/report/");
        QTest::addRow("written") << report + "three.okz" << "записка.pdf" << 0 << QString(QLatin1String(""));
        QTest::addRow("project") << report + "two points.zomir" << "проект.pdf" << 0 << QString(QLatin1String(""));
        QTest::addRow("project that does not read") << report + "cut off.zomir" << "обрыв.pdf" << 1
                                                    << "zomir: " + report + "cut off.zomir: …";
        QTest::addRow("missing report") << report + "нет.okz" << "нет.pdf" << 1
                                        << "zomir: " + report + "нет.okz: File not found\n";
        // The target's subfolder is never created, so the file cannot be opened. The %1 stands for
        // the full target path, which pdf() fills in.
        QTest::addRow("unwritable target") << report + "three.okz" << "нет/записка.pdf" << 1
                                           << QStringLiteral("zomir: %1: …");
    }

    void pdf()
    {
        QFETCH(QString, report);
        QFETCH(QString, target);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        // The folder is shared by the rows, so each row needs a target name of its own; a file
        // left by an earlier row would defeat the check that a failed run leaves none.
        const QString pdf = pdfDir_.filePath(target);

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // No display and no platform named: the program needs neither to write a note.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir_.path());
        process.setProcessEnvironment(environment);
        process.start(binary_, {QStringLiteral("--pdf"), pdf, report});
        QVERIFY(process.waitForStarted());
        QVERIFY2(process.waitForFinished(60000), "the program did not end");
        const QString stdErr = QString::fromUtf8(process.readAllStandardError());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.readAllStandardOutput(), QByteArray());
        // QVERIFY2 and not QCOMPARE, so that a wrong exit code is reported together with what the
        // program wrote to stderr.
        QVERIFY2(process.exitCode() == exitCode, qPrintable(stdErr));
        if (err.endsWith(QChar(0x2026))) {
            // arg is called only when there is a %1 to replace, since Qt warns about a string
            // without one; chopped then drops the "…".
            const QString start = (err.contains(QLatin1String("%1")) ? err.arg(pdf) : err).chopped(1);
            // At least one character of the reason must stand between the known beginning and the
            // final line end: a beginning of 10 characters needs a message of 12 or more.
            QVERIFY2(stdErr.startsWith(start) && stdErr.size() > start.size() + 1 && stdErr.endsWith('\n'),
                     qPrintable(stdErr));
        } else {
            QCOMPARE(stdErr, err);
        }
        QFile written(pdf);
        if (exitCode == 0) {
            QVERIFY(written.open(QIODevice::ReadOnly));
            // A PDF file begins with this signature; the rest of the note is not examined.
            QVERIFY(written.readAll().startsWith("%PDF-"));
        } else {
            // A failed run must not leave even a partial file under the target name.
            QVERIFY(!written.exists());
        }
    }

    // Names that the note must not be written to or read from, refused with a message and
    // nothing written: the report itself under any name, reports that are no regular file or
    // larger than any report (a sparse file, which costs no disk), and projects of more values or
    // deeper nesting than any project has (the values read in an address space that could not
    // hold them built).
    void pdfRefused_data()
    {
        QTest::addColumn<QString>("pdf");     // in the test's folder, beside "отчет.okz"
        QTest::addColumn<QString>("report");  // likewise
        QTest::addColumn<QString>("made");    // how the odd name is made: link, hard, fifo, sparse
        QTest::addColumn<QString>("err");     // stderr after "zomir: ", %1 the note's name, %2 the report's
        const QString same = QStringLiteral("это тот же файл, что и отчет «%2»; записка не записана, отчет не тронут\n");
        QTest::addRow("same name") << "отчет.okz" << "отчет.okz" << "" << "%1: " + same;
        QTest::addRow("another spelling") << "./a/../отчет.okz" << "отчет.okz" << "" << "%1: " + same;
        QTest::addRow("symbolic link") << "ссылка.pdf" << "отчет.okz" << "link" << "%1: " + same;
        QTest::addRow("hard link") << "жесткая.pdf" << "отчет.okz" << "hard" << "%1: " + same;
        QTest::addRow("report through a link") << "ссылка.pdf" << "отчет.okz" << "link-to-pdf" << "%1: " + same;
        QTest::addRow("named pipe") << "записка.pdf" << "канал" << "fifo"
                                    << "%2: Это не обычный файл, а канал, устройство или сокет: Зомир читает отчеты "
                                       "только из обычных файлов.\n";
        QTest::addRow("device") << "записка.pdf" << "/dev/zero" << "" 
                                << "%2: Это не обычный файл, а канал, устройство или сокет: Зомир читает отчеты "
                                   "только из обычных файлов.\n";
        QTest::addRow("larger than any report") << "записка.pdf" << "большой.okz" << "sparse"
                                                << "%2: Файл больше 256 МБ: отчетов такого размера не бывает, файл "
                                                   "не прочитан.\n";
        QTest::addRow("more values than any project")
            << "записка.pdf" << "много.zomir" << "values"
            << "%2: В файле больше 8 миллионов значений JSON: проектов такого объема не бывает. Отчет не изменен.\n";
        QTest::addRow("nested deeper than any project")
            << "записка.pdf" << "глубокий.zomir" << "nested"
            << "%2: В файле больше 64 уровней вложенности JSON: проектов такого строения не бывает. Отчет не "
               "изменен.\n";
    }

    void pdfRefused()
    {
        QFETCH(QString, pdf);
        QFETCH(QString, report);
        QFETCH(QString, made);
        QFETCH(QString, err);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("a")));
        const QString reportFile = dir.filePath(QStringLiteral("отчет.okz"));
        QVERIFY(QFile::copy(QStringLiteral(ZOMIR_TEST_DATA "/report/three.okz"), reportFile));
        const QByteArray before = [&] {
            QFile f(reportFile);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        const QString pdfName = pdf.startsWith('.') ? dir.path() + pdf.mid(1) : dir.filePath(pdf);
        QString reportName = report.startsWith('/') ? report : dir.filePath(report);
        if (made == "link") {
            QVERIFY(QFile::link(reportFile, pdfName));
        } else if (made == "link-to-pdf") {
            // The report named through a link, the note the report's own name.
            QVERIFY(QFile::link(reportFile, pdfName));
            reportName = pdfName;
        } else if (made == "hard") {
            QCOMPARE(::link(QFile::encodeName(reportFile).constData(), QFile::encodeName(pdfName).constData()), 0);
        } else if (made == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(reportName).constData(), 0600), 0);
        } else if (made == "sparse") {
            QFile big(reportName);
            QVERIFY(big.open(QIODevice::WriteOnly));
            QVERIFY(big.resize(256LL * 1024 * 1024 + 1));
        } else if (made == "values") {
            // 60 million bare numbers, 120 MB.
            QFile many(reportName);
            QVERIFY(many.open(QIODevice::WriteOnly));
            QVERIFY(many.write(R"({"format": "zomir-project", "version": 1, "rows": [0)") > 0);
            const QByteArray numbers = QByteArray(",0").repeated(1'000'000);
            for (int i = 0; i < 60; ++i)
                QCOMPARE(many.write(numbers), numbers.size());
            QCOMPARE(many.write("]}"), 2);
        } else if (made == "nested") {
            QFile nested(reportName);
            QVERIFY(nested.open(QIODevice::WriteOnly));
            QVERIFY(nested.write("{\"rows\": " + QByteArray(1'000'000, '[')) > 0);
        }
        const QString pdfArgument = made == "link-to-pdf" ? reportFile : pdfName;
        const QStringList before_entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir_.path());
        process.setProcessEnvironment(environment);
#ifndef ZOMIR_SANITIZED_PROGRAM
        if (made == "values") {
            // As `ulimit -v 3000000`: built, the numbers would want more, and memory running
            // out while they are built ends the program by a signal. The sanitizer's shadow
            // memory would not fit either, so its build reads them without the limit.
            process.setChildProcessModifier([] {
                const rlimit limit{3000000ul * 1024, 3000000ul * 1024};
                ::setrlimit(RLIMIT_AS, &limit);
            });
        }
#endif
        process.start(binary_, {QStringLiteral("--pdf"), pdfArgument, reportName});
        QVERIFY(process.waitForStarted());
        // A guard against a hang (a pipe read for good), not a timing.
        QVERIFY2(process.waitForFinished(60000), "the program did not end");
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
                 "zomir: " + QString(err).replace("%1", pdfArgument).replace("%2", reportName));
        QFile kept(reportFile);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), before_entries);
    }

private:
    QString binary_;
    // Both folders are deleted with their contents when the test object is destroyed.
    QTemporaryDir pdfDir_;
    QTemporaryDir runtimeDir_;
};

// The test process itself needs no GUI, as windows open only in the child process.
QTEST_GUILESS_MAIN(ProcessTest)
#include "ProcessTest.moc"
