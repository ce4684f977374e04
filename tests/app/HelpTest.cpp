// SPDX-License-Identifier: MIT
// Help: which topic F1 asks for, the pages that come with the program, and the viewer next to
// a modal dialog.
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextBrowser>
#include <QtTest>

#include "common/MessageSink.h"
#include "common/RecordingMessages.h"
#include "DeleteAllDialog.h"
#include "DeviceDialog.h"
#include "MainWindow.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/HelpViewer.h"
#include "ProgramWindows.h"
#include "ReportWindow.h"

using namespace zomir;
using namespace zomir::test;

class HelpTest : public QObject {
    Q_OBJECT

private:
    RecordingMessages messages;

    static void pressF1(QWidget* window, QWidget* focus)
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        focus->setFocus();
        QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_F1);
    }

    // A real click on one of the viewer's buttons, through its window as the user's would come.
    static void clickViewerButton(const char* name)
    {
        HelpViewer* viewer = CurrentHelpViewer();
        QVERIFY(viewer);
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        auto* button = viewer->findChild<QPushButton*>(QLatin1String(name));
        QVERIFY(button);
        QTest::mouseClick(viewer->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          button->mapTo(viewer, button->rect().center()));
    }

    static void closeViewer()
    {
        if (HelpViewer* viewer = CurrentHelpViewer()) {
            viewer->close();
            QTRY_VERIFY(!CurrentHelpViewer());
        }
    }

