// SPDX-License-Identifier: MIT
// The .xlsx writing library (libxlsxwriter), loaded on the first workbook written rather than
// at program start: it brings the compression and cryptography libraries with it, which only
// the export needs. Its types and constants come from its header as usual; its functions are
// called through this table.
// Qt-free.
#pragma once
#include <xlsxwriter.h>

namespace zomir {

struct XlsxLibrary {
    decltype(&::workbook_new) workbook_new;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet;
    decltype(&::workbook_add_format) workbook_add_format;
    decltype(&::workbook_close) workbook_close;
    decltype(&::lxw_workbook_free) lxw_workbook_free;
    decltype(&::format_set_bold) format_set_bold;
    decltype(&::format_set_align) format_set_align;
    decltype(&::format_set_border) format_set_border;
    decltype(&::format_set_num_format) format_set_num_format;
    decltype(&::worksheet_set_column) worksheet_set_column;
    decltype(&::worksheet_set_row) worksheet_set_row;
    decltype(&::worksheet_write_blank) worksheet_write_blank;
    decltype(&::worksheet_write_string) worksheet_write_string;
    decltype(&::worksheet_write_number) worksheet_write_number;
    decltype(&::worksheet_write_boolean) worksheet_write_boolean;
    decltype(&::worksheet_ignore_errors) worksheet_ignore_errors;
    decltype(&::lxw_strerror) lxw_strerror;
};

// The library, loaded on the first call and kept for the rest of the process. A library that
// cannot be loaded, or lacks a function, raises AutomationError saying which (and is tried
// again on the next call).
const XlsxLibrary& LoadXlsxLibrary();

} // namespace zomir
