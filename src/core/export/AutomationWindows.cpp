// SPDX-License-Identifier: MIT
#include "export/AutomationWindows.h"

#include <cstdio>
#include <vector>

#include <objbase.h>
#include <oleauto.h>

namespace zomir {

namespace {

// ---- texts ------------------------------------------------------------------------------

std::wstring Utf16(std::string_view text)
{
    // A zero size makes the conversion function fail, so an empty text returns before it.
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    // The first pass has no buffer and just counts UTF-16 units; the second fills a string of
    // exactly that length. As the input size is explicit, the count includes no terminator.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

// Uses the same two passes as Utf16. The size counts UTF-16 units, so the input needs no
// terminator and null characters inside it are converted too.
std::string Utf8(const wchar_t* text, std::size_t size)
{
    if (size == 0)
        return {};
    const int wideSize = static_cast<int>(size);
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, wideSize, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, wideSize, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

// A null BSTR stands for an empty string by COM convention. The length comes from the BSTR's own
// prefix, so a null character inside does not cut the text short.
std::string Utf8(BSTR text) { return text == nullptr ? std::string() : Utf8(text, SysStringLen(text)); }

[[noreturn]] void ThrowComError(HRESULT hr) { throw AutomationError(ComErrorText(hr)); }

// ---- owned COM values -------------------------------------------------------------------

// A VARIANT cleared when it goes.
struct OwnedVariant {
    VARIANT value;
    // Starts as VT_EMPTY, so the destructor can clear it even when the call meant to fill it has
    // failed.
    OwnedVariant() { VariantInit(&value); }
    ~OwnedVariant() { VariantClear(&value); }
    // A bitwise copy would share the BSTR or interface pointer, and both destructors would then
    // free it.
    OwnedVariant(const OwnedVariant&) = delete;
    OwnedVariant& operator=(const OwnedVariant&) = delete;
};

// The VARIANTs of one call's arguments, cleared when they go.
class ArgumentList {
public:
    // All items are initialised before the first one is filled. If a conversion throws halfway,
    // the destructor frees the finished arguments and finds the rest empty.
    explicit ArgumentList(std::size_t count) : items_(count)
    {
        for (VARIANT& item : items_)
            VariantInit(&item);
    }
    ~ArgumentList()
    {
        for (VARIANT& item : items_)
            VariantClear(&item);
    }
    ArgumentList(const ArgumentList&) = delete;
    ArgumentList& operator=(const ArgumentList&) = delete;

    VARIANT& operator[](std::size_t index) { return items_[index]; }
    VARIANT* Data() { return items_.empty() ? nullptr : items_.data(); }

private:
    std::vector<VARIANT> items_;
};

// The strings of an EXCEPINFO, freed when it goes.
struct OwnedExcepInfo {
    // Zeroed so that strings the server leaves untouched stay null, which SysFreeString ignores.
    EXCEPINFO info{};
    ~OwnedExcepInfo()
    {
        SysFreeString(info.bstrSource);
        SysFreeString(info.bstrDescription);
        SysFreeString(info.bstrHelpFile);
    }
};

// Takes over one reference received through an out parameter and releases it on every way out of
// the scope, a throw included. The pointer may stay null.
template <class Interface>
struct ComRef {
    Interface* pointer = nullptr;
    ~ComRef()
    {
        if (pointer != nullptr)
            pointer->Release();
    }
};

// ---- the wrapped object -----------------------------------------------------------------

class ComObject final : public Dispatch {
public:
    // The pointer must not be null; WrapComObject checks that before it constructs the wrapper.
    explicit ComObject(IDispatch* object) : object_(object) { object_->AddRef(); }
    ~ComObject() override { object_->Release(); }
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    // Lends the pointer without adding a reference: a caller that keeps it beyond this wrapper's
    // life must call AddRef.
    IDispatch* Interface() const { return object_; }

    // Resolves the name to a DISPID, converts the arguments, calls the server and converts its
    // result. Each failure becomes an AutomationError or one of the layer's own errors, and the
    // owners on the stack free what was already converted.
    Variant Invoke(std::string_view member, InvokeKind kind, std::span<const Variant> args) override
    {
        // The name is resolved at every call, in the user's locale.
        std::wstring name = Utf16(member);
        LPOLESTR names[] = {name.data()};
        DISPID id = DISPID_UNKNOWN;
        const HRESULT found = object_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
        if (found == DISP_E_UNKNOWNNAME)
            ThrowUnknownMember(member);
        if (FAILED(found))
            ThrowComError(found);

        // COM takes the arguments last first; a property's new value is the named argument
        // DISPID_PROPERTYPUT, which thus comes first.
        ArgumentList list(args.size());
        // For a put with args (1, "x"), list[0] receives "x", the new value, and list[1] receives
        // the index 1.
        for (std::size_t i = 0; i < args.size(); ++i)
            ToComVariant(args[args.size() - 1 - i], list[i]);
        // The parameters hold just a pointer to this id, so it has to live until Invoke returns.
        DISPID putId = DISPID_PROPERTYPUT;
        DISPPARAMS params{};
        params.rgvarg = list.Data();
        params.cArgs = static_cast<UINT>(args.size());
        WORD flags = DISPATCH_PROPERTYGET;
        if (kind == InvokeKind::Put) {
            flags = DISPATCH_PROPERTYPUT;
            params.rgdispidNamedArgs = &putId;
            params.cNamedArgs = 1;
        } else if (kind == InvokeKind::Call) {
            // With both flags set, a member answers whether the server exposes it as a method or
            // as a property read with arguments.
            flags = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
        }

        OwnedVariant result;
        OwnedExcepInfo exception;
        UINT badArgument = 0;
        // A put asks for no result, so the result stays VT_EMPTY and the method returns an empty
        // Variant.
        const HRESULT hr = object_->Invoke(id, IID_NULL, 0, flags, &params,
                                           kind == InvokeKind::Put ? nullptr : &result.value, &exception.info,
                                           &badArgument);
        // This code alone says that the EXCEPINFO was filled in; other failures are described by
        // their HRESULT.
        if (hr == DISP_E_EXCEPTION)
            ThrowServerException(exception.info);
        if (FAILED(hr))
            ThrowComError(hr);
        return FromComVariant(result.value);
    }

private:
    // The server's own description of its error; else the text of its error code.
    [[noreturn]] static void ThrowServerException(EXCEPINFO& info)
    {
        // A server may postpone filling in the texts; they can be read only after this callback
        // has run.
        if (info.pfnDeferredFillIn != nullptr)
            info.pfnDeferredFillIn(&info);
        // The description is copied into the error before OwnedExcepInfo frees the BSTR during
        // unwinding.
        if (info.bstrDescription != nullptr && SysStringLen(info.bstrDescription) > 0)
            throw AutomationError(Utf8(info.bstrDescription));
        // A server may leave scode at zero, which would read as success; the general exception
        // code then stands in.
        ThrowComError(FAILED(info.scode) ? info.scode : DISP_E_EXCEPTION);
    }

    IDispatch* object_;
};

// ---- arrays ------------------------------------------------------------------------------

SAFEARRAY* ToSafeArray(const VariantArray& array)
{
    // The first dimension is the rows; COM keeps the elements column after column.
    SAFEARRAYBOUND bounds[2];
    bounds[0].lLbound = 1;
    bounds[0].cElements = static_cast<ULONG>(array.Rows());
    bounds[1].lLbound = 1;
    bounds[1].cElements = static_cast<ULONG>(array.Cols());
    // The caller owns the returned array. Until then this function must destroy it on each failing
    // path.
    SAFEARRAY* result = SafeArrayCreate(VT_VARIANT, 2, bounds);
    if (result == nullptr)
        ThrowComError(E_OUTOFMEMORY);
    VARIANT* items = nullptr;
    HRESULT hr = SafeArrayAccessData(result, reinterpret_cast<void**>(&items));
    if (SUCCEEDED(hr)) {
        try {
            // With 3 rows, the element at row 2, column 2 goes to index (2 - 1) * 3 + (2 - 1) = 4.
            // The items need no VariantInit, as a new array is zeroed and zero is VT_EMPTY.
            for (int col = 1; col <= array.Cols(); ++col)
                for (int row = 1; row <= array.Rows(); ++row)
                    ToComVariant(array.At(row, col),
                                 items[static_cast<std::size_t>(col - 1) * static_cast<std::size_t>(array.Rows()) +
                                       static_cast<std::size_t>(row - 1)]);
        } catch (...) {
            // The lock is dropped first, because a locked array cannot be destroyed. Destroying it
            // also clears the elements already written.
            SafeArrayUnaccessData(result);
            SafeArrayDestroy(result);
            throw;
        }
        hr = SafeArrayUnaccessData(result);
    }
    if (FAILED(hr)) {
        SafeArrayDestroy(result);
        ThrowComError(hr);
    }
    return result;
}

// Reads a borrowed array and leaves it to its owner. The elements must themselves be VARIANTs: an
// array of plain integers or strings is a type mismatch.
Variant FromSafeArray(SAFEARRAY* array)
{
    VARTYPE type = VT_EMPTY;
    if (array == nullptr || FAILED(SafeArrayGetVartype(array, &type)) || type != VT_VARIANT)
        ThrowTypeMismatch();
    const UINT dims = SafeArrayGetDim(array);
    if (dims != 1 && dims != 2)
        ThrowTypeMismatch();
    // SafeArrayGetLBound and SafeArrayGetUBound number dimensions from 1, while these arrays start
    // at 0.
    LONG lower[2] = {0, 0};
    LONG upper[2] = {-1, 0};
    for (UINT d = 0; d < dims; ++d) {
        SafeArrayGetLBound(array, d + 1, &lower[d]);
        SafeArrayGetUBound(array, d + 1, &upper[d]);
    }
    // One dimension is one row.
    const int rows = dims == 2 ? static_cast<int>(upper[0] - lower[0] + 1) : 1;
    // Bounds are inclusive: one dimension from 0 to 4 gives 1 row and 5 columns.
    const int cols = dims == 2 ? static_cast<int>(upper[1] - lower[1] + 1) : static_cast<int>(upper[0] - lower[0] + 1);
    VariantArray result(rows, cols);
    for (int row = 1; row <= result.Rows(); ++row) {
        for (int col = 1; col <= result.Cols(); ++col) {
            // The indices of SafeArrayGetElement come in the order of the dimensions.
            LONG index[2];
            if (dims == 2) {
                // Shifts the 1-based position to the array's own bounds: with a lower bound of 0,
                // row 1 reads index 0.
                index[0] = lower[0] + row - 1;
                index[1] = lower[1] + col - 1;
            } else {
                index[0] = lower[0] + col - 1;
            }
            // SafeArrayGetElement hands out a copy, which must be cleared for each element.
            OwnedVariant item;
            const HRESULT hr = SafeArrayGetElement(array, index, &item.value);
            if (FAILED(hr))
                ThrowComError(hr);
            result.At(row, col) = FromComVariant(item.value);
        }
    }
    return Variant(std::move(result));
}

// ---- the class ---------------------------------------------------------------------------

HRESULT ClassOf(const std::string& progId, CLSID& clsid)
{
    const std::wstring wide = Utf16(progId);
    return CLSIDFromProgID(wide.c_str(), &clsid);
}

// Having nothing to attach to is an ordinary answer here: an unregistered class, no running
// instance or an object without IDispatch gives nullptr, not an error.
DispatchPtr ActiveObject(const std::string& progId)
{
    CLSID clsid;
    if (ClassOf(progId, clsid) != S_OK)
        return nullptr;
    ComRef<IUnknown> running;
    if (FAILED(GetActiveObject(clsid, nullptr, &running.pointer)) || running.pointer == nullptr)
        return nullptr;
    ComRef<IDispatch> object;
    if (FAILED(running.pointer->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&object.pointer))) ||
        object.pointer == nullptr)
        return nullptr;
    // The wrapper adds its own reference before the two ComRefs release theirs, so the object
    // survives the return.
    return WrapComObject(object.pointer);
}

// Unlike ActiveObject, throws on each failure, as the caller asked for a new object and needs the
// reason.
DispatchPtr CreateComObject(const std::string& progId)
{
    CLSID clsid;
    HRESULT hr = ClassOf(progId, clsid);
    if (FAILED(hr))
        ThrowComError(hr);
    ComRef<IDispatch> object;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER | CLSCTX_INPROC_SERVER, IID_IDispatch,
                          reinterpret_cast<void**>(&object.pointer));
    if (FAILED(hr))
        ThrowComError(hr);
    if (object.pointer == nullptr)
        ThrowComError(E_NOINTERFACE);
    return WrapComObject(object.pointer);
}

} // namespace

