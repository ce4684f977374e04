// SPDX-License-Identifier: MIT
// "Экспорт в Excel" pressed for real on Windows where neither Excel nor any program for .xlsx
// files is registered (a fresh wine prefix): the program asks for Excel, writes no workbook
// and leaves the report as it was.
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "common/RecordingMessages.h"
#include "export/ExcelServer.h"
#include "export/SpreadsheetExport.h"
#include "platform/Dialogs.h"
#include "ProgramWindows.h"
#include "ReportWindow.h"

using namespace zomir;
using namespace zomir::test;

// Clicks the report's export button on a system with no spreadsheet program and checks that
// nothing but a message results. initTestCase points LOCALAPPDATA at a temporary directory before
// it creates the windows, and then fills one report row. The single test compares the recorded
// message, the report table, ExcelApp and the workbook folder after the click. cleanupTestCase
// releases the windows and puts the variable back.
class ReportExportWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(cache_.isValid());
        oldCache_ = qgetenv("LOCALAPPDATA");
        qputenv("LOCALAPPDATA", QDir::toNativeSeparators(cache_.path()).toUtf8());
        CreateWindows();
        SetMessages(&messages_);
        ReportRow row;
        row.Cells = {"К-1", "12.11", "41.02", "0.00", "0.00", "40", "52.11", "41.02", "66.32", "3483", "---", "---"};
        reportWindow()->model().EditTable().SetRow(0, row);
    }
    void cleanupTestCase()
    {
        ExcelApp = Variant();
        SetMessages(nullptr);
        DestroyWindows();
        qputenv("LOCALAPPDATA", oldCache_);
    }

    void noSpreadsheetProgramAsksForExcel()
    {
        // A precondition on the machine, not on the program: with a handler for .xlsx registered
        // the export would take another path, so the test fails here with the reason.
        QVERIFY2(!DesktopHandlesXlsx(), "this system has a program for .xlsx files");
        const ReportTable before = reportWindow()->model().Table();
        QTest::mouseClick(reportWindow()->ToExcelButton, Qt::LeftButton);
        QCOMPARE(messages_.entries.size(), std::size_t{1});
        QCOMPARE(messages_.entries[0].kind, RecordingMessages::Kind::Message);
        QCOMPARE(QString::fromStdString(messages_.entries[0].text),
                 QStringLiteral("Требуется установить MS Excel на компьютер"));
        QVERIFY(reportWindow()->model().Table() == before);
        // The failed attempt must not leave a server behind.
        QVERIFY(ExcelApp.IsEmpty());
        // Either state counts as no workbook: the folder was not created, or it exists with no
        // subfolder in it.
        QVERIFY(!QDir(cache_.path() + "/zomir/workbooks").exists() ||
                QDir(cache_.path() + "/zomir/workbooks").isEmpty(QDir::Dirs | QDir::NoDotAndDotDot));
    }

private:
    RecordingMessages messages_;
    QTemporaryDir cache_;
    QByteArray oldCache_;
};

QTEST_MAIN(ReportExportWindowsTest)
#include "ReportExportWindowsTest.moc"
