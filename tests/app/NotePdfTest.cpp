// SPDX-License-Identifier: MIT
// The calculation note from the report window (offscreen): its two buttons with their hints
// and help topics, placed clear of the others; "Сохранить PDF..." through a scripted dialog
// writes a PDF under the name offered from the report file's, and asks before replacing a
// file; "Печать..." hands the preview a document that prints every page.
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <deque>

#include "ScriptedDialog.h"
#include "common/RecordingMessages.h"
#include "NoteFixtures.h"
#include "NoteOutput.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/Help.h"
#include "platform/Hints.h"
#include "platform/Locale.h"
#include "platform/PictureDialogs.h"
#include "platform/PrintDialogs.h"
#include "ProgramWindows.h"
#include "ReportWindow.h"

using namespace zomir;
using namespace zomir::test;

namespace {

// Prints what the preview is given into a PDF file, as the preview's print button would.
class PrintingToFile : public PrintDialog {
public:
    // Calls the document back at once with a printer of its own. The printer is local, so its PDF
    // is finished by the time this returns and a test can read the file right after the click. The
    // output name has to be set beforehand, because it is read here.
    void Execute(const PrintDocument& document) override
    {
        ++shown;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output);
        // Puts the painter's origin at the paper's corner instead of the corner of the printable
        // area, so page coordinates count from the sheet's edge.
        printer.setFullPage(true);
        document(printer);
    }
    QString output;
    int shown = 0;
};

// A file that cannot be opened reads as an empty array, so a missing PDF fails the caller's check
// instead of needing a test of its own.
QByteArray ReadAll(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Looks at both ends only: the header shows the kind of file, the closing marker that writing
// reached the end. Trimming drops the line break that may follow the marker.
bool IsPdf(const QByteArray& bytes)
{
    return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
}

} // namespace

