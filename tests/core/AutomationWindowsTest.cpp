// SPDX-License-Identifier: MIT
// The automation layer over COM: the export run against a fake application written here as a
// real IDispatch (every call recorded with its flags, locale and VARIANTs), the VARIANTs and
// SAFEARRAYs both ways, COM's errors as the error box shows them, a class of the system's own
// (wine's Scripting.Dictionary), a class registered by this test under a programmatic
// identifier of its own, and the choice between Excel and Zomir's own workbook server.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

#include "ExportFixtures.h"
#include "common/RecordingMessages.h"
#include "export/AutomationWindows.h"
#include "export/ExcelServer.h"
#include "export/SpreadsheetExport.h"
#include "system/ComApartment.h"

namespace {

using namespace zomir;

// Converts UTF-16 to UTF-8 in two passes: the first call has no buffer and returns the length, the
// second fills a string of that size. The size is passed explicitly rather than found from a
// terminator, so a null inside a BSTR survives. "ключ" is 4 units in and 8 bytes out.
std::string Narrow(const wchar_t* text, std::size_t size)
{
    // WideCharToMultiByte fails on a length of 0, and an empty BSTR may be a null pointer, so the
    // empty text returns before either matters.
    if (size == 0)
        return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(size), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(size), out.data(), length, nullptr, nullptr);
    return out;
}

// The reverse of Narrow, with the same measure-then-fill passes. A UTF-8 sequence of four bytes
// becomes two wchar_t units, a surrogate pair, so the length has to be measured and cannot be
// taken from the byte count.
std::wstring Wide(const std::string& text)
{
    if (text.empty())
        return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length);
    return out;
}

// Compares as automation does, without regard to case: "workbooks" equals "WorkBooks". The
// parameters are copies, so lowering them in place leaves the caller's strings alone. The cast to
// unsigned char is needed because tolower is undefined for negative values, which the bytes of
// UTF-8 Cyrillic text are where char is signed.
bool SameName(std::string a, std::string b)
{
    for (auto* s : {&a, &b})
        for (char& ch : *s)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return a == b;
}

// ---- a fake automation object -------------------------------------------------------------

// How a member fails: an HRESULT of Invoke's own, or DISP_E_EXCEPTION with an EXCEPINFO.
struct Failure {
    // Any value except DISP_E_EXCEPTION is returned from Invoke as it is, and the other fields are
    // then ignored.
    HRESULT hr = S_OK;
    const char* description = "";  // DISP_E_EXCEPTION: the server's description, if any
    bool deferred = false;          // the description comes through pfnDeferredFillIn
    SCODE scode = 0;                // DISP_E_EXCEPTION: the error code in EXCEPINFO
};

// The array written to a Value: its bounds as SAFEARRAY reports them and its texts as laid out
// in memory (column after column, as COM keeps them).
struct WrittenBlock {
    // Both bounds are inclusive, so an array of five rows counted from 1 has lower1 = 1 and upper1
    // = 5. They stay 0, with no texts, when the array written does not have two dimensions.
    LONG lower1 = 0, upper1 = 0, lower2 = 0, upper2 = 0;
    std::vector<std::vector<std::string>> texts;  // [row][column]
};

// Shared by a whole tree of fake objects: each child gets the same log from its parent, so the
// calls on different objects land in one list in the order they were made. The shared_ptr in the
// test keeps it readable after the last object is destroyed.
struct FakeLog {
    std::vector<std::string> lines;    // "label verb Member(arguments)"
    std::vector<std::string> faults;   // calls that broke COM's conventions
    // A name in this set is refused before a DISPID is given out, so Invoke is not reached and no
    // line is recorded for it.
    std::set<std::string> unknown;     // names GetIDsOfNames does not know (case ignored)
    // Keyed by the spelling under which the name was first asked for. Unlike the lookup of names,
    // this lookup in Invoke respects case.
    std::map<std::string, Failure> failures;
    std::vector<std::string> names;    // DISPID - 1 -> the name as first asked for
    std::optional<WrittenBlock> block;
    // Raised in FakeObject's constructor and lowered in its destructor. A value above 0 after a
    // test has let go of its objects means that a reference was leaked somewhere.
    int live = 0;                      // fake objects not yet destroyed
};

// A global because pfnDeferredFillIn receives nothing but the EXCEPINFO and so has no way to reach
// the object or the log. Invoke sets it just before it hands out the callback.
std::string g_deferredDescription;

// Runs only when the caller of Invoke calls it back. Until then bstrDescription is null, so a
// caller that reads the description without this step finds none. The strings allocated here pass
// to the caller, who frees them.
HRESULT __stdcall FillInDescription(EXCEPINFO* info)
{
    const std::wstring wide = Wide(g_deferredDescription);
    info->bstrDescription = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    info->bstrSource = SysAllocString(L"Fake");
    return S_OK;
}

// An IDispatch that accepts whatever member name it is asked for. GetIDsOfNames numbers the names
// as they come, and Invoke turns the number back into a name, records the call, and answers a
// successful get or call with a new child. The child's label is the path that led to it, as in
// "xl.WorkBooks()", so a recorded line tells which object was called.
class FakeObject final : public IDispatch {
public:
    FakeObject(std::shared_ptr<FakeLog> log, std::string label) : log_(std::move(log)), label_(std::move(label))
    {
        ++log_->live;
    }

    // The bare count, without changing it. A fresh object stands at 1, the reference of whoever
    // created it.
    ULONG References() const { return refs_; }
    const std::string& Label() const { return label_; }