// The functions keep the identifier and look the class up at each call, so a class registered or
// removed later is noticed.
ServerClass MakeComServerClass(std::string progId)
{
    ServerClass server;
    server.installed = [progId] {
        CLSID clsid;
        return ClassOf(progId, clsid) == S_OK;
    };
    server.activeObject = [progId] { return ActiveObject(progId); };
    server.create = [progId] { return CreateComObject(progId); };
    return server;
}

// Decides once, at the time of the call, whether the system knows the class.
std::optional<ServerClass> SystemServerClass(const std::string& progId)
{
    CLSID clsid;
    if (ClassOf(progId, clsid) != S_OK)
        return std::nullopt;
    return MakeComServerClass(progId);
}

DispatchPtr WrapComObject(IDispatch* object)
{
    if (object == nullptr)
        return nullptr;
    return std::make_shared<ComObject>(object);
}

IDispatch* ComInterface(const Dispatch& object)
{
    // The cast tells a wrapped COM object from one implemented in this program.
    const auto* com = dynamic_cast<const ComObject*>(&object);
    return com == nullptr ? nullptr : com->Interface();
}

// The type tag is set after the payload exists, so a conversion that throws leaves `out` empty and
// the caller's clearing stays harmless.
void ToComVariant(const Variant& value, VARIANT& out)
{
    switch (value.GetType()) {
    case Variant::Type::Empty:
        V_VT(&out) = VT_EMPTY;
        return;
    case Variant::Type::Bool:
        V_VT(&out) = VT_BOOL;
        V_BOOL(&out) = value.ToBool() ? VARIANT_TRUE : VARIANT_FALSE;
        return;
    case Variant::Type::Int:
        V_VT(&out) = VT_I4;
        V_I4(&out) = value.ToInt();
        return;
    case Variant::Type::Text: {
        const std::wstring wide = Utf16(value.ToText());
        // The length is passed explicitly, so null characters inside the text survive.
        BSTR text = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
        if (text == nullptr)
            ThrowComError(E_OUTOFMEMORY);
        V_VT(&out) = VT_BSTR;
        V_BSTR(&out) = text;
        return;
    }
    case Variant::Type::Object: {
        IDispatch* object = ComInterface(*value.ToObject());
        if (object == nullptr)
            ThrowTypeMismatch();
        // VariantClear will release this pointer, so the VARIANT needs a reference of its own.
        object->AddRef();
        V_VT(&out) = VT_DISPATCH;
        V_DISPATCH(&out) = object;
        return;
    }
    case Variant::Type::Array:
        V_ARRAY(&out) = ToSafeArray(value.ToArray());
        V_VT(&out) = VT_ARRAY | VT_VARIANT;
        return;
    }
}

