// SPDX-License-Identifier: MIT
// The spreadsheet server behind "Excel.Application": an automation object model of an
// application, its workbooks, one worksheet each, ranges, fonts and borders, kept in memory.
// Making the application visible writes each workbook not yet shown to an .xlsx file in a
// private folder of the per-user workbook cache (WorkbookFolder) and hands the file to the
// desktop's program for spreadsheets.
// Qt-free.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "export/Automation.h"
#include "system/System.h"

namespace zomir {

inline constexpr const char* kExcelProgId = "Excel.Application";
inline constexpr const char* kXlsxMimeType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

// Hands a written workbook file to a program that shows it.
class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    virtual void Open(const std::string& path) = 0;
};

// How long DesktopOpener waits for the opener to hand a file over.
inline constexpr std::chrono::milliseconds kOpenerWait{5000};

// Opens files with the desktop's default program: runs "xdg-open <path>" directly (no shell)
// and waits up to `wait` for it to end. An opener that cannot be started, ends with a
// non-zero exit code or is ended by a signal raises AutomationError saying why. One still
// running after the wait counts as having handed the file over: without a desktop
// environment xdg-open runs the spreadsheet program itself and ends only when the user
// closes it. Such openers are reaped on a later call and at destruction, never killed.
class DesktopOpener : public DocumentOpener {
public:
    explicit DesktopOpener(std::chrono::milliseconds wait = kOpenerWait) : wait_(wait) {}
    void Open(const std::string& path) override;

private:
    std::chrono::milliseconds wait_;
    sys::ProgramRunner programs_;
};

// The error text for an opener that ended as `end` says (ended by a signal, or exited with a
// non-zero code).
std::string OpenerFailureText(const sys::ProgramEnd& end);

// True when the desktop can show an .xlsx file: "xdg-open" is on PATH and
// "xdg-mime query default <xlsx type>" names a program.
bool DesktopHandlesXlsx();

struct ExcelServerOptions {
    // The program that shows written workbooks; the desktop's when empty.
    std::shared_ptr<DocumentOpener> opener;
    // Whether the server counts as installed; DesktopHandlesXlsx when empty.
    std::function<bool()> installed;
};

// The server class: one application object runs at a time; it lives while someone holds it.
ServerClass MakeExcelServerClass(ExcelServerOptions options = {});

} // namespace zomir
