// SPDX-License-Identifier: MIT
#include "export/XlsxLibrary.h"

#include <mutex>
#include <optional>
#include <string>

#include "common/PlatformError.h"
#include "system/System.h"

namespace zomir {

namespace {

// The library's file name with its interface version (its SONAME), given by the build.
constexpr const char* kLibraryName = ZOMIR_XLSXWRITER_SONAME;

[[noreturn]] void ThrowCannotLoad(const std::string& why)
{
    throw AutomationError("Cannot write the workbook: " + why);
}

// Looks up one function; `missing` keeps the first name not found.
template <class Function>
void Resolve(void* handle, Function& function, const char* name, const char*& missing)
{
    // Function is deduced from the table's field, whose type comes from the library's header, so
    // the cast gives the pointer its declared signature. The name is a separate string: pairing a
    // field with another function's name would still compile.
    function = reinterpret_cast<Function>(sys::FindSymbol(handle, name));
    // A miss does not stop the lookups, so one check after the last of them is enough.
    if (function == nullptr && missing == nullptr)
        missing = name;
}

XlsxLibrary Load()
{
    // Its names stay private to it: nothing else in the process looks them up.
    std::string error;
    void* handle = sys::OpenSharedLibrary(kLibraryName, error);
    // An empty error text is replaced by one that names the library.
    if (handle == nullptr)
        ThrowCannotLoad(!error.empty() ? error : std::string(kLibraryName) + " cannot be loaded");
    XlsxLibrary library{};
    const char* missing = nullptr;
    Resolve(handle, library.workbook_new, "workbook_new", missing);
    Resolve(handle, library.workbook_add_worksheet, "workbook_add_worksheet", missing);
    Resolve(handle, library.workbook_add_format, "workbook_add_format", missing);
    Resolve(handle, library.workbook_close, "workbook_close", missing);
    Resolve(handle, library.lxw_workbook_free, "lxw_workbook_free", missing);
    Resolve(handle, library.format_set_bold, "format_set_bold", missing);
    Resolve(handle, library.format_set_align, "format_set_align", missing);
    Resolve(handle, library.format_set_border, "format_set_border", missing);
    Resolve(handle, library.format_set_num_format, "format_set_num_format", missing);
    Resolve(handle, library.worksheet_set_column, "worksheet_set_column", missing);
    Resolve(handle, library.worksheet_set_row, "worksheet_set_row", missing);
    Resolve(handle, library.worksheet_write_blank, "worksheet_write_blank", missing);
    Resolve(handle, library.worksheet_write_string, "worksheet_write_string", missing);
    Resolve(handle, library.worksheet_write_number, "worksheet_write_number", missing);
    Resolve(handle, library.worksheet_write_boolean, "worksheet_write_boolean", missing);
    Resolve(handle, library.worksheet_ignore_errors, "worksheet_ignore_errors", missing);
    Resolve(handle, library.lxw_strerror, "lxw_strerror", missing);
    // A partly filled table never leaves this function: the pointers already found would dangle
    // once the library is closed, and they go with the local table.
    if (missing != nullptr) {
        sys::CloseSharedLibrary(handle);
        ThrowCannotLoad(std::string(kLibraryName) + " has no " + missing);
    }
    // Kept loaded for the rest of the process.
    return library;
}

} // namespace

const XlsxLibrary& LoadXlsxLibrary()
{
    // The lock covers the load as well, so threads arriving together load the library once and the
    // later ones wait for it.
    static std::mutex mutex;
    static std::optional<XlsxLibrary> library;
    const std::lock_guard lock(mutex);
    // When Load throws, the optional stays empty, and so the next call tries again. Once filled it
    // is not assigned again, so the returned reference stays valid after the lock is released.
    if (!library)
        library = Load();
    return *library;
}

} // namespace zomir