// Qt Test runs the slots in the order declared, and they share one report window and one temporary
// folder. The order matters: pdfWrittenUnderTheReportsName needs a window with no report file yet,
// and fileNameFollowsLoads copies the "отчет.okz" which that test saved.
class NotePdfTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        CreateWindows();
        SetMessages(&messages_);
        // Set before the table is built below, since NoteTable formats its cells with the current
        // format.
        SetCurrentNumberFormat(NumberFormat{".", ","});
        Dialogs().setPictureDialog(PictureKind::Pdf, &pdf_);
        Dialogs().setReportFileDialog(FileDialogRole::Save, &save_);
        Dialogs().setReportFileDialog(FileDialogRole::Open, &open_);
        Dialogs().setPrintDialog(&print_);
        QVERIFY(dir_.isValid());
        reportWindow()->model().EditTable() = NoteTable(CurrentNumberFormat());
        reportWindow()->model().TableChanged();
    }
    void cleanupTestCase()
    {
        // The recorder is a member of this object, so it is detached before the object goes away.
        SetMessages(nullptr);
        DestroyWindows();
    }
    // Runs before each test and each data row, so the counts of entries checked below start from
    // zero.
    void init() { messages_.Clear(); }

    void buttons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("topic");
        QTest::addRow("print") << "PrintButton" << "Печать..."
                               << "Печать расчетной записки с предварительным просмотром" << 38;
        QTest::addRow("pdf") << "PdfButton" << "Сохранить PDF..." << "Сохранение расчетной записки в файл PDF" << 39;
    }
    void buttons()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, hint);
        QFETCH(int, topic);
        auto* button = reportWindow()->findChild<QPushButton*>(name);
        QVERIFY(button);
        QCOMPARE(button->text(), text);
        QCOMPARE(Hint(button), hint);
        QCOMPARE(ResolveHelpContext(button), topic);
        QVERIFY(HelpTopicExists(HelpFile(reportWindow()), topic));

        // Hovering needs a window that is really on screen, hence the wait for exposure before the
        // mouse moves. The hint may arrive some events later, so the status bar is polled rather
        // than read once.
        reportWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(reportWindow()));
        QTest::mouseMove(button);
        QTRY_COMPARE(reportWindow()->StatusBar1->currentMessage(), hint);
        reportWindow()->hide();
    }

    // Every button lies inside the window and clear of the others and of the status bar.
    void buttonsOverlapNothing()
    {
        const QList<QAbstractButton*> buttons = reportWindow()->findChildren<QAbstractButton*>();
        const QRect window = reportWindow()->rect();
        const QRect bar = reportWindow()->StatusBar1->geometry();
        for (QAbstractButton* button : buttons) {
            // A widget's geometry is relative to its parent, so only direct children of the window
            // can be compared with its rectangle, its status bar and each other.
            if (button->parentWidget() != reportWindow())
                continue;
            const QRect place = button->geometry();
            QVERIFY2(window.contains(place), qPrintable(button->objectName()));
            // Rectangles that merely touch pass: one at x = 0 with width 80 covers pixels 0 to 79
            // and does not intersect one starting at x = 80.
            QVERIFY2(!place.intersects(bar), qPrintable(button->objectName()));
            for (QAbstractButton* other : buttons)
                if (other != button && other->parentWidget() == reportWindow())
                    QVERIFY2(!place.intersects(other->geometry()),
                             qPrintable(button->objectName() + " / " + other->objectName()));
        }
    }

    void pdfWrittenUnderTheReportsName()
    {
        // No report file yet: nothing is offered.
        const QString first = QDir(dir_.path()).filePath(QStringLiteral("записка.pdf"));
        pdf_.names = {first.toStdString()};
        // Emptied before the click so that the comparison below sees the offer of this showing
        // alone.
        pdf_.offered.clear();
        QTest::mouseClick(reportWindow()->PdfButton, Qt::LeftButton);
        QVERIFY(messages_.entries.empty());
        QCOMPARE(pdf_.offered, std::vector<std::string>{""});
        QVERIFY(IsPdf(ReadAll(first)));

        // Saved as "отчет.okz", the report offers "отчет.pdf" beside it.
        const QString report = QDir(dir_.path()).filePath(QStringLiteral("отчет.okz"));
        save_.names = {report.toStdString()};
        QTest::mouseClick(reportWindow()->WriteFileButton, Qt::LeftButton);
        QCOMPARE(reportWindow()->fileName(), report.toStdString());
        pdf_.names = {""};
        pdf_.offered.clear();
        QTest::mouseClick(reportWindow()->PdfButton, Qt::LeftButton);
        QCOMPARE(pdf_.offered,
                 std::vector<std::string>{QDir(dir_.path()).filePath(QStringLiteral("отчет.pdf")).toStdString()});
        // Offering a name must not create the file: the dialog was left without a choice this
        // time.
        QVERIFY(!QFile::exists(QDir(dir_.path()).filePath(QStringLiteral("отчет.pdf"))));
        QVERIFY(messages_.entries.empty());
    }

    // The name the note offers and shows follows the file last read; a cancelled or failed
    // load keeps it.
    void fileNameFollowsLoads()
    {
        const QString other = QDir(dir_.path()).filePath(QStringLiteral("другой.okz"));
        // The copy differs from the saved report in name only, so the load succeeds and any change
        // of the shown name comes from the path. QFile::copy returns false if the source is
        // missing or the target exists.
        QVERIFY(QFile::copy(QDir(dir_.path()).filePath(QStringLiteral("отчет.okz")), other));
        open_.names = {other.toStdString()};
        QTest::mouseClick(reportWindow()->LoadFileButton, Qt::LeftButton);
        QCOMPARE(reportWindow()->fileName(), other.toStdString());
        QCOMPARE(MakeNoteInfo(reportWindow()->fileName()).FileName, std::string("другой.okz"));

        open_.names = {""};
        QTest::mouseClick(reportWindow()->LoadFileButton, Qt::LeftButton);
        open_.names = {QDir(dir_.path()).filePath(QStringLiteral("нет.okz")).toStdString()};
        QTest::mouseClick(reportWindow()->LoadFileButton, Qt::LeftButton);
        // Counted after both clicks: the cancelled load is silent, and the one entry comes from
        // the file that does not exist.
        QCOMPARE(messages_.entries.size(), std::size_t{1});
        QCOMPARE(reportWindow()->fileName(), other.toStdString());
    }

    void existingPdfAsksFirst()
    {
        const QString name = QDir(dir_.path()).filePath(QStringLiteral("есть.pdf"));
        {
            // The inner block closes the file before the click, so "old" is on disk when the
            // note's code meets it.
            QFile old(name);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        // Refused: the dialog again, cancelled there; the file stays.
        pdf_.names = {name.toStdString(), ""};
        messages_.answers = {false};
        QTest::mouseClick(reportWindow()->PdfButton, Qt::LeftButton);
        QCOMPARE(messages_.entries.size(), std::size_t{1});
        QCOMPARE(messages_.entries[0].kind, RecordingMessages::Kind::Question);
        QCOMPARE(messages_.entries[0].text, std::string("Такой файл уже существует. Переписать файл?"));
        QCOMPARE(ReadAll(name), QByteArray("old"));

        // Confirmed: replaced by the note.
        messages_.Clear();
        // One name is enough here, since a confirmed replacement does not bring the dialog back.
        pdf_.names = {name.toStdString()};
        messages_.answers = {true};
        QTest::mouseClick(reportWindow()->PdfButton, Qt::LeftButton);
        QCOMPARE(messages_.entries.size(), std::size_t{1});
        // The earlier content "old" would fail this check, so passing it shows that the file was
        // really replaced.
        QVERIFY(IsPdf(ReadAll(name)));
    }

    void unwritablePdfShowsTheError()
    {
        // The folder "нет" does not exist, so the file cannot be created. Nothing stands under
        // that name either, so no question comes first and the error is the single entry.
        pdf_.names = {QDir(dir_.path()).filePath(QStringLiteral("нет/записка.pdf")).toStdString()};
        QTest::mouseClick(reportWindow()->PdfButton, Qt::LeftButton);
        QCOMPARE(messages_.entries.size(), std::size_t{1});
        QCOMPARE(messages_.entries[0].kind, RecordingMessages::Kind::Error);
        QVERIFY(!messages_.entries[0].text.empty());
    }

    void printedFromThePreview()
    {
        // Set before the click, because Execute reads it while the click is being handled.
        print_.output = QDir(dir_.path()).filePath(QStringLiteral("печать.pdf"));
        print_.shown = 0;
        QTest::mouseClick(reportWindow()->PrintButton, Qt::LeftButton);
        QVERIFY(messages_.entries.empty());
        QCOMPARE(print_.shown, 1);
        const QByteArray printed = ReadAll(print_.output);
        QVERIFY(IsPdf(printed));
        // As many pages as the note has.
        const std::vector<Picture> pages =
            LayoutNote(reportWindow()->table(), MakeNoteInfo(reportWindow()->fileName()), CurrentNumberFormat());
        QVERIFY(!pages.empty());
        // Counts page objects by the line break after "/Type /Page", which keeps the page tree's
        // "/Type /Pages" out. The two patterns cover either line ending and never match the same
        // place, so a three-page note gives 3.
        QCOMPARE(printed.count("/Type /Page\n") + printed.count("/Type /Page\r"), qsizetype(pages.size()));
    }

private:
    // This recorder and the dialogs below are registered by address in initTestCase, so they have
    // to outlive the windows; cleanupTestCase destroys those while the members still exist.
    RecordingMessages messages_;
    ScriptedDialog pdf_;
    ScriptedDialog save_;
    ScriptedDialog open_;
    PrintingToFile print_;
    // Removes the folder with everything the tests wrote when this object is destroyed.
    QTemporaryDir dir_;
};

QTEST_MAIN(NotePdfTest)
#include "NotePdfTest.moc"