private slots:
    void init()
    {
        SetMessages(&messages);
        CreateWindows();
    }
    void cleanup()
    {
        closeViewer();
        DestroyWindows();
        SetMessages(nullptr);
    }

    void dialogContexts_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addRow("rated current field") << "TokAVnomComboBox";
        QTest::addRow("fuse time field") << "TimePPComboBox";
        QTest::addRow("check box") << "TokNRCheckBox";
        QTest::addRow("radio button") << "AVRadioButton";
        QTest::addRow("button falls back to the window") << "BitBtn3";
    }
    void dialogContexts()
    {
        QFETCH(QString, control);
        QDialog* dialog = deviceDialog();
        auto* widget = dialog->findChild<QWidget*>(control);
        QVERIFY(widget);
        widget->setEnabled(true);
        pressF1(dialog, widget);
        QCOMPARE(LastHelpRequest().file, QStringLiteral("help 2.0.hlp"));
        QCOMPARE(LastHelpRequest().context, 34);
        QVERIFY(CurrentHelpViewer());
        QCOMPARE(CurrentHelpViewer()->currentPage(), HelpTopicPath(QStringLiteral("help 2.0.hlp"), 34));
        dialog->hide();
    }

    // F1 in any window: the focused control's context, else its nearest container's, else
    // the window's; the window's help file, else the application-wide one.
    void resolution_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("windowFile");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("context");
        QTest::addRow("field with its own context") << "arc" << "help 2.1.hlp" << "help 2.1.hlp" << 33;
        QTest::addRow("field inside a container") << "length" << "help 2.1.hlp" << "help 2.1.hlp" << 32;
        QTest::addRow("button: the window's") << "button" << "help 2.1.hlp" << "help 2.1.hlp" << 1;
        QTest::addRow("window without a file") << "button" << "" << "help 2.0.hlp" << 1;
    }
    void resolution()
    {
        QFETCH(QString, focus);
        QFETCH(QString, windowFile);
        QFETCH(QString, file);
        QFETCH(int, context);
        QWidget window;
        SetHelpFile(&window, windowFile);
        SetHelpContext(&window, 1);
        SetApplicationHelpFile(QStringLiteral("help 2.0.hlp"));
        auto* frame = new QFrame(&window);
        SetHelpContext(frame, 32);
        auto* length = new QComboBox(frame);
        length->setObjectName(QStringLiteral("length"));
        length->setEditable(true);
        auto* arc = new QLineEdit(frame);
        arc->setObjectName(QStringLiteral("arc"));
        SetHelpContext(arc, 33);
        auto* button = new QPushButton(QStringLiteral("Расчет"), &window);
        button->setObjectName(QStringLiteral("button"));
        button->move(0, 60);
        InstallHelpKey(&window);

        pressF1(&window, window.findChild<QWidget*>(focus));
        QCOMPARE(LastHelpRequest().file, file);
        QCOMPARE(LastHelpRequest().context, context);
        SetApplicationHelpFile(QString());
    }

    // "Помощь" in the main window: the active window's own file wins over the application-wide one.
    void activeWindowHelp()
    {
        QWidget window;
        SetHelpFile(&window, QStringLiteral("help 2.1.hlp"));
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        SetApplicationHelpFile(QStringLiteral("help 2.0.hlp"));
        RequestActiveWindowHelp(1);
        QCOMPARE(LastHelpRequest().file, QStringLiteral("help 2.1.hlp"));
        QCOMPARE(LastHelpRequest().context, 1);
        QCOMPARE(CurrentHelpViewer()->currentPage(), HelpTopicPath(QStringLiteral("help 2.1.hlp"), 1));
        SetApplicationHelpFile(QString());
    }

    void shippedTopics_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("keyword");
        QTest::addRow("2.1 / 1 program") << "help 2.1.hlp" << 1 << "Расчет";
        QTest::addRow("2.1 / 31 transformer") << "help 2.1.hlp" << 31 << "Y/Z-0";
        QTest::addRow("2.1 / 32 lines") << "help 2.1.hlp" << 32 << "параллельных";
        QTest::addRow("2.1 / 33 arc") << "help 2.1.hlp" << 33 << "0..40";
        QTest::addRow("2.0 / 1 general") << "help 2.0.hlp" << 1 << "Зомир";
        QTest::addRow("2.0 / 34 device") << "help 2.0.hlp" << 34 << "Неизвестный тип предохранителя";
        QTest::addRow("2.0 / 35 report") << "help 2.0.hlp" << 35 << "okz";
        QTest::addRow("2.0 / 36 results") << "help 2.0.hlp" << 36 << "Zф-н";
        QTest::addRow("2.0 / 38 note printed") << "help 2.0.hlp" << 38 << "Печать...";
        QTest::addRow("2.0 / 39 note as PDF") << "help 2.0.hlp" << 39 << "zomir --pdf";
        QTest::addRow("2.0 / 40 particulars") << "help 2.0.hlp" << 40 << "Без рамки";
    }
    void shippedTopics()
    {
        QFETCH(QString, file);
        QFETCH(int, context);
        QFETCH(QString, keyword);
        QVERIFY(HelpTopicExists(file, context));
        RequestHelp(file, context);
        HelpViewer* viewer = CurrentHelpViewer();
        QVERIFY(viewer);
        QVERIFY(viewer->isVisible());
        QCOMPARE(viewer->currentPage(), HelpTopicPath(file, context));
        QVERIFY2(viewer->text().contains(keyword), qPrintable(keyword));
        QVERIFY(!viewer->text().contains(QStringLiteral("не найден.")));
    }

    // Every link of every page leads to a page that exists.
    void linksResolve()
    {
        RequestHelp(QStringLiteral("help 2.0.hlp"), 1);
        auto* browser = CurrentHelpViewer()->findChild<QTextBrowser*>(QStringLiteral("HelpBrowser"));
        QVERIFY(browser);
        QDir dir(QStringLiteral(":/help"));
        const QStringList pages = dir.entryList({QStringLiteral("*.html")});
        QVERIFY(pages.contains(QStringLiteral("index.html")));
        static const QRegularExpression href(QStringLiteral("href=\"([^\"#]+)"));
        for (const QString& page : pages) {
            QFile file(dir.filePath(page));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString html = QString::fromUtf8(file.readAll());
            for (auto it = href.globalMatch(html); it.hasNext();) {
                const QString target = it.next().captured(1);
                QVERIFY2(QFile::exists(dir.filePath(target)), qPrintable(page + " -> " + target));
            }
        }
    }

    void missingTopic_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("text");
        QTest::addRow("topic") << "help 2.1.hlp" << 99 << "Раздел 99 справки «help 2.1.hlp» не найден.";
        QTest::addRow("file") << "help 3.0.hlp" << 1 << "Файл справки «help 3.0.hlp» не найден";
        QTest::addRow("no file") << "" << 1 << "справка не предусмотрена";
    }
    void missingTopic()
    {
        QFETCH(QString, file);
        QFETCH(int, context);
        QFETCH(QString, text);
        RequestHelp(QStringLiteral("help 2.0.hlp"), 34);
        RequestHelp(file, context);
        HelpViewer* viewer = CurrentHelpViewer();
        QVERIFY(viewer);
        QVERIFY(!HelpTopicExists(file, context));
        QCOMPARE(viewer->currentPage(), QString());
        QVERIFY2(viewer->text().contains(text), qPrintable(viewer->text()));
        QCOMPARE(LastHelpRequest().context, context);
    }

    // A modal dialog blocks every other window; the viewer opened from it still takes the
    // user's clicks. A window of our own that is not the viewer shows that the click would be
    // refused if the viewer were blocked.
    void viewerUsableBesideModalDialog()
    {
        QPushButton other(QStringLiteral("other"));
        bool otherClicked = false;
        connect(&other, &QPushButton::clicked, this, [&otherClicked] { otherClicked = true; });
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));

        QDialog* dialog = deviceDialog();
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(QApplication::activeModalWidget(), dialog);

        RequestHelp(QStringLiteral("help 2.0.hlp"), 34);
        HelpViewer* viewer = CurrentHelpViewer();
        QVERIFY(viewer);
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        QVERIFY(viewer->isWindow());
        QCOMPARE(viewer->windowModality(), Qt::NonModal);

        auto* contents = viewer->findChild<QPushButton*>(QStringLiteral("ContentsButton"));
        QVERIFY(contents);
        const QPoint inContents = contents->mapTo(viewer, contents->rect().center());
        QTest::mouseClick(viewer->windowHandle(), Qt::LeftButton, Qt::NoModifier, inContents);
        QTRY_COMPARE(viewer->currentPage(), QStringLiteral(":/help/index.html"));

        QTest::mouseClick(other.windowHandle(), Qt::LeftButton, Qt::NoModifier, other.rect().center());
        QTest::qWait(20);
        QVERIFY(!otherClicked);

        // Closing the dialog leaves the viewer open; the next request without a modal window
        // makes it a free window again.
        dialog->hide();
        QVERIFY(viewer->isVisible());
        RequestHelp(QStringLiteral("help 2.1.hlp"), 31);
        QCOMPARE(CurrentHelpViewer(), viewer);
        QCOMPARE(viewer->parentWidget(), nullptr);
        QVERIFY(viewer->isVisible());
    }

    // Help opened from the main window stays usable when a modal dialog opens afterwards, and
    // in a dialog opened from that one: while each runs its event loop the viewer takes real
    // clicks, F1 in the dialog still shows the dialog's topic, and when the dialogs close the
    // viewer is a free window again.
    void viewerUsableWhenDialogOpensLater()
    {
        QPushButton other(QStringLiteral("other"));
        bool otherClicked = false;
        connect(&other, &QPushButton::clicked, this, [&otherClicked] { otherClicked = true; });
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
        RequestWindowHelp(mainWindow(), 1);
        QPointer<HelpViewer> viewer = CurrentHelpViewer();
        QVERIFY(viewer);
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        const QString mainTopic = HelpTopicPath(QStringLiteral("help 2.1.hlp"), 1);
        QCOMPARE(viewer->currentPage(), mainTopic);

        bool reportChecked = false;
        bool deleteAllChecked = false;
        QTimer::singleShot(0, this, [&] {
            // A failed check leaves the lambda: the dialog must not be left running.
            const auto closeReport = qScopeGuard([] { reportWindow()->reject(); });
            QCOMPARE(QApplication::activeModalWidget(), reportWindow());
            // The dialog blocks the other windows: a click on one of them is refused.
            QTest::mouseClick(other.windowHandle(), Qt::LeftButton, Qt::NoModifier, other.rect().center());
            QTest::qWait(20);
            QVERIFY(!otherClicked);

            // The viewer follows the dialog, a window the dialog does not block.
            QTRY_COMPARE(viewer->parentWidget(), reportWindow());
            clickViewerButton("ContentsButton");
            QTRY_COMPARE(viewer->currentPage(), QStringLiteral(":/help/index.html"));

            QTimer::singleShot(0, this, [&] {
                const auto closeDeleteAll = qScopeGuard([] { deleteAllDialog()->reject(); });
                QCOMPARE(QApplication::activeModalWidget(), deleteAllDialog());
                QTRY_COMPARE(viewer->parentWidget(), deleteAllDialog());
                clickViewerButton("BackButton");
                QTRY_COMPARE(viewer->currentPage(), mainTopic);
                deleteAllChecked = true;
            });
            deleteAllDialog()->exec();
            QVERIFY(deleteAllChecked);

            // Back in the report window, the viewer still takes clicks.
            QCOMPARE(viewer->parentWidget(), reportWindow());
            clickViewerButton("ForwardButton");
            QTRY_COMPARE(viewer->currentPage(), QStringLiteral(":/help/index.html"));

            // The user clicks back into the dialog (its child viewer had the focus) and presses F1.
            reportWindow()->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), reportWindow());
            QTest::keyClick(reportWindow()->focusWidget() ? reportWindow()->focusWidget() : reportWindow(), Qt::Key_F1);
            QCOMPARE(LastHelpRequest().context, 35);
            QCOMPARE(CurrentHelpViewer(), viewer.data());
            QCOMPARE(viewer->currentPage(), HelpTopicPath(QStringLiteral("help 2.0.hlp"), 35));
            reportChecked = true;
        });
        reportWindow()->exec();
        QVERIFY(reportChecked);

        QVERIFY(viewer);
        QVERIFY(viewer->isVisible());
        QCOMPARE(viewer->parentWidget(), nullptr);
        clickViewerButton("ContentsButton");
        QTRY_COMPARE(viewer->currentPage(), QStringLiteral(":/help/index.html"));
        mainWindow()->hide();
    }
};

QTEST_MAIN(HelpTest)
#include "HelpTest.moc"
