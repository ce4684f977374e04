// SPDX-License-Identifier: MIT
#include "system/ComApartment.h"

#include <objbase.h>

namespace zomir::sys {

ComApartment::ComApartment()
{
    // S_FALSE: the thread was in this apartment already; each success is matched by one
    // CoUninitialize. A thread in the multithreaded apartment (RPC_E_CHANGED_MODE) is left alone.
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    entered_ = SUCCEEDED(hr);
}

ComApartment::~ComApartment()
{
    if (entered_)
        CoUninitialize();
}

} // namespace zomir::sys
