// SPDX-License-Identifier: MIT
// The spreadsheet server behind "Excel.Application": an automation object model of an
// application, its workbooks, one worksheet each, ranges, fonts and borders, kept in memory.
// Making the application visible writes each workbook not yet shown to an .xlsx file in a
// private temporary folder and hands the file to the desktop's program for spreadsheets.
// Qt-free.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

#include "export/Automation.h"

namespace zomir {

inline constexpr const char* kExcelProgId = "Excel.Application";
inline constexpr const char* kXlsxMimeType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

// Hands a written workbook file to a program that shows it.
class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    virtual void Open(const std::string& path) = 0;
};

// Opens files with the desktop's default program: runs "xdg-open <path>" directly (no shell)
// and does not wait for it; finished openers are reaped on the next call and at destruction.
class DesktopOpener : public DocumentOpener {
public:
    ~DesktopOpener() override;
    void Open(const std::string& path) override;

private:
    void ReapFinished();
    std::vector<pid_t> children_;
};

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
