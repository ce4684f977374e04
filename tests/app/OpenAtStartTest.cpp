// SPDX-License-Identifier: MIT
// A report file named on the command line: the report window opens as its menu item opens it
// and loads the file inside its own loop, with the boxes and questions of "Загрузить файл...".
#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <deque>
#include <string>
#include <vector>

#include "platform/Locale.h"
#include "ScriptedDialog.h"
#include "common/PlatformError.h"
#include "common/RecordingMessages.h"
#include "Launch.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "ProgramWindows.h"
#include "report/ReportFile.h"
#include "system/System.h"
#include "ReportWindow.h"

using namespace zomir;
using namespace zomir::test;

namespace {

// The filled rows of the grid, cells joined with "|".
QStringList FilledRows()
{
    QAbstractItemModel* model = reportWindow()->ReportStringGrid->model();
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->data(model->index(r, c)).toString();
        if (!cells[0].isEmpty())
            rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// What the user sees once the report window is showing and everything queued before it ran.
struct Seen {
    bool done = false;
    bool reportModal = false;
    QStringList rows;
    int rowCount = 0;
};

// Watches for the report window being shown (it is made only when first needed, so the whole
// application is watched); then queues a look, which runs after the load that was queued
// before the window's loop started, and closes the window.
class ReportWatcher : public QObject {
public:
    explicit ReportWatcher(Seen& seen) : seen_(seen) { qApp->installEventFilter(this); }
    ~ReportWatcher() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched->objectName() == QLatin1String("ReportForm") && event->type() == QEvent::Show) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    seen_.reportModal = QApplication::activeModalWidget() == reportWindow();
                    seen_.rows = FilledRows();
                    seen_.rowCount = reportWindow()->ReportStringGrid->model()->rowCount();
                    seen_.done = true;
                    reportWindow()->accept();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    Seen& seen_;
};

std::string Fixture(const char* name)
{
    return QDir(QStringLiteral(ZOMIR_TEST_DATA "/report")).filePath(QString::fromLatin1(name)).toStdString();
}

const char* const kDamaged = "Формат файла поврежден. Продолжить загрузку данных?";
const QString kK1 = QStringLiteral("К-1|12.11|41.02|0.00|0.00|40|52.11|41.02|66.32|3483|---|---");
const QString kD1 = QStringLiteral("Д-1|1.00|2.00|3.00|4.00|||||||");
const QString kTp5 = QStringLiteral("ТП-5а|1.60|4.30|0.50|0.10|15|17.10|4.40|17.66|13081|660|Тср < 5 с");

} // namespace

using Entries = std::vector<std::pair<RecordingMessages::Kind, std::string>>;

// The error box's text when a folder is opened as a report: the system's answer to reading it
// ("I/O error 21", EISDIR, on Linux; "File access denied" on Windows).
std::string FolderReadText()
{
    std::string bytes;
    const sys::ErrorCode code = sys::ReadWholeFile(Fixture(""), bytes);
    try {
        ThrowInOutError(code);
    } catch (const InOutError& error) {
        return error.what();
    }
    return {};
}
Q_DECLARE_METATYPE(Entries)
Q_DECLARE_METATYPE(std::string)

class OpenAtStartTest : public QObject {
    Q_OBJECT

private slots:
    // A fresh program for each file, as the executable starts: the report window is made for
    // the file.
    void init()
    {
        CreateWindows();
        SetMessages(&messages_);
        Dialogs().setReportFileDialog(FileDialogRole::Open, &open_);
        // The texts the checks expect are written with "." whatever the machine's settings.
        SetCurrentNumberFormat(NumberFormat{".", ","});
    }
    void cleanup()
    {
        SetMessages(nullptr);
        DestroyWindows();
    }

