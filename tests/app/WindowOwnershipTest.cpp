// SPDX-License-Identifier: MIT
// Who owns which window: the dialogs built alone with only what they need, telling their owner
// by signals; at start only the main window exists, and a window made late shows what it would
// have shown had it been there from the start. The program's own dialogs belong to the window
// that opens them.
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>
#include <functional>
#include <utility>

#include "calc/CalcRecord.h"
#include "common/RecordingMessages.h"
#include "NetworkWindow.h"
#include "platform/DialogSet.h"
#include "platform/Dialogs.h"
#include "platform/Locale.h"
#include "ProgramWindows.h"
#include "ReachWindow.h"
#include "WindowDriver.h"

using namespace zomir;
using namespace zomir::test;

namespace {

// Everything a window shows in its labels, edits and grids, by the controls' names.
QStringList Shown(QWidget* window)
{
    QStringList shown;
    for (QLabel* label : window->findChildren<QLabel*>())
        if (!label->objectName().isEmpty())
            shown << label->objectName() + QLatin1Char('=') + label->text();
    for (QLineEdit* edit : window->findChildren<QLineEdit*>())
        if (!edit->objectName().isEmpty())
            shown << edit->objectName() + QLatin1Char('=') + edit->text();
    for (QTableView* grid : window->findChildren<QTableView*>()) {
        const QAbstractItemModel* model = grid->model();
        for (int r = 0; r < model->rowCount(); ++r)
            for (int c = 0; c < model->columnCount(); ++c)
                shown << QStringLiteral("%1[%2,%3]=%4").arg(grid->objectName()).arg(c).arg(r).arg(
                             model->data(model->index(r, c)).toString());
    }
    shown.sort();
    return shown;
}

QWidget* OwnedWindow(const QString& name)
{
    return mainWindow()->findChild<QWidget*>(name);
}

QWidget* MakeWindow(const QString& name)
{
    if (name == QLatin1String("ResultForm"))
        return resultsWindow();
    if (name == QLatin1String("ReportForm"))
        return reportWindow();
    qFatal("no window %s", qPrintable(name));
    return nullptr;
}

void SendLocaleChange()
{
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(qApp, &change);
}

void AddPoint(const QString& name)
{
    pointNameDialog()->NumberEdit->setText(name);
    pointNameDialog()->addPoint();
}

using Steps = std::function<void()>;
using WindowOf = std::function<QWidget*()>;

ReachWindow* ReachOf()
{
    mainWindow()->showAnalysis();
    return mainWindow()->findChild<ReachWindow*>();
}

NetworkWindow* NetworkOf()
{
    reportWindow()->openNetwork();
    return &reportWindow()->networkWindow();
}

} // namespace

Q_DECLARE_METATYPE(Steps)
Q_DECLARE_METATYPE(WindowOf)

class WindowOwnershipTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallRegionalSettingsHook(); }
    void init()
    {
        messages_.Clear();
        SetMessages(&messages_);
        SetCurrentNumberFormat(NumberFormat{".", ","});
    }
    void cleanup()
    {
        DestroyWindows();
        SetMessages(nullptr);
    }

    void deviceDialogAlone()
    {
        CalcRecord record;
        DeviceDialog dialog(record);
        QSignalSpy texts(&dialog, &DeviceDialog::deviceTextsChanged);
        QSignalSpy status(&dialog, &DeviceDialog::statusDDChanged);

        // "Да" with a rating that is no number: the texts change, the verdict does not.
        dialog.findChild<QComboBox*>(QStringLiteral("TokAVnomComboBox"))->setEditText(QStringLiteral("abc"));
        dialog.confirmDevice();
        QCOMPARE(messages_.entries.size(), size_t(1));
        QCOMPARE(texts.count(), 1);
        QCOMPARE(status.count(), 0);

        dialog.findChild<QComboBox*>(QStringLiteral("TokAVnomComboBox"))->setEditText(QStringLiteral("16"));
        dialog.confirmDevice();
        QCOMPARE(record.TokSR, 176.0);
        QCOMPARE(texts.count(), 2);
        QCOMPARE(status.count(), 1);
        QCOMPARE(status.at(0).at(0).toString(), QString::fromStdString(record.StatusDDText));

        dialog.resetDevice();
        QCOMPARE(record.TokSR, -1.0);
        QCOMPARE(texts.count(), 3);
        QCOMPARE(status.count(), 2);
        QCOMPARE(status.at(1).at(0).toString(), QString::fromStdString(record.StatusDDText));
    }

    // "Да" hands the name over and leaves the dialog open: only its owner knows whether the
    // report took the point.
    void pointNameDialogAlone()
    {
        PointNameDialog dialog;
        QSignalSpy named(&dialog, &PointNameDialog::pointNamed);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.NumberEdit->setText(QStringLiteral("К-1"));
        QTest::mouseClick(dialog.OKButton, Qt::LeftButton);
        QCOMPARE(named.count(), 1);
        QCOMPARE(named.at(0).at(0).toString(), QStringLiteral("К-1"));
        QVERIFY(dialog.isVisible());
        QTest::mouseClick(dialog.CancelBitBtn, Qt::LeftButton);
        QCOMPARE(named.count(), 1);
    }

    void deleteAllDialogAlone()
    {
        DeleteAllDialog dialog;
        QSignalSpy confirmed(&dialog, &DeleteAllDialog::deleteAllConfirmed);
        dialog.show();
        QTest::mouseClick(dialog.CancelBitBtn, Qt::LeftButton);
        QCOMPARE(confirmed.count(), 0);
        dialog.show();
        QTest::mouseClick(dialog.OKBitBtn, Qt::LeftButton);
        QCOMPARE(confirmed.count(), 1);
        QVERIFY(!dialog.isVisible());
    }

    // The report window's "Удалить все" empties the report through its own dialog's signal.
    void deleteAllEmptiesOwnersReport()
    {
        ScriptedDialogSet dialogs;
        ReportWindow report(dialogs);
        report.model().EditTable().SetCell(0, 0, "К-1");
        report.model().SetRowCount(20);
        emit report.deleteAllDialog().deleteAllConfirmed();
        QCOMPARE(report.table().RowCount(), 14);
        QCOMPARE(report.table().Cell(0, 0), std::string());
        QCOMPARE(&report.deleteAllDialog(), &report.deleteAllDialog());
    }

    void startMakesOnlyTheMainWindow()
    {
        StartWindows();
        QVERIFY(mainWindow()->findChildren<QDialog*>().isEmpty());
        QVERIFY(!mainWindow()->findChild<ReachWindow*>());
        // Asked for, each window is made once, under its automation name, and kept.
        const std::pair<std::function<QWidget*()>, const char*> windows[] = {
            {[] { return resultsWindow(); }, "ResultForm"},       {[] { return deviceDialog(); }, "DeviceDefenceForm"},
            {[] { return pointNameDialog(); }, "AskNumberForm"}, {[] { return reportWindow(); }, "ReportForm"},
            {[] { return deleteAllDialog(); }, "DeleteAllReportForm"}, {[] { return aboutDialog(); }, "AboutProgramForm"},
        };
        for (const auto& [make, name] : windows) {
            QWidget* window = make();
            QCOMPARE(window->objectName(), QString::fromLatin1(name));
            QCOMPARE(make(), window);
            QCOMPARE(mainWindow()->findChildren<QWidget*>(QString::fromLatin1(name)).size(), 1);
            QVERIFY(window->isWindow());
        }
    }

    // The program as the executable builds it, with the platform's dialogs: each action opens
    // its own dialog, modal in front of the window that asked for it and kept by that window.
    void platformDialogsBelongToTheirWindow_data()
    {
        QTest::addColumn<WindowOf>("window");
        QTest::addColumn<Steps>("action");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("acceptMode");  // of a file dialog; -1: the print preview
        const WindowOf report = [] { return reportWindow(); };
        const int save = QFileDialog::AcceptSave;
        QTest::newRow("report saved") << report << Steps([] { reportWindow()->saveReport(); }) << "SaveDialog" << save;
        QTest::newRow("report loaded") << report << Steps([] { reportWindow()->loadReport(); }) << "OpenDialog"
                                       << int(QFileDialog::AcceptOpen);
        QTest::newRow("note as PDF") << report << Steps([] { reportWindow()->saveNotePdf(); }) << "SavePdfDialog" << save;
        QTest::newRow("note printed") << report << Steps([] { reportWindow()->printNote(); }) << "PrintPreviewDialog"
                                      << -1;
        const WindowOf network = [] { return NetworkOf(); };
        QTest::newRow("network as PNG") << network << Steps([] { NetworkOf()->savePng(); }) << "SavePngDialog" << save;
        QTest::newRow("network as SVG") << network << Steps([] { NetworkOf()->saveSvg(); }) << "SaveSvgDialog" << save;
        const WindowOf reach = [] { return ReachOf(); };
        QTest::newRow("reach as PNG") << reach << Steps([] { ReachOf()->savePng(); }) << "SavePngDialog" << save;
        QTest::newRow("reach as SVG") << reach << Steps([] { ReachOf()->saveSvg(); }) << "SaveSvgDialog" << save;
    }

    void platformDialogsBelongToTheirWindow()
    {
        QFETCH(WindowOf, window);
        QFETCH(Steps, action);
        QFETCH(QString, dialog);
        QFETCH(int, acceptMode);

        ProgramWindow() = StartProgram(std::make_unique<PlatformDialogSet>());
        QVERIFY(!dynamic_cast<ScriptedDialogSet*>(&mainWindow()->dialogs()));
        mainWindow()->calculate();
        QWidget* owner = window();
        QWidget* shown = nullptr;
        for (int showing = 0; showing < 2; ++showing) {
            WhenModalOpens([&](QWidget* modal) {
                shown = modal;
                QCOMPARE(modal->objectName(), dialog);
                QCOMPARE(modal->parentWidget(), owner);
                if (acceptMode >= 0)
                    QCOMPARE(int(qobject_cast<QFileDialog*>(modal)->acceptMode()), acceptMode);
                modal->close();
            });
            QWidget* const before = std::exchange(shown, nullptr);
            action();
            QVERIFY2(shown, "no dialog opened");
            // Shown again, it is the same dialog, kept by its window.
            if (showing == 1)
                QCOMPARE(shown, before);
        }
        QCOMPARE(owner->findChildren<QDialog*>(dialog, Qt::FindDirectChildrenOnly).size(), 1);
        QVERIFY(messages_.entries.empty());
        for (QWidget* top : QApplication::topLevelWidgets())
            top->close();
    }

    // Each case runs twice on a fresh program: once with the window made before the steps, as
    // at start before, and once with the window made only after them. The report lives in
    // its window, so the first point added makes the window, still unseen.
    void lateWindowShowsTheSame_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<bool>("madeBySteps");
        const auto calculate = [] { mainWindow()->calculate(); };
        const auto confirmDevice = [] { deviceDialog()->confirmDevice(); };

        QTest::newRow("results after the device dialog") << "ResultForm" << Steps(confirmDevice) << false;
        QTest::newRow("results after the device and a calculation") << "ResultForm" << Steps([=] {
            confirmDevice();
            calculate();
        }) << false;
        QTest::newRow("results after a calculation, then the device") << "ResultForm" << Steps([=] {
            calculate();
            confirmDevice();
        }) << false;
        QTest::newRow("results after a device reset") << "ResultForm" << Steps([=] {
            confirmDevice();
            deviceDialog()->resetDevice();
        }) << false;
        QTest::newRow("results after a failed calculation that followed a good one") << "ResultForm" << Steps([=] {
            confirmDevice();
            calculate();
            TypeInto(Child(mainWindow(), "LengthLine1Edit"), "x");
            calculate();
        }) << false;
        // Written with the separators of the calculation's time, not of the window's.
        QTest::newRow("results after a regional-settings change") << "ResultForm" << Steps([=] {
            SetCurrentNumberFormat(NumberFormat{"#", "_"});
            TypeInto(Child(mainWindow(), "LengthLine1Edit"), "2000");
            calculate();
            SendLocaleChange();
        }) << false;
        QTest::newRow("report after points were added") << "ReportForm" << Steps([=] {
            calculate();
            AddPoint(QStringLiteral("К-1"));
            AddPoint(QStringLiteral("К-1"));  // refused: a duplicate
            AddPoint(QStringLiteral("К-2"));
        }) << true;
        QTest::newRow("report after a regional-settings change") << "ReportForm" << Steps([=] {
            SetCurrentNumberFormat(NumberFormat{"#", "_"});
            SendLocaleChange();
            TypeInto(Child(mainWindow(), "LengthLine1Edit"), "2000");
            calculate();
            AddPoint(QStringLiteral("К-1"));
        }) << true;
    }

    void lateWindowShowsTheSame()
    {
        QFETCH(QString, window);
        QFETCH(Steps, steps);
        QFETCH(bool, madeBySteps);

        CreateWindows();
        MakeWindow(window);
        steps();
        const QStringList early = Shown(MakeWindow(window));
        const std::vector<RecordingMessages::Entry> earlyMessages = messages_.entries;
        DestroyWindows();

        messages_.Clear();
        SetCurrentNumberFormat(NumberFormat{".", ","});
        CreateWindows();
        steps();
        if (madeBySteps)
            QVERIFY(OwnedWindow(window) && !OwnedWindow(window)->isVisible());
        else
            QVERIFY(!OwnedWindow(window));
        const QStringList late = Shown(MakeWindow(window));
        QCOMPARE(late, early);
        QCOMPARE(messages_.entries.size(), earlyMessages.size());
        // The steps changed what the window shows.
        CreateWindows();
        QVERIFY(Shown(MakeWindow(window)) != late);
    }

private:
    RecordingMessages messages_;
};

QTEST_MAIN(WindowOwnershipTest)
#include "WindowOwnershipTest.moc"
