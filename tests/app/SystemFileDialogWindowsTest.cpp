// SPDX-License-Identifier: MIT
// The report window's save and open, through the system's own dialogs, as a user does them:
// the program started from another folder, the dialog opens in the user's Documents, a name
// in Cyrillic typed without its extension into the dialog's file-name field, then "Save".
// A second thread plays the user: it finds the system's dialog among the process's windows,
// photographs the screen under it, types the name and presses the dialog's default button.
#include <windows.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "app/ProgramWindows.h"
#include "common/RecordingMessages.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "platform/Locale.h"
#include "report/ReportFile.h"
#include "ReportWindow.h"
#include "MainWindow.h"

using namespace zomir;
using namespace zomir::test;

namespace {

std::wstring ClassName(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// The first visible window that `wanted` accepts: among the top-level windows (no parent) or
// among the children of `parent`.
HWND FindVisibleWindow(HWND parent, const std::function<bool(HWND)>& wanted)
{
    struct Search {
        const std::function<bool(HWND)>& wanted;
        HWND found = nullptr;
    } search{wanted};
    const WNDENUMPROC visit = [](HWND window, LPARAM data) -> BOOL {
        auto* search = reinterpret_cast<Search*>(data);
        if (IsWindowVisible(window) && search->wanted(window)) {
            search->found = window;
            return FALSE;
        }
        return TRUE;
    };
    if (parent)
        EnumChildWindows(parent, visit, reinterpret_cast<LPARAM>(&search));
    else
        EnumWindows(visit, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The system's dialogs are windows of the dialog class "#32770" owned by this process.
HWND FindSystemDialog()
{
    return FindVisibleWindow(nullptr, [](HWND window) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        return process == GetCurrentProcessId() && ClassName(window) == L"#32770";
    });
}

// The dialog's file-name field: its first visible edit field that takes input.
HWND FindNameField(HWND dialog)
{
    return FindVisibleWindow(dialog, [](HWND child) {
        return ClassName(child) == L"Edit" && IsWindowEnabled(child) &&
               !(GetWindowLongW(child, GWL_STYLE) & ES_READONLY);
    });
}

QString WindowText(HWND window)
{
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return QString::fromWCharArray(text);
}

// The screen's pixels under a window, as the user sees them.
QImage Photograph(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    QImage image(width, height, QImage::Format_RGB32);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    GetDIBits(memory, bitmap, 0, height, image.bits(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return image;
}

// What the user thread saw of the dialog.
struct DialogSeen {
    bool found = false;
    bool typed = false;
    QString button;  // the default button's text, accelerator marks dropped
    QImage picture;
};

// Waits for the system's dialog, photographs it, types `name` into its file-name field and
// presses its default button. Without a dialog within half a minute the process's active
// window is closed, so that a dialog of another kind cannot hang the test.
std::thread PlayUser(const QString& name, DialogSeen& seen)
{
    return std::thread([name, &seen] {
        using namespace std::chrono;
        const auto deadline = steady_clock::now() + seconds(30);
        HWND dialog = nullptr;
        while (!dialog && steady_clock::now() < deadline) {
            std::this_thread::sleep_for(milliseconds(200));
            dialog = FindSystemDialog();
        }
        if (!dialog) {
            if (HWND active = GetForegroundWindow())
                PostMessageW(active, WM_CLOSE, 0, 0);
            return;
        }
        seen.found = true;
        std::this_thread::sleep_for(milliseconds(1500));  // drawn and filled in
        seen.picture = Photograph(dialog);
        HWND field = FindNameField(dialog);
        if (field) {
            SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.toStdWString().c_str()));
            seen.typed = WindowText(field) == name;
        }
        std::this_thread::sleep_for(milliseconds(300));
        // The default button, as Enter presses it: "Save" or "Open".
        const LRESULT id = SendMessageW(dialog, DM_GETDEFID, 0, 0);
        const int button = HIWORD(id) == DC_HASDEFID ? LOWORD(id) : IDOK;
        seen.button = WindowText(GetDlgItem(dialog, button)).remove(QLatin1Char('&'));
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
    });
}

// Whether the user's session speaks Russian, as a Russian Windows does (under wine: LANG).
bool RussianSession()
{
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN;
}

QString ScreenshotFolder()
{
    const QString folder = QDir::current().absoluteFilePath(QStringLiteral("screenshots"));
    QDir().mkpath(folder);
    return folder;
}

} // namespace

class SystemFileDialogWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        CreateWindows();
        SetMessages(&messages_);
        SetCurrentNumberFormat(NumberFormat{",", " "});
        documents_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(!documents_.isEmpty());
        // Started from another folder than Documents, as a shortcut to the program's folder would.
        QVERIFY(QDir(QDir::currentPath()).canonicalPath() != QDir(documents_).canonicalPath());
        name_ = QStringLiteral("Отчет ТП-1 №%1").arg(GetCurrentProcessId());
        saved_ = QDir(documents_).filePath(name_ + QStringLiteral(".okz"));
        QVERIFY(!QFile::exists(saved_));
    }
    void cleanupTestCase()
    {
        QFile::remove(saved_);
        SetMessages(nullptr);
        DestroyWindows();
    }

