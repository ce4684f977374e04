// SPDX-License-Identifier: MIT
// The note's PDF read back as text (pdftotext): every cell of the report's grid, every input
// and verdict of each calculated point, the network diagram's transformer and segments in the
// note's notation, the loop's sums with the values they add, the norms, the program, its
// version, the date and the report's file name, character for character, in an English and a Russian locale; every page A4,
// turned as the layout turned it (pdfinfo). The system locale is read once per process, so
// each locale writes its note in a child process of this test program ("write" mode).
#include <QApplication>
#include <QDate>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>

#include "NoteFixtures.h"
#include "NoteOutput.h"
#include "note/Notation.h"
#include "platform/Locale.h"

using namespace zomir;

namespace {

// In the child: the note written to `pdf`; then on stdout one line per page ("page W H") and
// one per text the note must hold ("text ...").
int WriteNote(const char* pdf)
{
    RefreshRegionalSettings();
    const NumberFormat& format = CurrentNumberFormat();
    const ReportTable table = test::NoteTable(format);
    const NoteInfo info = MakeNoteInfo("/home/инженер/отчет подстанции.okz");
    const std::vector<Picture> pages = LayoutNote(table, info, format);
    WriteNotePdf(pages, pdf);
    QStringList lines;
    for (const Picture& page : pages)
        lines << QStringLiteral("page %1 %2").arg(qRound(page.Width)).arg(qRound(page.Height));
    // The norms the method cites.
    QStringList texts{QString::fromStdString(info.Program), QString::fromStdString(info.Version),
                      QString::fromStdString(info.Date), QString::fromStdString(info.FileName),
                      QStringLiteral("U = 400/√3 ≈ 231 В"), QStringLiteral("ПУЭ (7-е изд.), п. 1.7.79"),
                      QStringLiteral("табл. 1.7.1")};
    for (int row = 0; row < table.FilledRowCount(); ++row) {
        texts << QString::fromStdString(table.Cell(0, row));
        QStringList values;
        for (int col = 1; col < kReportCols; ++col)
            values << QString::fromStdString(table.Cell(col, row));
        if (const PointDetailsPtr& details = table.Row(row).Details) {
            values << test::InputTexts(*details) << test::ValueTexts(*details, format);
            // The network's diagram: the transformer by the scheme's designation, each segment's
            // length and sections as typed.
            const CircuitInput& in = details->Circuit;
            values << QString::fromStdString("Трансформатор " + in.TransPowerText + " кВ·А, " +
                                             SchemeDesignation(in.WindKindText));
            for (const int i : SegmentsInUse(details->Record))
                values << QString::fromStdString(SegmentName(i) + ", " + in.LengthLineText[i] + " м")
                       << QString::fromStdString(in.FfLineText[i] + "/" + in.FnLineText[i] + " мм² (фаза/ноль)");
        }
        texts << test::AsNoteWrites(values, format);
    }
    for (const QString& text : texts)
        lines << QStringLiteral("text ") + text;
    std::printf("%s\n", lines.join(QLatin1Char('\n')).toUtf8().constData());
    return 0;
}

QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class NotePdfTextPosixTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void textsAndPages_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("decimal");
        QTest::newRow("English") << "en_US.UTF-8" << ".";
        QTest::newRow("Russian") << "ru_RU.UTF-8" << ",";
    }
    void textsAndPages()
    {
        QFETCH(QString, locale);
        QFETCH(QString, decimal);
        const QString pdf = dir_.filePath(locale + QStringLiteral(".pdf"));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LC_ALL", locale);
        env.remove("LC_NUMERIC");
        env.remove("LANG");
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"write", pdf});
        QVERIFY(child.waitForFinished(60000));
        QVERIFY2(child.exitCode() == 0, child.readAllStandardError().constData());
        const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);

        // The child wrote with the locale's separators: a resistance of a calculated point.
        QVERIFY(lines.contains(QStringLiteral("text 12") + decimal + QStringLiteral("11")));
        // The date is written 02.01.2027 under every locale.
        QVERIFY(lines.contains(QStringLiteral("text ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));

        const QString text = Run(QStringLiteral("pdftotext"), {"-enc", "UTF-8", pdf, "-"});
        QVERIFY2(!text.isEmpty(), "pdftotext read nothing");
        // Lines and spaces as pdftotext breaks them are not the note's: compare within one line.
        QString flat = text;
        flat.replace(QRegularExpression(QStringLiteral("\\s*\\n\\s*")), QStringLiteral(" "));
        int pages = 0;
        for (const QString& line : lines) {
            if (line.startsWith(QLatin1String("text "))) {
                // The font draws the no-break space (the Russian thousands separator) with the
                // space's own glyph, which reads back as a plain space.
                const QString expected = line.mid(5).replace(QChar(0x00A0), QLatin1Char(' '));
                QVERIFY2(flat.contains(expected), qPrintable(QStringLiteral("missing: «%1»").arg(expected)));
                continue;
            }
            ++pages;
            const QStringList size = line.split(' ');
            const QString info = Run(QStringLiteral("pdfinfo"),
                                     {"-f", QString::number(pages), "-l", QString::number(pages), pdf});
            static const QRegularExpression pageSize(QStringLiteral("Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"));
            const QRegularExpressionMatch match = pageSize.match(info);
            QVERIFY2(match.hasMatch(), qPrintable(info));
            QCOMPARE(qRound(match.captured(1).toDouble()), size[1].toInt());
            QCOMPARE(qRound(match.captured(2).toDouble()), size[2].toInt());
        }
        QVERIFY(pages > 0);
        // The program's own scheme text only once, beside its designation where the note first
        // gives it: the diagram's sheets write the designation alone.
        QCOMPARE(flat.count(QStringLiteral("Y/Y-0")), 1);
        const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages: +%1\\n").arg(pages))), qPrintable(info));
    }

private:
    QTemporaryDir dir_;
};

int main(int argc, char* argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "write") == 0) {
        QApplication app(argc, argv);
        return WriteNote(argv[2]);
    }
    QApplication app(argc, argv);
    NotePdfTextPosixTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "NotePdfTextPosixTest.moc"
