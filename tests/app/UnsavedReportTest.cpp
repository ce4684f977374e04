// SPDX-License-Identifier: MIT
// A report with points that no file holds: "Выход", the system's close command and
// "Загрузить файл..." ask whether to write it first and do as answered; a report that its
// file holds closes and loads without a word.
#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <string>

#include "ScriptedDialog.h"
#include "common/RecordingMessages.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/Locale.h"
#include "ProgramWindows.h"
#include "WindowDriver.h"

using namespace zomir;
using namespace zomir::test;

namespace {

using Answer = MessageSink::Answer;

// Matched word for word in AskedMessages::questions(), so rewording the program's question makes
// the count 0 and fails the tests that expect 1.
const char* const kNotSaved = "Отчет не записан в файл. Записать его?";

// The way the user ends the program.
enum class Way { ExitButton, CloseCommand };

// Needs a main window that has been shown, because windowHandle() is null until the native window
// exists; init() sees to that by waiting for the window to become active.
void CloseBy(Way way)
{
    if (way == Way::ExitButton)
        Click(mainWindow(), "BitBtn1");
    else
        mainWindow()->windowHandle()->close();  // as the window manager's close arrives
}

// Runs `close` inside the program's event loop: 0 when the program ended, 2 when it stayed.
int EndInsideLoop(const std::function<void()>& close)
{
    // The zero timer is queued before exec() and fires once the loop runs; an exit() called before
    // exec() would have no effect. If the window is gone after `close`, no code is set here, so a
    // result of 0 has to come from the program ending its own loop.
    QTimer::singleShot(0, mainWindow(), [close] {
        close();
        if (mainWindow()->isVisible())
            QCoreApplication::exit(2);
    });
    // Only against a hang: a program that never ends its loop fails the test with 1.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    // Ten seconds for the whole run. The guard is a local, so it dies on return and cannot stop
    // the loop of a later test.
    guard.start(10000);
    return QApplication::exec();
}

// "Расчет" with the initial texts and the point added under `name`, as the user adds it.
void AddPoint(const char* name)
{
    mainWindow()->calculate();
    pointNameDialog()->NumberEdit->setText(QString::fromUtf8(name));
    pointNameDialog()->addPoint();
}

QString NameAt(int row)
{
    QAbstractItemModel* grid = reportWindow()->ReportStringGrid->model();
    return grid->data(grid->index(row, 0)).toString();
}

// ZOMIR_TEST_DATA has to be a string literal, as it is pasted to "/report" at compile time. Names
// go through Latin-1, so a Cyrillic file name would not survive here, unlike in InDir().
std::string Fixture(const char* name)
{
    return QDir(QStringLiteral(ZOMIR_TEST_DATA "/report")).filePath(QString::fromLatin1(name)).toStdString();
}

// Records the boxes; while the question is open it can close the main window once more, as
// a session that ends would.
class AskedMessages : public RecordingMessages {
public:
    // The flag is cleared before close(), or a question raised by that nested close would close
    // again without end. The outer question is recorded after the nested close returns, so a
    // second question would show up as a count of 2.
    Answer YesNoCancelQuestion(const std::string& text) override
    {
        if (closeAgainWhenAsked) {
            closeAgainWhenAsked = false;
            mainWindow()->close();
        }
        return RecordingMessages::YesNoCancelQuestion(text);
    }
    // Each entry adds 1 when both its kind and its text match, otherwise 0; other questions and
    // errors are left out of the count.
    int questions() const
    {
        int count = 0;
        for (const Entry& e : entries)
            count += e.kind == Kind::YesNoCancel && e.text == kNotSaved;
        return count;
    }
    bool errorShown() const
    {
        for (const Entry& e : entries)
            if (e.kind == Kind::Error)
                return true;
        return false;
    }
    bool closeAgainWhenAsked = false;
};

} // namespace

// Declared ahead because Before names the class in its signature, while the class body comes after
// the metatype declaration.
class UnsavedReportTest;
// What a test does to the report before the program ends.
using Before = std::function<void(UnsavedReportTest&)>;
// Lets a Before travel through a test data column, which stores its values as QVariant; it has to
// stand outside any namespace.
Q_DECLARE_METATYPE(Before)

class UnsavedReportTest : public QObject {
    Q_OBJECT

private slots:
    // When this fails, Qt Test runs none of the test functions, so none of them works with a
    // folder that could not be made.
    void initTestCase() { QVERIFY(dir_.isValid()); }
    void init();
    void cleanup();

