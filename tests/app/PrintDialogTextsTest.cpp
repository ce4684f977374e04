// SPDX-License-Identifier: MIT
// Qt's print preview speaks Russian through Qt's translation: its title, every tool's text and
// tooltip; and where Qt draws the print dialog too, the print dialog that its print tool opens:
// the title, the tabs and every button, "Cancel" among them.
#include <QAction>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QWidgetAction>
#include <QtTest>

#include "platform/PrintDialogs.h"
#include "platform/QtDialogTexts.h"
#include "WindowDriver.h"

using namespace zomir;
using namespace zomir::test;

namespace {

// A caption a Russian user reads: Cyrillic, and no English word in it ("&Печать", "Отмена").
bool IsRussian(const QString& text)
{
    bool cyrillic = false;
    for (const QChar c : text) {
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF)
            cyrillic = true;
        else if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
            return false;
    }
    return cyrillic;
}

#define QVERIFY_RUSSIAN(what, text) \
    QVERIFY2(IsRussian(text), qPrintable(QStringLiteral("%1: \"%2\"").arg(what, text)))

QList<QAction*> PreviewTools(QWidget* preview)
{
    QList<QAction*> tools;
    for (QToolBar* bar : preview->findChildren<QToolBar*>())
        for (QAction* action : bar->actions())
            // The page's number and the zoom are fields, with no text of their own.
            if (!action->isSeparator() && action->isVisible() && !qobject_cast<QWidgetAction*>(action))
                tools << action;
    return tools;
}

} // namespace

class PrintDialogTextsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallQtDialogTexts(); }
    void previewSpeaksRussian();
    void printDialogSpeaksRussian();
};

void PrintDialogTextsTest::previewSpeaksRussian()
{
    QWidget owner;
    PlatformPrintDialog dialog(&owner);
    bool seen = false;
    WhenModalOpens([&seen](QWidget* preview) {
        QCOMPARE(preview->objectName(), QStringLiteral("PrintPreviewDialog"));
        QVERIFY_RUSSIAN("title", preview->windowTitle());
        const QList<QAction*> tools = PreviewTools(preview);
        QVERIFY(tools.size() > 10);
        for (QAction* tool : tools) {
            QVERIFY_RUSSIAN("tool", tool->text());
            QVERIFY_RUSSIAN("tooltip", tool->toolTip());
        }
        seen = true;
    });
    dialog.Execute([](QPrinter&) {});
    QVERIFY(seen);
}

void PrintDialogTextsTest::printDialogSpeaksRussian()
{
#ifdef Q_OS_WIN
    QSKIP("The system's own print dialog speaks the system's language.");
#endif
    QWidget owner;
    PlatformPrintDialog dialog(&owner);
    bool seen = false;
    WhenModalOpens([&seen](QWidget* preview) {
        const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
        QAction* printTool = nullptr;
        for (QAction* tool : PreviewTools(preview))
            if (tool->text() == print)
                printTool = tool;
        QVERIFY2(printTool, qPrintable(print));
        WhenModalOpens([&seen](QWidget* printDialog) {
            QVERIFY(qobject_cast<QPrintDialog*>(printDialog));
            QVERIFY_RUSSIAN("title", printDialog->windowTitle());
            for (QTabWidget* tabs : printDialog->findChildren<QTabWidget*>())
                for (int i = 0; i < tabs->count(); ++i)
                    QVERIFY_RUSSIAN("tab", tabs->tabText(i));
            auto* buttons = printDialog->findChild<QDialogButtonBox*>();
            QVERIFY(buttons);
            QVERIFY(buttons->button(QDialogButtonBox::Cancel));
            for (QAbstractButton* button : buttons->buttons())
                QVERIFY_RUSSIAN("button", button->text());
            seen = true;
            qobject_cast<QDialog*>(printDialog)->reject();
        });
        printTool->trigger();
    });
    dialog.Execute([](QPrinter&) {});
    QVERIFY(seen);
}

QTEST_MAIN(PrintDialogTextsTest)
#include "PrintDialogTextsTest.moc"
