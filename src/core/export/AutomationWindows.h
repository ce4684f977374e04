// SPDX-License-Identifier: MIT
// The automation layer over COM: a class known by its programmatic identifier, and its objects
// called through IDispatch by member name. Values cross as VARIANTs: empty, VT_BOOL, VT_I4,
// VT_BSTR (UTF-16; the program's texts are UTF-8), VT_DISPATCH and two-dimensional arrays of
// VARIANTs (SAFEARRAY, both lower bounds 1). The caller's thread must be in COM
// (sys::ComApartment).
#pragma once
#include <string>

#include <windows.h>
#include <oaidl.h>

#include "export/Automation.h"

namespace zomir {

// The class COM knows as `progId`: installed when CLSIDFromProgID finds it; the running
// object is GetActiveObject's, asked for IDispatch; a new one comes from CoCreateInstance
// (local or in-process server, IDispatch).
ServerClass MakeComServerClass(std::string progId);

// Wraps a COM object; the wrapper holds its own reference for as long as it lives.
DispatchPtr WrapComObject(IDispatch* object);

// The COM interface behind a wrapped object; nullptr for an object of this program's own.
IDispatch* ComInterface(const Dispatch& object);

// Writes `value` into `out` (a cleared VARIANT); the caller clears `out`. An object of this
// program's own cannot cross into COM ("Type mismatch").
void ToComVariant(const Variant& value, VARIANT& out);

// Reads a VARIANT: VT_BOOL, VT_I4 and the other numbers coerced to a 32-bit integer, VT_BSTR,
// VT_DISPATCH (wrapped, or empty for a null pointer), VT_UNKNOWN that answers for IDispatch,
// references to these, and arrays of VARIANTs of one or two dimensions (made 1-based; one
// dimension is one row). Anything else raises "Type mismatch".
Variant FromComVariant(const VARIANT& value);

// The text of a failed HRESULT: the system's English description, or "OLE error 800a03ec"
// (eight lowercase hexadecimal digits) when it has none.
std::string ComErrorText(HRESULT hr);

} // namespace zomir