Variant FromComVariant(const VARIANT& value)
{
    // The copy follows the reference and no longer carries VT_BYREF, so the recursion ends at the
    // next level.
    if (V_VT(&value) & VT_BYREF) {
        OwnedVariant target;
        const HRESULT hr = VariantCopyInd(&target.value, const_cast<VARIANT*>(&value));
        if (FAILED(hr))
            ThrowComError(hr);
        return FromComVariant(target.value);
    }
    switch (V_VT(&value)) {
    case VT_EMPTY:
    case VT_NULL:
        return {};
    case VT_BOOL:
        return Variant(V_BOOL(&value) != VARIANT_FALSE);
    case VT_I4:
        return Variant(static_cast<int>(V_I4(&value)));
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_I8:
    case VT_UI8:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DECIMAL:
    case VT_DATE: {
        // Numbers become integers as COM coerces them (to the nearest, ties to even).
        OwnedVariant number;
        // For example, 2.5 becomes 2 and 3.5 becomes 4; a value outside the 32-bit range fails and
        // throws.
        const HRESULT hr = VariantChangeType(&number.value, const_cast<VARIANT*>(&value), 0, VT_I4);
        if (FAILED(hr))
            ThrowComError(hr);
        return Variant(static_cast<int>(V_I4(&number.value)));
    }
    case VT_BSTR:
        return Variant(Utf8(V_BSTR(&value)));
    case VT_DISPATCH:
        return Variant(WrapComObject(V_DISPATCH(&value)));
    case VT_UNKNOWN: {
        if (V_UNKNOWN(&value) == nullptr)
            return {};
        ComRef<IDispatch> object;
        // The query returns a new reference, which ComRef releases once the wrapper holds its own.
        if (FAILED(V_UNKNOWN(&value)->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&object.pointer))))
            ThrowTypeMismatch();
        return Variant(WrapComObject(object.pointer));
    }
    case VT_ARRAY | VT_VARIANT:
        return FromSafeArray(V_ARRAY(&value));
    default:
        ThrowTypeMismatch();
    }
}

std::string ComErrorText(HRESULT hr)
{
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the function stores a pointer it allocated, hence the cast of the
    // pointer's address. Inserts are ignored because there are no arguments to fill them.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(hr), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), reinterpret_cast<wchar_t*>(&buffer), 0,
        nullptr);
    std::string text;
    if (length > 0 && buffer != nullptr)
        text = Utf8(buffer, length);
    // The buffer comes from LocalAlloc; when no text was found it is null, which LocalFree
    // accepts.
    LocalFree(buffer);
    // The system ends its texts with a line break.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    if (!text.empty())
        return text;
    char code[32];
    std::snprintf(code, sizeof code, "OLE error %.8lx", static_cast<unsigned long>(static_cast<DWORD>(hr)));
    return code;
}

} // namespace zomir