    HRESULT __stdcall QueryInterface(REFIID iid, void** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        // Both interfaces are answered with the same pointer, as COM's rule of identity asks for
        // IUnknown. The reference added here belongs to the caller.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG __stdcall AddRef() override { return ++refs_; }
    ULONG __stdcall Release() override
    {
        // The count is copied first because after the delete the member refs_ no longer exists,
        // while the new count still has to be returned.
        const ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT __stdcall GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT __stdcall GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }

    HRESULT __stdcall GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override
    {
        // Breaches of convention are noted and the call goes on, so a test sees the whole run and
        // then checks that faults is empty. Names are expected to be asked for one at a time,
        // under the user's locale.
        if (!IsEqualIID(iid, IID_NULL) || count != 1 || locale != LOCALE_USER_DEFAULT)
            log_->faults.push_back("GetIDsOfNames: interface, count or locale");
        const std::string name = Narrow(names[0], wcslen(names[0]));
        // Checked before the known names, so a name listed here is refused even if it already had
        // a number.
        for (const auto& unknown : log_->unknown) {
            if (SameName(unknown, name)) {
                ids[0] = DISPID_UNKNOWN;
                return DISP_E_UNKNOWNNAME;
            }
        }
        // The list belongs to the log, not to the object, so a name has the same DISPID on each
        // fake. A name asked for again in another case finds the first entry, and later lines show
        // the first spelling.
        for (std::size_t i = 0; i < log_->names.size(); ++i) {
            if (SameName(log_->names[i], name)) {
                ids[0] = static_cast<DISPID>(i + 1);
                return S_OK;
            }
        }
        log_->names.push_back(name);
        // Numbers start at 1 because 0 is DISPID_VALUE and the negative ones have meanings of
        // their own in COM. The first name asked for gets 1 and sits at names[0], which is why
        // Invoke subtracts 1.
        ids[0] = static_cast<DISPID>(log_->names.size());
        return S_OK;
    }

    // Records the call before deciding its outcome, so a call set up to fail is still the last
    // line of the log. After that come the planned failure, then a put, then a get or call with
    // its new child.
    HRESULT __stdcall Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                             EXCEPINFO* exception, UINT*) override
    {
        if (id < 1 || static_cast<std::size_t>(id) > log_->names.size())
            return DISP_E_MEMBERNOTFOUND;
        const std::string& name = log_->names[static_cast<std::size_t>(id - 1)];
        if (!IsEqualIID(iid, IID_NULL) || locale != 0)
            log_->faults.push_back(name + ": interface or locale");

        // The flags are compared whole, not bit by bit: a put must be DISPATCH_PROPERTYPUT alone,
        // and a method call must carry DISPATCH_METHOD together with DISPATCH_PROPERTYGET. Other
        // combinations appear as "?flags" and so break the comparison with the expected lines.
        const bool put = flags == DISPATCH_PROPERTYPUT;
        const char* verb = flags == DISPATCH_PROPERTYGET                     ? " get "
                           : flags == (DISPATCH_METHOD | DISPATCH_PROPERTYGET) ? " call "
                           : put                                             ? " put "
                                                                             : " ?flags ";
        // In a property put the new value has to be a named argument with the identifier
        // DISPID_PROPERTYPUT. A get or a call is expected to have no named arguments.
        const bool namedRight = put ? params->cNamedArgs == 1 && params->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT
                                    : params->cNamedArgs == 0;
        if (!namedRight)
            log_->faults.push_back(name + ": named arguments");
        if (!put && result == nullptr)
            log_->faults.push_back(name + ": no room for the result");

        // COM passes the arguments last first.
        std::string args;
        // Counting down restores the written order. For Cells(5, 12), rgvarg[1] is 5 and rgvarg[0]
        // is 12, and the loop visits index 1 and then index 0. The test of i-- before the body
        // also lets zero arguments pass without a round.
        for (UINT i = params->cArgs; i-- > 0;)
            args += (args.empty() ? "" : ", ") + Describe(params->rgvarg[i]);
        const std::string call = name + "(" + args + ")";
        log_->lines.push_back(label_ + verb + call);

        if (const auto it = log_->failures.find(name); it != log_->failures.end()) {
            const Failure& failure = it->second;
            if (failure.hr != DISP_E_EXCEPTION)
                return failure.hr;
            *exception = EXCEPINFO{};
            // The return value says only that an exception occurred; the server's real error code
            // travels here. It is what the error text rests on when there is no description.
            exception->scode = failure.scode;
            if (failure.deferred) {
                g_deferredDescription = failure.description;
                // bstrDescription is left null on this path, so the text can reach the caller only
                // through the callback.
                exception->pfnDeferredFillIn = &FillInDescription;
            } else if (*failure.description != '\0') {
                const std::wstring wide = Wide(failure.description);
                exception->bstrDescription = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
            }
            return DISP_E_EXCEPTION;
        }
        if (put) {
            // The last argument comes first in rgvarg, so index 0 is the value being put. A second
            // array would replace the first one in the log.
            if (V_VT(&params->rgvarg[0]) == (VT_ARRAY | VT_VARIANT))
                log_->block = ReadBlock(V_ARRAY(&params->rgvarg[0]));
            return S_OK;
        }
        if (result != nullptr) {
            V_VT(result) = VT_DISPATCH;
            // The new object starts with one reference, which passes to the caller through the
            // VARIANT. If the caller fails to clear it, the live count shows that at the end of
            // the test.
            V_DISPATCH(result) = new FakeObject(log_, label_ + "." + call);
        }
        return S_OK;
    }

private:
    // Private, so the object can be destroyed only through Release. Tests therefore have to create
    // it with new and cannot put it on the stack.
    ~FakeObject() { --log_->live; }

