// SPDX-License-Identifier: MIT
// On Windows the report's dialogs are the system's own, opening in the user's Documents rather
// than in the program's folder (where the program was started from), with the report's filter.
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QtTest>
#include <memory>

#include "platform/FileDialogs.h"

using namespace zomir;

class FileDialogsWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void systemDialogsOpenInDocuments_data();
    void systemDialogsOpenInDocuments();
};

void FileDialogsWindowsTest::systemDialogsOpenInDocuments_data()
{
    QTest::addColumn<int>("role");
    QTest::newRow("save") << static_cast<int>(FileDialogRole::Save);
    QTest::newRow("open") << static_cast<int>(FileDialogRole::Open);
}

void FileDialogsWindowsTest::systemDialogsOpenInDocuments()
{
    QFETCH(int, role);
    // Started from the program's folder, as the Start menu's shortcut used to start it.
    const QString started = QDir::currentPath();
    const std::unique_ptr<QFileDialog> dialog(
        MakeReportFileDialog(nullptr, static_cast<FileDialogRole>(role), "ReportFileDialog"));
    QVERIFY(!dialog->testOption(QFileDialog::DontUseNativeDialog));
    QCOMPARE(dialog->nameFilters(),
             (QStringList{QStringLiteral("Документ Зомир (*.okz)"), QStringLiteral("Проект Зомир (*.zomir)")}));
    QCOMPARE(dialog->defaultSuffix(), QStringLiteral("okz"));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY(!documents.isEmpty());
    QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(documents).canonicalPath());
    QVERIFY(QDir(dialog->directory()).canonicalPath() != QDir(started).canonicalPath());
}

QTEST_MAIN(FileDialogsWindowsTest)
#include "FileDialogsWindowsTest.moc"
