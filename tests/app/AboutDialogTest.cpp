// SPDX-License-Identifier: MIT
// The About window: the same texts every time, values that can be selected but not typed
// over, "Закрыть" with the focus and Enter, Tab through the five values.
#include <QLineEdit>
#include <QtTest>

#include "FormDriver.h"
#include "common/Messages.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "ui/AboutProgramForm.h"
#include "ui/MainForm.h"
#include "ui/Program.h"

using namespace zomir;
using namespace zomir::test;

namespace {

const QStringList kValueFields{"VersionEdit", "DeveloperEdit", "SiteEdit", "MailEdit", "PhoneEdit"};

QStringList Values()
{
    QStringList values;
    for (const QString& name : kValueFields)
        values << Child<QLineEdit>(AboutProgramForm, name)->text();
    return values;
}

QStringList Captions()
{
    QStringList captions;
    for (QLabel* label : AboutProgramForm->findChildren<QLabel*>())
        captions << label->text();
    return captions;
}

} // namespace

class AboutProgramFormTest : public QObject {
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

void AboutProgramFormTest::init()
{
    messages.Clear();
    SetMessages(&messages);
    StartProgram();
}

void AboutProgramFormTest::cleanup()
{
    DestroyForms();
    SetMessages(nullptr);
}

void AboutProgramFormTest::contents()
{
    QCOMPARE(AboutProgramForm->windowTitle(), QStringLiteral("О программе..."));
    const QStringList captions = Captions();
    for (const QString& caption : {QStringLiteral("Зомир"), QStringLiteral("Версия"), QStringLiteral("Разработчик"),
                                   QStringLiteral("http://"), QStringLiteral("e-mail"), QStringLiteral("тел.")})
        QVERIFY2(captions.contains(caption), qPrintable(caption));
    QCOMPARE(Values().first(), QStringLiteral("2.1"));
    for (const QString& value : Values())
        QVERIFY(!value.isEmpty());
    QVERIFY(!Values()[2].contains(QStringLiteral("://")));  // the caption holds the scheme
    auto* name = AboutProgramForm->findChild<QLabel*>(QStringLiteral("NameLabel"));
    QVERIFY(name->font().bold());
    QCOMPARE(name->font().pointSize(), 28);
    QCOMPARE(name->palette().color(QPalette::WindowText), QColor(0x80, 0x00, 0x00));
    QCOMPARE(Child<QLineEdit>(AboutProgramForm, "SiteEdit")->palette().color(QPalette::Text), QColor(0x00, 0x00, 0x80));
}

void AboutProgramFormTest::valuesCannotBeChanged()
{
    const QStringList before = Values();
    for (const QString& name : kValueFields) {
        auto* edit = Child<QLineEdit>(AboutProgramForm, name);
        QVERIFY(edit->isReadOnly());
        QVERIFY(!edit->hasFrame());
        TypeInto(edit, "x");
        QTest::keyClick(edit, Qt::Key_Backspace);
    }
    QCOMPARE(Values(), before);
    // Shown again, it says the same.
    WhenModalOpens([](QWidget*) {});
    AboutProgramForm->exec();
    QCOMPARE(Values(), before);
}

void AboutProgramFormTest::focusAndTab()
{
    QStringList visited;
    WhenModalOpens([&visited](QWidget* modal) {
        for (int i = 0; i < 7; ++i) {
            visited << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        modal->close();
    });
    AboutProgramForm->exec();
    QCOMPARE(visited, QStringList({"CloseButton", "VersionEdit", "DeveloperEdit", "SiteEdit", "MailEdit", "PhoneEdit",
                                   "CloseButton"}));
}

void AboutProgramFormTest::enterCloses()
{
    // Enter in a value field still presses "Закрыть", the default button.
    WhenModalOpens([](QWidget* modal) {
        Child(modal, "MailEdit")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!modal->isVisible());
    });
    AboutProgramForm->exec();
    QVERIFY(!AboutProgramForm->isVisible());
    QVERIFY(messages.entries.empty());
}

void AboutProgramFormTest::frame()
{
    QCOMPARE(AboutProgramForm->size(), QSize(370, 239));
    QVERIFY(AboutProgramForm->maximumSize().width() > 370);  // a sizeable border
    const Qt::WindowFlags flags = AboutProgramForm->windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(HelpFile(AboutProgramForm).isEmpty());
    QCOMPARE(HelpContext(AboutProgramForm), 0);
    // Every row is readable at the first size.
    AboutProgramForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(AboutProgramForm));
    QCOMPARE(AboutProgramForm->size(), QSize(370, 239));
    for (QWidget* child : AboutProgramForm->findChildren<QWidget*>())
        QVERIFY2(AboutProgramForm->rect().contains(child->geometry()) || !child->isVisibleTo(AboutProgramForm),
                 qPrintable(child->objectName()));
    for (const QString& name : kValueFields) {
        auto* edit = Child<QLineEdit>(AboutProgramForm, name);
        QVERIFY2(edit->fontMetrics().horizontalAdvance(edit->text()) < edit->width(),
                 qPrintable(QStringLiteral("%1: %2 of %3").arg(name).arg(edit->fontMetrics().horizontalAdvance(edit->text())).arg(edit->width())));
    }
}

QTEST_MAIN(AboutProgramFormTest)
#include "AboutProgramFormTest.moc"