    // Writes an argument as it appears in a recorded line. Kinds the tests do not expect are still
    // named by their number, so a wrong VARIANT type turns up as a difference in the text.
    static std::string Describe(const VARIANT& v)
    {
        switch (V_VT(&v)) {
        case VT_EMPTY: return "empty";
        // COM's true is -1, not 1. A VT_BOOL with another nonzero value is written as "bool?",
        // which keeps a carelessly converted C++ bool from passing as true.
        case VT_BOOL: return V_BOOL(&v) == VARIANT_TRUE ? "true" : V_BOOL(&v) == VARIANT_FALSE ? "false" : "bool?";
        case VT_I4: return std::to_string(V_I4(&v));
        case VT_BSTR: return "\"" + Narrow(V_BSTR(&v), SysStringLen(V_BSTR(&v))) + "\"";
        case VT_DISPATCH: {
            // One of the fakes is shown by its label, which is how Range(...) lists the two cells
            // given to it. Null or some other class gives "object".
            const auto* fake = dynamic_cast<const FakeObject*>(V_DISPATCH(&v));
            return fake != nullptr ? fake->Label() : "object";
        }
        case VT_ARRAY | VT_VARIANT: {
            SAFEARRAY* array = V_ARRAY(&v);
            if (SafeArrayGetDim(array) != 2)
                return "array of " + std::to_string(SafeArrayGetDim(array)) + " dimensions";
            // Only the upper bounds are read, so "5x12" is the size only if both dimensions start
            // at 1. ReadBlock keeps the lower bounds for the test to check.
            LONG rows = 0, cols = 0;
            SafeArrayGetUBound(array, 1, &rows);
            SafeArrayGetUBound(array, 2, &cols);
            return "array " + std::to_string(rows) + "x" + std::to_string(cols);
        }
        default: return "vt " + std::to_string(V_VT(&v));
        }
    }

    // Copies the texts out while the call is still running, because the array belongs to the
    // caller and may be destroyed once Invoke returns.
    static WrittenBlock ReadBlock(SAFEARRAY* array)
    {
        WrittenBlock block;
        if (SafeArrayGetDim(array) != 2)
            return block;
        SafeArrayGetLBound(array, 1, &block.lower1);
        SafeArrayGetUBound(array, 1, &block.upper1);
        SafeArrayGetLBound(array, 2, &block.lower2);
        SafeArrayGetUBound(array, 2, &block.upper2);
        const LONG rows = block.upper1 - block.lower1 + 1;
        const LONG cols = block.upper2 - block.lower2 + 1;
        VARIANT* items = nullptr;
        // Locks the array and gives direct access to its elements. Each successful call needs the
        // SafeArrayUnaccessData below, since a locked array cannot be destroyed.
        if (FAILED(SafeArrayAccessData(array, reinterpret_cast<void**>(&items))))
            return block;
        block.texts.assign(static_cast<std::size_t>(rows), std::vector<std::string>(static_cast<std::size_t>(cols)));
        for (LONG c = 0; c < cols; ++c) {
            for (LONG r = 0; r < rows; ++r) {
                // The first dimension, the rows, varies fastest. With 5 rows, the element in row 2
                // of column 1, counted from 0, is items[1 * 5 + 2], the eighth in memory.
                const VARIANT& item = items[c * rows + r];
                // Texts are kept without quotes so that they can be compared with the table's
                // cells. Other types go through Describe, so a number would read as "42" and an
                // unset cell as "empty".
                block.texts[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
                    V_VT(&item) == VT_BSTR ? Narrow(V_BSTR(&item), SysStringLen(V_BSTR(&item))) : Describe(item);
            }
        }
        SafeArrayUnaccessData(array);
        return block;
    }

    std::shared_ptr<FakeLog> log_;
    std::string label_;
    ULONG refs_ = 1;
};

// ---- the export ---------------------------------------------------------------------------

const std::string kBook = "xl.WorkBooks().Add()";
// Built from kBook, so it must stay below it: objects with dynamic initialization in one source
// file are initialized from top to bottom.
const std::string kSheet = kBook + ".WorkSheets(1)";

// Every call of an export of `rows` data rows, as the fake records them.
std::vector<std::string> ExpectedCalls(int rows)
{
    // Two heading rows, names and units, stand above the data, so 3 data rows end at Cells(5, 12).
    // For those 3 rows the list has 13 + 36 + 8 + 6 + 9 + 6 = 78 lines.
    const std::string last = "Cells(" + std::to_string(rows + 2) + ", 12)";
    const std::string cell1 = kSheet + ".Cells(1, 1)";
    const std::string cell2 = kSheet + "." + last;
    const std::string range = kSheet + ".Range(" + cell1 + ", " + cell2 + ")";
    std::vector<std::string> calls = {
        "xl get Application()",
        "xl.Application() put EnableEvents(false)",
        "xl get WorkBooks()",
        "xl.WorkBooks() call Add()",
        kBook + " get WorkSheets(1)",
        kSheet + " put Name(\"Расчет ОКЗ\")",
        kBook + " get WorkSheets(1)",
        kSheet + " get Cells(1, 1)",
        kBook + " get WorkSheets(1)",
        kSheet + " get " + last,
        kBook + " get WorkSheets(1)",
        kSheet + " get Range(" + cell1 + ", " + cell2 + ")",
        range + " put Value(array " + std::to_string(rows + 2) + "x12)",
    };
    // Each whole column or row comes from the workbook's first sheet asked for again.
    auto sheetPart = [&calls](const std::string& part) {
        // Adds the two lines for fetching the part and returns its label. The callers use the
        // label inside the argument of their own push_back, which is evaluated first, so both gets
        // land before the put that follows them.
        calls.push_back(kBook + " get WorkSheets(1)");
        calls.push_back(kSheet + " get " + part);
        return kSheet + "." + part;
    };
    // Three lines for each column, the last of the twelve being wider: 11 instead of 8.
    for (int column = 1; column <= 12; ++column)
        calls.push_back(sheetPart("Columns(" + std::to_string(column) + ")") + " put ColumnWidth(" +
                        (column < 12 ? "8" : "11") + ")");
    // Both headings are made bold before either is aligned. Joining this loop with the next one
    // would change the order and no longer match the export.
    for (int row = 1; row <= 2; ++row) {
        const std::string heading = sheetPart("Rows(" + std::to_string(row) + ")");
        calls.push_back(heading + " get Font()");
        calls.push_back(heading + ".Font() put Bold(true)");
    }
    for (int row = 1; row <= 2; ++row)
        calls.push_back(sheetPart("Rows(" + std::to_string(row) + ")") + " put HorizontalAlignment(3)");
    // The data rows start at sheet row 3. For 3 data rows this covers rows 3 to 5, and with none
    // the loop does not run.
    for (int row = 3; row <= rows + 2; ++row)
        calls.push_back(sheetPart("Rows(" + std::to_string(row) + ")") + " put HorizontalAlignment(4)");
    calls.insert(calls.end(), {
        range + " get Borders()",
        range + ".Borders() put LineStyle(1)",
        "xl get Application()",
        "xl.Application() put EnableEvents(true)",
        "xl get Parent()",
        "xl.Parent() put Visible(true)",
    });
    return calls;
}

// ---- the export against the fake application ---------------------------------------------

class ComExportTest : public ::testing::Test {
protected:
    void SetUp() override { ExcelApp = Variant(); }
    // The order matters. ExcelApp may still hold the application after a failed export, so it is
    // cleared first; then the test gives up its own reference, and only then can the count of live
    // objects be 0.
    void TearDown() override
    {
        ExcelApp = Variant();
        app->Release();
        EXPECT_EQ(log->live, 0) << "every fake object must be released";
    }

