// SPDX-License-Identifier: MIT
// The About window: the same texts every time, values that can be selected but not typed
// over, "Закрыть" with the focus and Enter, Tab through the five values.
#include <QLineEdit>
#include <QtTest>

#include "AboutDialog.h"
#include "common/MessageSink.h"
#include "common/RecordingMessages.h"
#include "MainWindow.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "ProgramWindows.h"
#include "WindowDriver.h"

using namespace zomir;
using namespace zomir::test;

namespace {

// Checks the About dialog through its live widgets, with newly started windows and an emptied
// message recorder for each test. The names listed here find the edit fields, fix the order of
// Values() and match the Tab order expected in focusAndTab(). Tests of the modal dialog hand their
// actions to WhenModalOpens() before they call exec(), because exec() does not return while the
// dialog is open.
const QStringList kValueFields{"VersionEdit", "DeveloperEdit", "SiteEdit", "MailEdit", "PhoneEdit"};

QStringList Values()
{
    QStringList values;
    for (const QString& name : kValueFields)
        values << Child<QLineEdit>(aboutDialog(), name)->text();
    return values;
}

QStringList Captions()
{
    QStringList captions;
    // contents() asks only whether a caption is present, so the order in which the labels are
    // found does not matter.
    for (QLabel* label : aboutDialog()->findChildren<QLabel*>())
        captions << label->text();
    return captions;
}

} // namespace

class AboutDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void contents();
    void valuesCannotBeChanged();
    void focusAndTab();
    void enterCloses();
    void frame();

private:
    RecordingMessages messages;
};

void AboutDialogTest::init()
{
    messages.Clear();
    // Set before the windows start, so that a message sent during start-up is recorded as well.
    SetMessages(&messages);
    StartWindows();
}

void AboutDialogTest::cleanup()
{
    // The windows go first, while the recorder can still take a message from them.
    DestroyWindows();
    SetMessages(nullptr);
}

void AboutDialogTest::contents()
{
    QCOMPARE(aboutDialog()->windowTitle(), QStringLiteral("О программе..."));
    const QStringList captions = Captions();
    for (const QString& caption : {QStringLiteral("Зомир"), QStringLiteral("Версия"), QStringLiteral("Разработчик"),
                                   QStringLiteral("http://"), QStringLiteral("e-mail"), QStringLiteral("тел.")})
        QVERIFY2(captions.contains(caption), qPrintable(caption));
    QCOMPARE(Values().first(), QStringLiteral("2.1"));
    for (const QString& value : Values())
        QVERIFY(!value.isEmpty());
    // Index 2 is "SiteEdit"; reordering kValueFields would move this check to another field.
    QVERIFY(!Values()[2].contains(QStringLiteral("://")));  // the caption holds the scheme
    auto* name = aboutDialog()->findChild<QLabel*>(QStringLiteral("NameLabel"));
    QVERIFY(name->font().bold());
    QCOMPARE(name->font().pointSize(), 28);
    QCOMPARE(name->palette().color(QPalette::WindowText), QColor(0x80, 0x00, 0x00));
    QCOMPARE(Child<QLineEdit>(aboutDialog(), "SiteEdit")->palette().color(QPalette::Text), QColor(0x00, 0x00, 0x80));
}

void AboutDialogTest::valuesCannotBeChanged()
{
    const QStringList before = Values();
    for (const QString& name : kValueFields) {
        auto* edit = Child<QLineEdit>(aboutDialog(), name);
        QVERIFY(edit->isReadOnly());
        QVERIFY(!edit->hasFrame());
        // In an editable field the letter and the Backspace could cancel out; the isReadOnly()
        // check above is what rules that case out.
        TypeInto(edit, "x");
        QTest::keyClick(edit, Qt::Key_Backspace);
    }
    QCOMPARE(Values(), before);
    // Shown again, it says the same.
    WhenModalOpens([](QWidget*) {});
    aboutDialog()->exec();
    QCOMPARE(Values(), before);
}

void AboutDialogTest::focusAndTab()
{
    QStringList visited;
    WhenModalOpens([&visited](QWidget* modal) {
        // Six controls but seven steps: the name is noted before each Tab, so the first entry is
        // the initial focus and the seventh must be "CloseButton" again, which proves that Tab
        // wraps round.
        for (int i = 0; i < 7; ++i) {
            visited << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        modal->close();
    });
    aboutDialog()->exec();
    QCOMPARE(visited, QStringList({"CloseButton", "VersionEdit", "DeveloperEdit", "SiteEdit", "MailEdit", "PhoneEdit",
                                   "CloseButton"}));
}

void AboutDialogTest::enterCloses()
{
    // Enter in a value field still presses "Закрыть", the default button.
    WhenModalOpens([](QWidget* modal) {
        Child(modal, "MailEdit")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // A failed QVERIFY returns only from this lambda, not from the test; the visibility is
        // checked once more after exec().
        QVERIFY(!modal->isVisible());
    });
    aboutDialog()->exec();
    QVERIFY(!aboutDialog()->isVisible());
    QVERIFY(messages.entries.empty());
}

void AboutDialogTest::frame()
{
    QCOMPARE(aboutDialog()->size(), QSize(370, 239));
    QVERIFY(aboutDialog()->maximumSize().width() > 370);  // a sizeable border
    const Qt::WindowFlags flags = aboutDialog()->windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    // With no file of its own and context 0, F1 here would ask for the application-wide help file
    // without a topic.
    QVERIFY(HelpFile(aboutDialog()).isEmpty());
    QCOMPARE(HelpContext(aboutDialog()), 0);
    // Every row is readable at the first size.
    aboutDialog()->show();
    QVERIFY(QTest::qWaitForWindowExposed(aboutDialog()));
    // Compared again once exposed, because showing a window can activate a layout that enlarges
    // it.
    QCOMPARE(aboutDialog()->size(), QSize(370, 239));
    for (QWidget* child : aboutDialog()->findChildren<QWidget*>())
        QVERIFY2(aboutDialog()->rect().contains(child->geometry()) || !child->isVisibleTo(aboutDialog()),
                 qPrintable(child->objectName()));
    for (const QString& name : kValueFields) {
        auto* edit = Child<QLineEdit>(aboutDialog(), name);
        // Strictly narrower: a text exactly as wide as its field already fails, since a line edit
        // also needs room for its margins.
        QVERIFY2(edit->fontMetrics().horizontalAdvance(edit->text()) < edit->width(),
                 qPrintable(QStringLiteral("%1: %2 of %3").arg(name).arg(edit->fontMetrics().horizontalAdvance(edit->text())).arg(edit->width())));
    }
}

QTEST_MAIN(AboutDialogTest)
#include "AboutDialogTest.moc"