    void endAsksAndDoesAsAnswered_data();
    void endAsksAndDoesAsAnswered();
    void nothingUnsavedEndsAtOnce_data();
    void nothingUnsavedEndsAtOnce();
    void endedWhileReportWindowIsOpen_data();
    void endedWhileReportWindowIsOpen();
    void loadAsksFirst_data();
    void loadAsksFirst();

private:
    // A name in the test's folder; "" stays "" (a cancelled dialog).
    std::string InDir(const QString& name) const
    {
        return name.isEmpty() ? std::string() : QDir(dir_.path()).filePath(name).toStdString();
    }
    // Appends and does not replace: in loadAsksFirst() these names follow the one set for the
    // earlier save.
    void ScriptSave(const QStringList& names)
    {
        for (const QString& name : names)
            save_.names.push_back(InDir(name));
    }

    // One folder serves the whole run and is deleted with the test object; init() empties it
    // between data rows.
    QTemporaryDir dir_;
    AskedMessages messages_;
    ScriptedDialog save_;
    ScriptedDialog open_;
};

// Runs before every data row. The recorder and both scripted dialogs are reset in place, so the
// pointers handed out below stay valid. The recorder is installed before StartWindows(), so that a
// message shown during the start is caught too.
void UnsavedReportTest::init()
{
    messages_ = AskedMessages{};
    save_ = ScriptedDialog{};
    open_ = ScriptedDialog{};
    SetMessages(&messages_);
    StartWindows();
    Dialogs().setReportFileDialog(FileDialogRole::Save, &save_);
    Dialogs().setReportFileDialog(FileDialogRole::Open, &open_);
    // Fixed here so that neither the machine's regional settings nor a format left by another test
    // can change the outcome.
    SetCurrentNumberFormat(NumberFormat{".", ","});
    mainWindow()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
    // A "отчет.okz" left by an earlier row would make the QFile::exists() checks pass or fail for
    // the wrong reason.
    for (const QString& name : QDir(dir_.path()).entryList(QDir::Files))
        QFile::remove(QDir(dir_.path()).filePath(name));
}

void UnsavedReportTest::cleanup()
{
    // The windows go first, while the recorder they may still report to is installed.
    DestroyWindows();
    SetMessages(nullptr);
}

// Two ways times five answers give ten rows. Way and Answer travel as int and are cast back in the
// test. After "Да" the program is expected to end only if the file was really written: a cancelled
// dialog or a failed save keeps it open.
void UnsavedReportTest::endAsksAndDoesAsAnswered_data()
{
    QTest::addColumn<int>("way");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("saveNames");  // "" cancels the save dialog
    QTest::addColumn<bool>("ended");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("failed");
    const struct {
        Way way;
        const char* tag;
    } ways[] = {{Way::ExitButton, "Выход"}, {Way::CloseCommand, "close command"}};
    for (const auto& w : ways) {
        const int way = int(w.way);
        QTest::addRow("%s, Да, written", w.tag) << way << int(Answer::Yes) << QStringList{"отчет.okz"} << true << true
                                                << false;
        QTest::addRow("%s, Да, save dialog cancelled", w.tag)
            << way << int(Answer::Yes) << QStringList{""} << false << false << false;
        // The folder in this path does not exist, so the write fails; the row expects an error box
        // and a program that stays.
        QTest::addRow("%s, Да, save fails", w.tag)
            << way << int(Answer::Yes) << QStringList{"нет такой папки/отчет.okz"} << false << false << true;
        QTest::addRow("%s, Нет", w.tag) << way << int(Answer::No) << QStringList{} << true << false << false;
        QTest::addRow("%s, Отмена", w.tag) << way << int(Answer::Cancel) << QStringList{} << false << false << false;
    }
}