    // A server class that is installed, has nothing running and hands out the test's own object
    // when asked to create one. WrapComObject takes a reference of its own, so app keeps the one
    // the test releases in TearDown.
    ServerClass FakeClass()
    {
        ServerClass server;
        server.installed = [] { return true; };
        server.activeObject = []() -> DispatchPtr { return nullptr; };
        server.create = [this] { return WrapComObject(app); };
        return server;
    }

    // Declared first so that it is destroyed last: the members below it go while the thread is
    // still in its COM apartment.
    sys::ComApartment apartment;
    std::shared_ptr<FakeLog> log = std::make_shared<FakeLog>();
    // A plain pointer that owns the reference the object was born with; TearDown gives it back. It
    // stands after log, which its initializer uses.
    FakeObject* app = new FakeObject(log, "xl");
    ScopedServerRegistration registration{SystemAutomationRegistry(), kExcelProgId, FakeClass()};
    RecordingMessages messages;
};

TEST_F(ComExportTest, ExportCallsTheApplicationByNameWithCOMsConventions)
{
    const ReportTable table = GapTable();
    ExportReportToExcel(table, messages);

    EXPECT_EQ(log->lines, ExpectedCalls(3));
    // GoogleTest evaluates the streamed message only when the check fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(log->faults.empty()) << log->faults.front();
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_TRUE(ExcelApp.IsEmpty());

    ASSERT_TRUE(log->block.has_value());
    const WrittenBlock& block = *log->block;
    EXPECT_EQ(block.lower1, 1);
    EXPECT_EQ(block.upper1, 5) << "the first dimension is the rows";
    EXPECT_EQ(block.lower2, 1);
    EXPECT_EQ(block.upper2, 12);
    ASSERT_EQ(block.texts.size(), 5u);
    EXPECT_EQ(block.texts[0], kNames);
    EXPECT_EQ(block.texts[1], kUnits);
    for (int i = 0; i < 3; ++i) {
        // Table rows count from 0 and follow the two heading rows, so row 0 of the table is
        // texts[2], the third row of the sheet.
        const std::vector<std::string> row(table.Row(i).Cells.begin(), table.Row(i).Cells.end());
        EXPECT_EQ(block.texts[static_cast<std::size_t>(2 + i)], row) << "row " << i;
    }

    // Only the test's own reference is left; every object the export got is gone.
    EXPECT_EQ(app->References(), 1u);
    EXPECT_EQ(log->live, 1);
}

// One way for the export to fail. Either unknown or member is filled in, and the empty one is
// skipped by the test.
struct FailureCase {
    std::string tag;
    std::string unknown;  // a name GetIDsOfNames does not know
    std::string member;   // a member whose Invoke fails
    Failure failure;
    std::string text;     // the error's text
    std::string lastLine; // the last call that reached the application
};

// GoogleTest finds this function by the argument's type. Without it a failing case would be
// printed as the raw bytes of the structure.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.tag; }

class ComFailureTest : public ComExportTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ComFailureTest, FailureStopsTheExportWithItsText)
{
    const FailureCase& c = GetParam();
    if (!c.unknown.empty())
        log->unknown.insert(c.unknown);
    if (!c.member.empty())
        log->failures[c.member] = c.failure;
    // Stays empty if the export does not throw, and since each case expects some text, a failure
    // that goes unreported is caught by the comparison below.
    std::string text;
    try {
        ExportReportToExcel(GapTable(), messages);
    } catch (const AutomationError& e) {
        text = e.what();
    }
    EXPECT_EQ(text, c.text);
    ASSERT_FALSE(log->lines.empty());
    EXPECT_EQ(log->lines.back(), c.lastLine);
    ASSERT_FALSE(ExcelApp.IsEmpty()) << "a failed export keeps its reference";
    EXPECT_EQ(ComInterface(*ExcelApp.ToObject()), static_cast<IDispatch*>(app));
    // The kept reference has to go before the count is checked, otherwise the application would
    // still be held by ExcelApp as well as by the test.
    ExcelApp = Variant();
    EXPECT_EQ(app->References(), 1u);
    EXPECT_EQ(log->live, 1);
}

// Columns are set from the first onwards, so a failing ColumnWidth stops the export at column 1
// and this is the last line recorded.
const std::string kWidth8 = kSheet + ".Columns(1) put ColumnWidth(8)";

