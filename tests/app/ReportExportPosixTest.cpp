// SPDX-License-Identifier: MIT
// "Экспорт в Excel" pressed for real (offscreen) against fake desktop programs on PATH: the
// desktop's own server decides whether a spreadsheet program is there, and an opener that
// fails ends in the error box with its reason while the report stays as it was.
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <string>

#include "common/RecordingMessages.h"
#include "export/ExcelServer.h"
#include "export/SpreadsheetExport.h"
#include "platform/Dialogs.h"
#include "ProgramWindows.h"
#include "ReportWindow.h"

using namespace zomir;
using namespace zomir::test;

// Clicks the report's export button against shell scripts that stand in for the desktop's
// programs. initTestCase runs once, points PATH and the cache folder at temporary directories, and
// only then creates the windows and fills one report row. Each data row writes its own xdg-mime
// and xdg-open, empties the cache, clicks, and compares the message box, the report table and the
// number of workbook folders. The windows, the recorder and the global ExcelApp are shared by the
// rows, so the last two are reset before each click.
class ReportExportPosixTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(desktop_.isValid() && cache_.isValid());
        oldPath_ = qgetenv("PATH");
        oldCache_ = qgetenv("XDG_CACHE_HOME");
        // PATH is replaced, not extended, so the programs installed on the machine cannot be found
        // in place of the scripts. The scripts manage with the shell's own echo and exit.
        qputenv("PATH", QFile::encodeName(desktop_.path()));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache_.path()));
        CreateWindows();
        SetMessages(&messages_);
        ReportRow row;
        row.Cells = {"К-1", "12.11", "41.02", "0.00", "0.00", "40", "52.11", "41.02", "66.32", "3483", "---", "---"};
        reportWindow()->model().EditTable().SetRow(0, row);
    }
    void cleanupTestCase()
    {
        // Emptied while the windows still exist, so that no export server outlasts the test.
        ExcelApp = Variant();
        SetMessages(nullptr);
        DestroyWindows();
        qputenv("PATH", oldPath_);
        qputenv("XDG_CACHE_HOME", oldCache_);
    }

    void exportEndsAsTheDesktopAllows_data()
    {
        QTest::addColumn<QString>("handler");  // what "xdg-mime query default" prints
        QTest::addColumn<int>("openerExit");
        QTest::addColumn<int>("kind");  // RecordingMessages::Kind, or -1 for no box
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("workbooks");  // workbook folders in the cache afterwards

        QTest::addRow("handed over") << "calc.desktop" << 0 << -1 << QString() << 1;
        // One workbook folder is expected despite the failure: the workbook is written before the
        // opener is started, and it stays.
        QTest::addRow("opener fails") << "calc.desktop" << 4 << int(RecordingMessages::Kind::Error)
                                      << "Cannot open the workbook: xdg-open ended with exit code 4 (the action failed)"
                                      << 1;
        // xdg-mime prints nothing, so the export stops before a workbook is written, and the
        // opener's exit code plays no part.
        QTest::addRow("no spreadsheet program") << "" << 0 << int(RecordingMessages::Kind::Message)
                                                << "Требуется установить MS Excel на компьютер" << 0;
    }
    void exportEndsAsTheDesktopAllows()
    {
        QFETCH(QString, handler);
        QFETCH(int, openerExit);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(int, workbooks);
        AddProgram("xdg-mime", handler.isEmpty() ? "exit 0" : "echo " + handler);
        AddProgram("xdg-open", "exit " + QString::number(openerExit));
        // This removes the cache directory itself, not just its contents, so the next line creates
        // it again. Without it, the folders of earlier rows would be counted too.
        QDir(cache_.path()).removeRecursively();
        QDir().mkpath(cache_.path());
        // A server kept from the previous row could spare the program the question to xdg-mime,
        // which this row answers differently.
        ExcelApp = Variant();
        messages_.Clear();
        const ReportTable before = reportWindow()->model().Table();

        QTest::mouseClick(reportWindow()->ToExcelButton, Qt::LeftButton);

        // A negative kind means that no box may appear; its text is then reported if one does.
        if (kind < 0) {
            QVERIFY2(messages_.entries.empty(), messages_.entries.empty() ? "" : messages_.entries[0].text.c_str());
        } else {
            QCOMPARE(messages_.entries.size(), std::size_t{1});
            QCOMPARE(int(messages_.entries[0].kind), kind);
            QCOMPARE(QString::fromStdString(messages_.entries[0].text), text);
        }
        QVERIFY(reportWindow()->model().Table() == before);
        const QDir folder(cache_.path() + "/zomir/workbooks");
        QCOMPARE(int(folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()), workbooks);
    }

private:
    // Writes a shell script into the directory that PATH names. A failed check returns from this
    // helper only, and the calling test runs on with the failure recorded.
    void AddProgram(const QString& name, const QString& body)
    {
        QFile file(desktop_.filePath(name));
        // Truncation replaces the script of the previous row completely, even when the new text is
        // shorter.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(("#!/bin/sh\n" + body + "\n").toUtf8());
        file.close();
        // Without the execute permission the script could not be started as a program.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    RecordingMessages messages_;
    QTemporaryDir desktop_;
    QTemporaryDir cache_;
    QByteArray oldPath_;
    QByteArray oldCache_;
};

QTEST_MAIN(ReportExportPosixTest)
#include "ReportExportPosixTest.moc"