void UnsavedReportTest::endAsksAndDoesAsAnswered()
{
    QFETCH(int, way);
    QFETCH(int, answer);
    QFETCH(QStringList, saveNames);
    QFETCH(bool, ended);
    QFETCH(bool, written);
    QFETCH(bool, failed);
    AddPoint("К-1");
    // Adding the point must show no message, or entries[0] below would not be the question.
    QVERIFY(messages_.entries.empty());
    ScriptSave(saveNames);
    messages_.replies = {Answer(answer)};

    // A hang returns 1 from the guard, which matches neither expected value.
    QCOMPARE(EndInsideLoop([way] { CloseBy(Way(way)); }), ended ? 0 : 2);
    QCOMPARE(messages_.questions(), 1);
    QCOMPARE(messages_.entries[0].kind, RecordingMessages::Kind::YesNoCancel);
    QCOMPARE(messages_.errorShown(), failed);
    // "Да" opens the save dialog exactly once even when it is cancelled or the write fails; there
    // is no second try.
    QCOMPARE(save_.shown(), Answer(answer) == Answer::Yes ? 1 : 0);
    QCOMPARE(mainWindow()->isVisible(), !ended);
    QCOMPARE(QFile::exists(QString::fromStdString(InDir("отчет.okz"))), written);
    // Whoever stays keeps the point, still unsaved: the next try asks again.
    QCOMPARE(NameAt(0), QStringLiteral("К-1"));
    // The mark follows the file and not the ending: with "Нет" the program ends, yet the report
    // still counts as unsaved.
    QCOMPARE(reportWindow()->model().Unsaved(), !written);
}

void UnsavedReportTest::nothingUnsavedEndsAtOnce_data()
{
    QTest::addColumn<Before>("before");
    QTest::newRow("report never made") << Before([](UnsavedReportTest&) {});
    QTest::newRow("report window opened, nothing added") << Before([](UnsavedReportTest&) { reportWindow(); });
    // The points keep their inputs, which the okz file leaves out; it holds every row's cells.
    QTest::newRow("points written to okz") << Before([](UnsavedReportTest& t) {
        AddPoint("К-1");
        AddPoint("К-2");
        t.save_.names = {t.InDir("отчет.okz")};
        reportWindow()->saveReport();
    });
    QTest::newRow("points written as project") << Before([](UnsavedReportTest& t) {
        AddPoint("К-1");
        t.save_.names = {t.InDir("проект.zomir")};
        reportWindow()->saveReport();
    });
    QTest::newRow("file loaded") << Before([](UnsavedReportTest& t) {
        t.open_.names = {Fixture("three.okz")};
        reportWindow()->loadReport();
    });
    QTest::newRow("file named at start") << Before([](UnsavedReportTest&) {
        reportWindow()->loadReportFrom(Fixture("three.okz"));
    });
    // The added point is deleted again, which leaves the rows the file holds, so no question is
    // expected despite the edits. MouseUp() picks the row that deleteRow() then removes.
    QTest::newRow("file loaded, a point added and deleted") << Before([](UnsavedReportTest& t) {
        t.open_.names = {Fixture("five.okz")};
        reportWindow()->loadReport();
        AddPoint("К-9");
        reportWindow()->model().MouseUp(0, 5);
        reportWindow()->deleteRow();
    });
}

void UnsavedReportTest::nothingUnsavedEndsAtOnce()
{
    QFETCH(Before, before);
    before(*this);
    // The first unexpected message becomes the failure text; the condition keeps entries[0] from
    // being read when the list is empty.
    QVERIFY2(messages_.entries.empty(), messages_.entries.empty() ? "" : messages_.entries[0].text.c_str());
    // The steps may have opened dialogs themselves, so the count is taken first. After one save it
    // is 1, and it must still be 1 once the program has ended.
    const int dialogsShown = save_.shown() + open_.shown();
    QCOMPARE(EndInsideLoop([] { CloseBy(Way::ExitButton); }), 0);
    QVERIFY(messages_.entries.empty());
    QCOMPARE(save_.shown() + open_.shown(), dialogsShown);
    QVERIFY(!mainWindow()->isVisible());
}

void UnsavedReportTest::endedWhileReportWindowIsOpen_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closedAgainWhileAsked");
    QTest::addColumn<bool>("ended");
    // Three answers, each with and without the second close, give six rows; the second close must
    // not change the expected ending.
    for (const bool again : {false, true}) {
        const char* tag = again ? ", closed again while asked" : "";
        QTest::addRow("Нет%s", tag) << int(Answer::No) << again << true;
        QTest::addRow("Отмена%s", tag) << int(Answer::Cancel) << again << false;
        QTest::addRow("Да%s", tag) << int(Answer::Yes) << again << true;
    }
}