// The cases follow the sources of an error text in turn: the refused name, the server's
// description given at once or on demand, and then the code, taken from scode for an exception and
// from the HRESULT otherwise. In UnknownName the set holds "workbooks" while the message says
// 'WorkBooks', so the match ignores case but the text keeps the program's spelling.
INSTANTIATE_TEST_SUITE_P(
    Com, ComFailureTest,
    ::testing::Values(
        FailureCase{"UnknownName", "workbooks", "", {}, "Method 'WorkBooks' not supported by automation object",
                    "xl.Application() put EnableEvents(false)"},
        FailureCase{"ServersDescription", "", "ColumnWidth",
                    {DISP_E_EXCEPTION, "Невозможно установить свойство ColumnWidth класса Range", false,
                     static_cast<SCODE>(0x800A03EC)},
                    "Невозможно установить свойство ColumnWidth класса Range", kWidth8},
        FailureCase{"DeferredDescription", "", "Name",
                    {DISP_E_EXCEPTION, "Нельзя переименовать лист", true, static_cast<SCODE>(0x800A03EC)},
                    "Нельзя переименовать лист", kSheet + " put Name(\"Расчет ОКЗ\")"},
        FailureCase{"ExceptionWithoutDescription", "", "ColumnWidth",
                    {DISP_E_EXCEPTION, "", false, static_cast<SCODE>(0x800A03EC)}, "OLE error 800a03ec", kWidth8},
        FailureCase{"BareCode", "", "Borders", {static_cast<HRESULT>(0x800A03EC), "", false, 0}, "OLE error 800a03ec",
                    kSheet + ".Range(" + kSheet + ".Cells(1, 1), " + kSheet + ".Cells(5, 12)) get Borders()"},
        // The system's own wording differs between Windows and wine (ErrorTexts checks it).
        FailureCase{"SystemText", "", "Visible", {E_ACCESSDENIED, "", false, 0}, ComErrorText(E_ACCESSDENIED),
                    "xl.Parent() put Visible(true)"},
        FailureCase{"ExceptionWithSystemCode", "", "Add", {DISP_E_EXCEPTION, "", false, E_OUTOFMEMORY},
                    ComErrorText(E_OUTOFMEMORY), "xl.WorkBooks() call Add()"}),
    [](const auto& info) { return info.param.tag; });

// ---- VARIANTs both ways ----------------------------------------------------------------------

class ComVariantTest : public ::testing::Test {
protected:
    sys::ComApartment apartment;
};

// The VARIANT is cleared before the result is returned, so a result that still leaned on its
// string or array would not survive the comparison.
Variant RoundTrip(const Variant& value)
{
    VARIANT v;
    VariantInit(&v);
    ToComVariant(value, v);
    Variant back = FromComVariant(v);
    VariantClear(&v);
    return back;
}

TEST_F(ComVariantTest, ValuesSurviveTheWayThereAndBack)
{
    // Element (2, 1) is never assigned, so the trip also covers an empty cell inside an array,
    // next to the empty string in (2, 2), which must stay distinct from it.
    VariantArray array(2, 3);
    array.At(1, 1) = "Iокз, А";
    array.At(1, 2) = 42;
    array.At(1, 3) = true;
    array.At(2, 2) = "";
    array.At(2, 3) = "Зомир \xF0\x9F\x94\x8C";  // beyond the basic plane: a surrogate pair
    const std::vector<Variant> values = {
        Variant(), Variant(true), Variant(false), Variant(-2147483647 - 1), Variant(""),
        Variant("Расчет ОКЗ"), Variant(std::string("a\0b", 3)), Variant(array),
    };
    for (const Variant& value : values) {
        const Variant back = RoundTrip(value);
        EXPECT_EQ(back.GetType(), value.GetType());
        EXPECT_TRUE(back == value);
    }
}

TEST_F(ComVariantTest, WhatServersReturnIsCoerced)
{
    struct Case {
        const char* tag;
        std::function<void(VARIANT&)> fill;
        Variant expected;
    };
    // Declared outside the cases because the VARIANT of the "reference" case holds only its
    // address, which must still be valid when the conversion reads it.
    LONG byRef = 17;
    // The rounding case uses 8.5 because it tells the two rules apart: half to even gives 8, half
    // up would give 9. The boolean case uses 1, which is not VARIANT_TRUE but still has to be read
    // as true.
    const std::vector<Case> cases = {
        {"I2", [](VARIANT& v) { V_VT(&v) = VT_I2; V_I2(&v) = -7; }, Variant(-7)},
        {"UI1", [](VARIANT& v) { V_VT(&v) = VT_UI1; V_UI1(&v) = 200; }, Variant(200)},
        {"R8 half to even", [](VARIANT& v) { V_VT(&v) = VT_R8; V_R8(&v) = 8.5; }, Variant(8)},
        {"R8 nearest", [](VARIANT& v) { V_VT(&v) = VT_R8; V_R8(&v) = 8.43; }, Variant(8)},
        {"null", [](VARIANT& v) { V_VT(&v) = VT_NULL; }, Variant()},
        {"bool true of another value", [](VARIANT& v) { V_VT(&v) = VT_BOOL; V_BOOL(&v) = 1; }, Variant(true)},
        {"reference", [&byRef](VARIANT& v) { V_VT(&v) = VT_BYREF | VT_I4; V_I4REF(&v) = &byRef; }, Variant(17)},
        {"null object", [](VARIANT& v) { V_VT(&v) = VT_DISPATCH; V_DISPATCH(&v) = nullptr; }, Variant()},
    };
    // No VariantClear is needed here: the fills set plain values, a null object or a borrowed
    // address, and allocate nothing.
    for (const Case& c : cases) {
        VARIANT v;
        VariantInit(&v);
        c.fill(v);
        EXPECT_TRUE(FromComVariant(v) == c.expected) << c.tag;
    }

    VARIANT big;
    VariantInit(&big);
    V_VT(&big) = VT_R8;
    // A 32-bit integer ends at 2147483647, so the conversion has to refuse this value instead of
    // cutting it down.
    V_R8(&big) = 1e12;
    EXPECT_THROW(FromComVariant(big), AutomationError) << "beyond a 32-bit integer";
    VARIANT error;
    VariantInit(&error);
    V_VT(&error) = VT_ERROR;
    V_ERROR(&error) = static_cast<SCODE>(0x800A07FA);  // a cell's #N/A
    try {
        FromComVariant(error);
        ADD_FAILURE() << "an error value is no value of the program's";
    } catch (const AutomationError& e) {
        EXPECT_STREQ(e.what(), "Type mismatch");
    }
}