    void opensInReportWindow_data()
    {
        QTest::addColumn<std::string>("file");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QStringList>("dialogNames");  // what the open dialog answers, if shown
        QTest::addColumn<Entries>("boxes");
        QTest::addColumn<int>("dialogShown");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("rowCount");
        using K = RecordingMessages::Kind;

        QTest::addRow("three rows") << Fixture("three.okz") << QList<bool>{} << QStringList{} << Entries{} << 0
                                    << QStringList{kK1, FilledRows3()[1], kTp5} << 14;
        QTest::addRow("twenty rows") << Fixture("twenty.okz") << QList<bool>{} << QStringList{} << Entries{} << 0
                                     << Twenty() << 20;
        QTest::addRow("damaged, OK loads it")
            << Fixture("damaged.okz") << QList<bool>{true} << QStringList{} << Entries{{K::Question, kDamaged}} << 0
            << QStringList{kK1, kD1, kTp5} << 14;
        QTest::addRow("damaged, Cancel shows the open dialog, cancelled")
            << Fixture("damaged.okz") << QList<bool>{false} << QStringList{} << Entries{{K::Question, kDamaged}} << 1
            << QStringList{} << 14;
        QTest::addRow("damaged, Cancel, another file chosen")
            << Fixture("damaged.okz") << QList<bool>{false} << QStringList{QString::fromStdString(Fixture("three.okz"))}
            << Entries{{K::Question, kDamaged}} << 1 << FilledRows3() << 14;
        QTest::addRow("project") << Fixture("two points.zomir") << QList<bool>{} << QStringList{} << Entries{} << 0
                                 << QStringList{kK1, kTp5} << 14;
        QTest::addRow("missing file") << Fixture("нет.okz") << QList<bool>{} << QStringList{}
                                      << Entries{{K::Error, "File not found"}} << 0 << QStringList{} << 14;
        QTest::addRow("a folder") << Fixture("") << QList<bool>{} << QStringList{} << Entries{{K::Error, FolderReadText()}}
                                  << 0 << QStringList{} << 14;
    }

    void opensInReportWindow()
    {
        QFETCH(std::string, file);
        QFETCH(QList<bool>, answers);
        QFETCH(QStringList, dialogNames);
        QFETCH(Entries, boxes);
        QFETCH(int, dialogShown);
        QFETCH(QStringList, rows);
        QFETCH(int, rowCount);

        messages_.Clear();
        messages_.answers.assign(answers.begin(), answers.end());
        open_.names.clear();
        for (const QString& name : dialogNames)
            open_.names.push_back(name.toStdString());
        open_.offered.clear();

        Seen seen;
        ReportWatcher watcher(seen);
        OpenReportAtStart(*mainWindow(), file);
        QVERIFY(!seen.done);  // nothing happens before the event loop runs
        QVERIFY(!mainWindow()->findChild<ReportWindow*>());
        QTRY_VERIFY(seen.done);

        QVERIFY(seen.reportModal);
        Entries shownBoxes;
        QString shownTexts;
        for (const auto& entry : messages_.entries) {
            shownBoxes.emplace_back(entry.kind, entry.text);
            shownTexts += QString::fromStdString(entry.text) + ';';
        }
        QVERIFY2(shownBoxes == boxes, qPrintable(shownTexts));
        QCOMPARE(open_.shown(), dialogShown);
        QCOMPARE(seen.rows, rows);
        QCOMPARE(seen.rowCount, rowCount);
        QVERIFY(!reportWindow()->isVisible());
    }

private:
    static QStringList FilledRows3()
    {
        return {kK1, QStringLiteral("Щит №2|12.11|41.02|1,234.57|3.40|0|1,246.68|44.42|1,247.47|185|176|Тср < 0,4 с"),
                kTp5};
    }
    static QStringList Twenty()
    {
        QStringList rows;
        for (int i = 1; i <= 20; ++i) {
            QStringList cells{QStringLiteral("Т-%1").arg(i)};
            for (int c = 1; c <= 11; ++c)
                cells << QString::number(i * 10 + c);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    RecordingMessages messages_;
    ScriptedDialog open_;
};

QTEST_MAIN(OpenAtStartTest)
#include "OpenAtStartTest.moc"
