// SPDX-License-Identifier: MIT
// Qt's own file dialog speaks Russian through Qt's translation, and only the file dialog: the
// message boxes' standard buttons keep their English captions.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "platform/FileDialogs.h"
#include "platform/PictureDialogs.h"
#include "platform/QtDialogTexts.h"
#include "platform/SystemFileDialogs.h"

using namespace zomir;

namespace {

bool HasCyrillic(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF)
            return true;
    return false;
}

} // namespace

class FileDialogsPosixTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallQtDialogTexts(); }
    void reportDialogsSpeakRussian_data();
    void reportDialogsSpeakRussian();
    void messageBoxButtonsStayEnglish();
};

void FileDialogsPosixTest::reportDialogsSpeakRussian_data()
{
    QTest::addColumn<int>("role");
    QTest::newRow("save") << static_cast<int>(FileDialogRole::Save);
    QTest::newRow("open") << static_cast<int>(FileDialogRole::Open);
}

void FileDialogsPosixTest::reportDialogsSpeakRussian()
{
    QFETCH(int, role);
    const std::unique_ptr<QFileDialog> dialog(
        MakeReportFileDialog(nullptr, static_cast<FileDialogRole>(role), "ReportFileDialog"));
    // Qt's widget dialog, with the report's own filter and suffix as they were.
    QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
    QCOMPARE(dialog->nameFilters(),
             (QStringList{QStringLiteral("Документ Зомир (*.okz)"), QStringLiteral("Проект Зомир (*.zomir)")}));
    QCOMPARE(dialog->defaultSuffix(), QStringLiteral("okz"));
    // Every caption the user reads is Qt's Russian one.
    for (const auto label : {QFileDialog::LookIn, QFileDialog::FileName, QFileDialog::FileType,
                             QFileDialog::Accept, QFileDialog::Reject}) {
        const QString text = dialog->labelText(label);
        QVERIFY2(HasCyrillic(text), qPrintable(QStringLiteral("label %1: \"%2\"").arg(label).arg(text)));
    }
    QCOMPARE(dialog->labelText(QFileDialog::Reject), QStringLiteral("Отмена"));
    // And on the buttons as drawn.
    dialog->show();
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    for (QAbstractButton* button : buttons->buttons())
        QVERIFY2(HasCyrillic(button->text()), qPrintable(button->text()));
}

void FileDialogsPosixTest::messageBoxButtonsStayEnglish()
{
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("OK"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancel"));
}

QTEST_MAIN(FileDialogsPosixTest)
#include "FileDialogsPosixTest.moc"