TEST_F(ComVariantTest, ServerArraysBecomeOneBased)
{
    // Two dimensions with the bounds a server may choose, and one dimension as one row.
    SAFEARRAYBOUND bounds[2] = {{2, 0}, {3, -1}};
    SAFEARRAY* grid = SafeArrayCreate(VT_VARIANT, 2, bounds);
    for (LONG r = 0; r < 2; ++r) {
        for (LONG c = -1; c < 2; ++c) {
            LONG index[2] = {r, c};
            VARIANT item;
            VariantInit(&item);
            V_VT(&item) = VT_I4;
            // The value encodes the one-based place expected after the conversion. Index (0, -1)
            // gets 10 * 1 + 1 = 11 and must arrive at (1, 1); index (1, 1) gets 23 and must arrive
            // at (2, 3).
            V_I4(&item) = 10 * (r + 1) + (c + 2);
            ASSERT_EQ(SafeArrayPutElement(grid, index, &item), S_OK);
        }
    }
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_ARRAY | VT_VARIANT;
    V_ARRAY(&v) = grid;
    const Variant read = FromComVariant(v);
    // Destroys the grid along with the VARIANT. The checks come after it, so they also show that
    // the converted array has its own copy of the elements.
    VariantClear(&v);
    const VariantArray& array = read.ToArray();
    ASSERT_EQ(array.Rows(), 2);
    ASSERT_EQ(array.Cols(), 3);
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(array.At(r, c).ToInt(), 10 * r + c) << r << "," << c;

    SAFEARRAY* line = SafeArrayCreateVector(VT_VARIANT, 0, 2);
    for (LONG i = 0; i < 2; ++i) {
        VARIANT item;
        VariantInit(&item);
        V_VT(&item) = VT_BSTR;
        V_BSTR(&item) = SysAllocString(i == 0 ? L"ключ" : L"значение");
        SafeArrayPutElement(line, &i, &item);
        // SafeArrayPutElement stores a copy of the string, so the one allocated above is still
        // owned here and has to be freed.
        VariantClear(&item);
    }
    // v can be used again without VariantInit because the VariantClear above left it as VT_EMPTY.
    V_VT(&v) = VT_ARRAY | VT_VARIANT;
    V_ARRAY(&v) = line;
    const Variant row = FromComVariant(v);
    VariantClear(&v);
    EXPECT_EQ(row.ToArray().Rows(), 1);
    ASSERT_EQ(row.ToArray().Cols(), 2);
    EXPECT_EQ(row.ToArray().At(1, 1), Variant("ключ"));
    EXPECT_EQ(row.ToArray().At(1, 2), Variant("значение"));
}

TEST_F(ComVariantTest, ObjectsCrossAsTheirInterface)
{
    auto log = std::make_shared<FakeLog>();
    auto* fake = new FakeObject(log, "fake");
    {
        const Variant wrapped(WrapComObject(fake));
        // One reference is the test's and one belongs to the wrapper.
        EXPECT_EQ(fake->References(), 2u);
        VARIANT v;
        VariantInit(&v);
        ToComVariant(wrapped, v);
        EXPECT_EQ(V_VT(&v), VT_DISPATCH);
        EXPECT_EQ(V_DISPATCH(&v), static_cast<IDispatch*>(fake));
        const Variant again = FromComVariant(v);
        EXPECT_EQ(ComInterface(*again.ToObject()), static_cast<IDispatch*>(fake));
        VariantClear(&v);
        // ToComVariant added a reference for the VARIANT and FromComVariant one for again, and
        // VariantClear has just dropped the VARIANT's. That leaves the test, wrapped and again: 3.
        // The last two go at the end of the block.
        EXPECT_EQ(fake->References(), 3u);
    }
    EXPECT_EQ(fake->References(), 1u);

    // An object of this program's own server has no COM interface to pass.
    const Variant own(MakeExcelServerClass({nullptr, [] { return true; }}).create());
    VARIANT v;
    VariantInit(&v);
    EXPECT_THROW(ToComVariant(own, v), AutomationError);
    // v was initialized before the refused conversion, so clearing it is valid whether or not
    // something was written to it.
    VariantClear(&v);
    fake->Release();
    EXPECT_EQ(log->live, 0);
}

TEST_F(ComVariantTest, ErrorTexts)
{
    // Codes without a system text are shown as eight lowercase hexadecimal digits after a fixed
    // prefix.
    EXPECT_EQ(ComErrorText(static_cast<HRESULT>(0x800A03EC)), "OLE error 800a03ec");
    EXPECT_EQ(ComErrorText(static_cast<HRESULT>(0x80AB0001)), "OLE error 80ab0001");
    // Codes the system describes: its text, without the line break it ends with.
    for (const HRESULT hr : {E_ACCESSDENIED, E_OUTOFMEMORY, E_NOTIMPL}) {
        const std::string text = ComErrorText(hr);
        EXPECT_FALSE(text.empty());
        EXPECT_FALSE(text.starts_with("OLE error")) << text;
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
    }
}

// ---- real COM classes ------------------------------------------------------------------------

class ComClassTest : public ::testing::Test {
protected:
    sys::ComApartment apartment;
};