// The report window is open (modal) when the system closes the main window: one question,
// and the answer holds; staying leaves the report window open.
void UnsavedReportTest::endedWhileReportWindowIsOpen()
{
    QFETCH(int, answer);
    QFETCH(bool, closedAgainWhileAsked);
    QFETCH(bool, ended);
    AddPoint("К-1");
    save_.names = {InDir("отчет.okz")};
    messages_.replies = {Answer(answer)};
    messages_.closeAgainWhenAsked = closedAgainWhileAsked;
    // Both flags are set by the nested lambdas through references and stay alive because
    // EndInsideLoop() returns after those lambdas have run.
    bool reportOpenWhenAsked = false;
    bool reportOpenAfterStaying = false;

    const int result = EndInsideLoop([&] {
        // The report window's own loop runs the close.
        QTimer::singleShot(0, mainWindow(), [&] {
            // Proves the close arrived while the report window was modal; without this check the
            // test could pass with that window not yet open.
            reportOpenWhenAsked = QApplication::activeModalWidget() == reportWindow();
            CloseBy(Way::CloseCommand);
            if (mainWindow()->isVisible()) {
                reportOpenAfterStaying = reportWindow()->isVisible();
                // Lets showReport() return. Otherwise the outer lambda would hang there,
                // EndInsideLoop() would not reach its exit(2), and the guard would end the run
                // with 1.
                reportWindow()->reject();
            }
        });
        // Blocks in the report window's modal loop, so the timer above has to be queued before
        // this call.
        mainWindow()->showReport();
    });
    QCOMPARE(result, ended ? 0 : 2);
    QVERIFY(reportOpenWhenAsked);
    QCOMPARE(messages_.questions(), 1);
    QCOMPARE(reportOpenAfterStaying, !ended);
    QCOMPARE(reportWindow()->model().Unsaved(), Answer(answer) != Answer::Yes);
}

void UnsavedReportTest::loadAsksFirst_data()
{
    QTest::addColumn<bool>("saveFirst");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("saveNames");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("failed");
    // The scripted answer is "Отмена" on purpose: if the question did come up, the load would be
    // called off and the row would fail.
    QTest::newRow("written report, no question")
        << true << int(Answer::Cancel) << QStringList{} << false << true << true << false;
    QTest::newRow("Да, written, then loaded")
        << false << int(Answer::Yes) << QStringList{"отчет.okz"} << true << true << true << false;
    QTest::newRow("Да, save dialog cancelled")
        << false << int(Answer::Yes) << QStringList{""} << true << false << false << false;
    QTest::newRow("Да, save fails")
        << false << int(Answer::Yes) << QStringList{"нет такой папки/отчет.okz"} << true << false << false << true;
    QTest::newRow("Нет, loaded") << false << int(Answer::No) << QStringList{} << true << true << false << false;
    QTest::newRow("Отмена") << false << int(Answer::Cancel) << QStringList{} << true << false << false << false;
}

// "Загрузить файл..." over points that no file holds asks before the open dialog; a report
// that its file holds is replaced without a word.
void UnsavedReportTest::loadAsksFirst()
{
    QFETCH(bool, saveFirst);
    QFETCH(int, answer);
    QFETCH(QStringList, saveNames);
    QFETCH(bool, asked);
    QFETCH(bool, loaded);
    QFETCH(bool, written);
    QFETCH(bool, failed);
    // The name differs from "К-1", the first name in three.okz, so NameAt(0) tells whether the
    // report was replaced.
    AddPoint("П-1");
    if (saveFirst) {
        save_.names = {InDir("отчет.okz")};
        reportWindow()->saveReport();
    }
    // Leaves the preparing save out of the count: with saveFirst the total is 1 before the click
    // and must still be 1 after it, a difference of 0.
    const int savesBefore = save_.shown();
    ScriptSave(saveNames);
    messages_.replies = {Answer(answer)};
    open_.names = {Fixture("three.okz")};

    QTest::mouseClick(reportWindow()->LoadFileButton, Qt::LeftButton);
    QCOMPARE(messages_.questions(), asked ? 1 : 0);
    QCOMPARE(messages_.errorShown(), failed);
    QCOMPARE(save_.shown() - savesBefore, asked && Answer(answer) == Answer::Yes ? 1 : 0);
    // The file name is scripted in every row, so a count of 0 means the open dialog was not
    // reached, as after "Отмена" or a failed save.
    QCOMPARE(open_.shown(), loaded ? 1 : 0);
    QCOMPARE(NameAt(0), loaded ? QStringLiteral("К-1") : QStringLiteral("П-1"));
    QCOMPARE(QFile::exists(QString::fromStdString(InDir("отчет.okz"))), written);
    QCOMPARE(reportWindow()->model().Unsaved(), !loaded);
}

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(UnsavedReportTest)
#include "UnsavedReportTest.moc"
