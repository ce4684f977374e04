// SPDX-License-Identifier: MIT
// The spreadsheet server behind "Excel.Application": an automation object model of an
// application, its workbooks, one worksheet each, ranges, fonts and borders, kept in memory.
// A text assigned to a cell is read as the spreadsheet reads what the user types: a number in
// the user's separators becomes a number whose format shows the same text (NumberEntry), a
// text that begins with an apostrophe stays a text without it (and the workbook does not mark
// it as a number stored as text), any other text stays as it is.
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

#include "common/NumberText.h"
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

// How long DesktopOpener waits for the desktop's opener to hand a file over (POSIX).
inline constexpr std::chrono::milliseconds kOpenerWait{5000};

// Opens files with the desktop's default program (sys::DocumentLauncher: xdg-open on POSIX,
// the shell's "open" on Windows). One that cannot be handed over raises AutomationError
// "Cannot open the workbook: " and the launcher's reason.
class DesktopOpener : public DocumentOpener {
public:
    explicit DesktopOpener(std::chrono::milliseconds wait = kOpenerWait) : launcher_(wait) {}
    void Open(const std::string& path) override;

private:
    sys::DocumentLauncher launcher_;
};

// True when the desktop can show an .xlsx file (sys::DesktopOpensType).
bool DesktopHandlesXlsx();

struct ExcelServerOptions {
    // The program that shows written workbooks; the desktop's when empty.
    std::shared_ptr<DocumentOpener> opener;
    // Whether the server counts as installed; DesktopHandlesXlsx when empty.
    std::function<bool()> installed;
    // The separators of the user's regional settings, asked at each assignment of values;
    // WorkbookSeparators when empty.
    std::function<NumberFormat()> separators = {};
};

// The separators the desktop's server reads number texts with, as the spreadsheet program reads
// them with the system's regional settings: the program passes on the ones it writes numbers
// with whenever it reads its regional settings; "." and "," until then.
void SetWorkbookSeparators(const NumberFormat& separators);
NumberFormat WorkbookSeparators();

// The server class: one application object runs at a time; it lives while someone holds it.
ServerClass MakeExcelServerClass(ExcelServerOptions options = {});

} // namespace zomir