// A class of the system's own, in-process: Scripting.Dictionary (wine and Windows both have it).
TEST_F(ComClassTest, SystemClassIsCalledThroughItsDispatch)
{
    const auto server = SystemServerClass("Scripting.Dictionary");
    ASSERT_TRUE(server.has_value());
    EXPECT_TRUE(server->installed());
    EXPECT_EQ(server->activeObject(), nullptr) << "nothing is registered as running";
    const Variant dictionary(server->create());
    // Set while the dictionary is still empty, because it refuses the change afterwards, as the
    // last Put below relies on.
    dictionary.Put("CompareMode", 1);
    EXPECT_EQ(dictionary.Get("CompareMode"), Variant(1));
    dictionary.Call("Add", {"ключ", "значение"});
    // Lower case on purpose: the member is found all the same, and Count then shows that both
    // spellings added an item.
    dictionary.Call("add", {"число", 7});
    EXPECT_EQ(dictionary.Get("Count"), Variant(2));
    EXPECT_EQ(dictionary.Get("Item", {"ключ"}), Variant("значение"));
    EXPECT_EQ(dictionary.Get("Item", {"число"}), Variant(7));
    EXPECT_EQ(dictionary.Call("Exists", {"ключ"}), Variant(true));
    // The server's own refusal: the comparison cannot change once it holds items.
    EXPECT_THROW(dictionary.Put("CompareMode", 0), AutomationError);
    try {
        dictionary.Call("Сортировать");
        ADD_FAILURE() << "an unknown member";
    } catch (const AutomationError& e) {
        EXPECT_STREQ(e.what(), "Method 'Сортировать' not supported by automation object");
    }
}

TEST_F(ComClassTest, UnknownIdentifierIsNoClass)
{
    EXPECT_FALSE(SystemServerClass("Zomir.NoSuchClass").has_value());
    // MakeComServerClass builds the class without requiring that COM knows the identifier, while
    // SystemServerClass returns nothing for it. The absence therefore shows only when the
    // functions are called, and create is the one that throws.
    const ServerClass server = MakeComServerClass("Zomir.NoSuchClass");
    EXPECT_FALSE(server.installed());
    EXPECT_EQ(server.activeObject(), nullptr);
    try {
        server.create();
        ADD_FAILURE() << "no class to create";
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.what(), ComErrorText(CO_E_CLASSSTRING));  // "Invalid class string" on Windows
    }
}

// The fake application as a COM class: its factory registered with COM for this process and a
// programmatic identifier naming the class in the registry, so that CLSIDFromProgID,
// CoCreateInstance and GetActiveObject run for real. The identifier is this process's own, so
// tests running at the same time never see it.
class FakeFactory final : public IClassFactory {
public:
    explicit FakeFactory(std::shared_ptr<FakeLog> log) : log_(std::move(log)) {}

    // Lets the test tell a newly started application from an attachment to a running one, which
    // leaves this number unchanged.
    int creates = 0;

    HRESULT __stdcall QueryInterface(REFIID iid, void** out) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
            *out = static_cast<IClassFactory*>(this);
            // Has no effect on this factory's lifetime but keeps to COM's rule that a pointer
            // handed out carries a reference.
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Lives on the test's stack, as long as it is registered.
    ULONG __stdcall AddRef() override { return 2; }
    ULONG __stdcall Release() override { return 1; }

    HRESULT __stdcall CreateInstance(IUnknown* outer, REFIID iid, void** out) override
    {
        *out = nullptr;
        // The fake cannot be part of another object, and COM has a code of its own for saying so.
        // Such a request is not counted in creates.
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        ++creates;
        auto* app = new FakeObject(log_, "xl");
        const HRESULT hr = app->QueryInterface(iid, out);
        // Gives up the creator's reference. After a successful QueryInterface the count goes from
        // 2 to 1 and the caller is the sole owner; after a refused interface it goes from 1 to 0
        // and the object is destroyed, so neither path leaks.
        app->Release();
        return hr;
    }
    HRESULT __stdcall LockServer(BOOL) override { return S_OK; }

private:
    std::shared_ptr<FakeLog> log_;
};

// Ties a fresh CLSID to a programmatic identifier in the registry and to the given factory in COM,
// and undoes both at destruction. The constructor does not throw on failure, so Ok has to be
// checked before use. The factory must outlive this object.
class RegisteredClass {
public:
    explicit RegisteredClass(IClassFactory* factory)
        : progId_("Zomir.TestApplication." + std::to_string(GetCurrentProcessId())),
          key_(L"Software\\Classes\\" + Wide(progId_))
    {
        wchar_t text[40];
        if (FAILED(CoCreateGuid(&clsid_)) || StringFromGUID2(clsid_, text, 40) == 0)
            return;
        // REG_SZ data is measured in bytes with the terminating null. A GUID in braces has 38
        // characters, so this is 39 * 2 = 78 bytes, and it fits the buffer of 40 characters.
        const auto size = static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t));
        // Windows finds a user's own classes under HKCU\Software\Classes; wine 8 reads only the
        // machine's, HKLM\Software\Classes.
        for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
            // Creates the missing keys on the way. Failure, for example for want of rights to the
            // machine's part, moves on to the next root.
            if (RegSetKeyValueW(root, (key_ + L"\\CLSID").c_str(), nullptr, REG_SZ, text, size) != ERROR_SUCCESS)
                continue;
            CLSID found;
            // A successful write does not yet mean that COM reads that place, so the identifier is
            // looked up again and must give the new CLSID. If it does not, the key is deleted and
            // the next root is tried.
            if (CLSIDFromProgID(Wide(progId_).c_str(), &found) == S_OK && IsEqualCLSID(found, clsid_)) {
                root_ = root;
                break;
            }
            RegDeleteTreeW(root, key_.c_str());
        }
        if (root_ == nullptr)
            return;
        // REGCLS_MULTIPLEUSE lets one registration answer repeated requests and, together with
        // CLSCTX_LOCAL_SERVER, also serves requests made inside this same process, which is where
        // the test creates its object.
        ok_ = SUCCEEDED(CoRegisterClassObject(clsid_, factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie_));
    }
    // The two halves are undone separately because the key may have been written although the
    // registration of the factory failed. root_ says which hive holds the key.
    ~RegisteredClass()
    {
        if (ok_)
            CoRevokeClassObject(cookie_);
        if (root_ != nullptr)
            RegDeleteTreeW(root_, key_.c_str());
    }
    // A copy would revoke the same cookie and delete the same key a second time.
    RegisteredClass(const RegisteredClass&) = delete;
    RegisteredClass& operator=(const RegisteredClass&) = delete;

    bool Ok() const { return ok_; }
    const std::string& ProgId() const { return progId_; }
    const CLSID& Clsid() const { return clsid_; }