    void saveThroughTheSystemDialog()
    {
        mainWindow()->findChild<QPushButton*>(QStringLiteral("StartButton"))->click();
        QVERIFY(reportWindow()->addPoint("К-1", mainWindow()->record()));
        reportWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(reportWindow()));

        DialogSeen seen;
        std::thread user = PlayUser(name_, seen);
        reportWindow()->findChild<QPushButton*>(QStringLiteral("WriteFileButton"))->click();
        user.join();

        QVERIFY2(seen.found, "no dialog of the system's showed");
        const QString picture = QDir(ScreenshotFolder()).filePath(QStringLiteral("system-save-dialog.png"));
        QVERIFY(seen.picture.save(picture));
        qInfo("The save dialog, button \"%s\": %s", qPrintable(seen.button), qPrintable(picture));
        if (RussianSession())
            QCOMPARE(seen.button, QStringLiteral("Сохранить"));
        QVERIFY(seen.typed);
        QVERIFY2(messages_.entries.empty(), messages_.entries.empty() ? "" : messages_.entries[0].text.c_str());
        // A bare name lands in the folder the dialog opened in, with the report's extension.
        QVERIFY2(QFile::exists(saved_), qPrintable(saved_));
        const ReportFileContent content = LoadReportFile(CoreFileName(saved_));
        QVERIFY(!content.Damaged);
        QCOMPARE(content.Rows.at(0).Cells.at(0), std::string("К-1"));
        QCOMPARE(content.Rows.at(0).Cells, reportWindow()->table().Row(0).Cells);
    }

    void openThroughTheSystemDialog()
    {
        // The report emptied, then read back through the open dialog, in the folder last used.
        const ReportRow expected = reportWindow()->table().Row(0);
        DeleteAllReportRows(reportWindow()->model());
        QVERIFY(reportWindow()->table().Cell(0, 0).empty());
        messages_.Clear();
        messages_.replies = {MessageSink::Answer::No};

        DialogSeen seen;
        std::thread user = PlayUser(name_ + QStringLiteral(".okz"), seen);
        reportWindow()->findChild<QPushButton*>(QStringLiteral("LoadFileButton"))->click();
        user.join();

        QVERIFY2(seen.found, "no dialog of the system's showed");
        const QString picture = QDir(ScreenshotFolder()).filePath(QStringLiteral("system-open-dialog.png"));
        QVERIFY(seen.picture.save(picture));
        qInfo("The open dialog, button \"%s\": %s", qPrintable(seen.button), qPrintable(picture));
        if (RussianSession())
            QCOMPARE(seen.button, QStringLiteral("Открыть"));
        QVERIFY(seen.typed);
        // The emptied report differs from its file: the one box was the question before the
        // load, answered "Нет" by the recorder.
        QCOMPARE(messages_.entries.size(), std::size_t(1));
        QCOMPARE(messages_.entries[0].text, std::string("Отчет не записан в файл. Записать его?"));
        QCOMPARE(reportWindow()->table().Row(0).Cells, expected.Cells);
    }

private:
    RecordingMessages messages_;
    QString documents_;
    QString name_;
    QString saved_;
};

QTEST_MAIN(SystemFileDialogWindowsTest)
#include "SystemFileDialogWindowsTest.moc"