private:
    // Must stay above key_, whose initializer reads it: members are initialized in the order of
    // their declaration.
    std::string progId_;
    std::wstring key_;
    CLSID clsid_{};
    HKEY root_ = nullptr;
    DWORD cookie_ = 0;
    bool ok_ = false;
};

TEST_F(ComClassTest, RegisteredClassIsStartedThenAttachedTo)
{
    // The log and the factory are declared outside the inner block so that they outlive the
    // registration that refers to them.
    auto log = std::make_shared<FakeLog>();
    FakeFactory factory(log);
    std::string progId;
    {
        RegisteredClass registered(&factory);
        ASSERT_TRUE(registered.Ok());
        progId = registered.ProgId();
        const std::optional<ServerClass> server = SystemServerClass(progId);
        ASSERT_TRUE(server.has_value());
        EXPECT_TRUE(server->installed());
        EXPECT_EQ(server->activeObject(), nullptr) << "nothing runs yet";

        ExcelApp = Variant();
        ScopedServerRegistration excel(SystemAutomationRegistry(), kExcelProgId, *server);
        RecordingMessages messages;
        // Nothing runs: the export starts the application through the class factory ...
        ExportReportToExcel(GapTable(), messages);
        EXPECT_EQ(factory.creates, 1);
        EXPECT_EQ(log->lines, ExpectedCalls(3));
        EXPECT_TRUE(log->faults.empty());
        EXPECT_EQ(log->live, 0) << "the export lets go of the application it started";

        // ... and attaches to one that runs, without starting another.
        auto* running = new FakeObject(log, "xl");
        DWORD cookie = 0;
        // A strong registration holds a reference of its own on the object until it is revoked.
        ASSERT_EQ(RegisterActiveObject(running, registered.Clsid(), ACTIVEOBJECT_STRONG, &cookie), S_OK);
        // Drops the first export's lines so that the second one is compared alone. The count in
        // creates is kept on purpose: still 1 afterwards means that nothing new was started.
        log->lines.clear();
        ExportReportToExcel(GapTable(), messages);
        EXPECT_EQ(factory.creates, 1);
        EXPECT_EQ(log->lines, ExpectedCalls(3));
        EXPECT_TRUE(messages.entries.empty());
        // Has to come before the count is checked, because the table of running objects still
        // holds its strong reference until then.
        RevokeActiveObject(cookie, nullptr);
        EXPECT_EQ(running->References(), 1u);
        running->Release();
    }
    EXPECT_EQ(log->live, 0);
    EXPECT_FALSE(SystemServerClass(progId).has_value()) << "the identifier is gone with its key";
}

// Where COM knows no Excel (wine has none), "Excel.Application" is Zomir's own workbook server.
TEST_F(ComClassTest, WithoutExcelTheOwnServerStandsIn)
{
    if (SystemServerClass(kExcelProgId))
        GTEST_SKIP() << "Excel is installed here";
    // A registry local to the test, so the program's shared one is left as it is. Unregister both
    // removes the entry and returns it, which is how the class is obtained here.
    AutomationRegistry registry;
    RegisterDesktopServers(registry);
    const std::optional<ServerClass> server = registry.Unregister(kExcelProgId);
    ASSERT_TRUE(server.has_value());
    const Variant app(server->create());
    // Null shows that the object is not a COM one, which tells Zomir's server from a real Excel.
    EXPECT_EQ(ComInterface(*app.ToObject()), nullptr);
    // A new workbook of the own server has its one sheet "Лист1".
    EXPECT_EQ(app.Get("WorkBooks").Call("Add").Get("WorkSheets", {1}).Get("Name"), Variant("Лист1"));
}

// ---- the program's apartment ----------------------------------------------------------------

// Each case on a thread of its own, which starts outside COM.
TEST(ComApartmentTest, EntersAndLeavesOnlyWhatItEntered)
{
    std::thread([] {
        {
            const sys::ComApartment apartment;
            EXPECT_TRUE(apartment.Entered());
            // S_FALSE means that the thread was already initialized in the same mode. It still
            // counts as a success and needs its own CoUninitialize, or the check after the block
            // would see S_FALSE again.
            EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE) << "in the apartment already";
            CoUninitialize();
        }
        // S_OK is returned only for the first initialization of a thread, so it proves that the
        // destructor had taken the count back to zero.
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK) << "left at destruction";
        CoUninitialize();
    }).join();

    std::thread([] {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        {
            const sys::ComApartment apartment;
            // A thread cannot change its mode once it is set, so the request for the other kind
            // fails and there is nothing for the destructor to undo.
            EXPECT_FALSE(apartment.Entered()) << "a thread of the multithreaded apartment stays there";
        }
        // Had the destructor called CoUninitialize without having entered, the thread would have
        // left COM and this would return S_OK. Two successful calls were made on this thread,
        // hence the two CoUninitialize below.
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE) << "still in it";
        CoUninitialize();
        CoUninitialize();
    }).join();
}

} // namespace
