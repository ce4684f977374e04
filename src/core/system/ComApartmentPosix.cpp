// SPDX-License-Identifier: MIT
// No COM on POSIX: the apartment is nothing.
#include "system/ComApartment.h"

namespace zomir::sys {

ComApartment::ComApartment() = default;
ComApartment::~ComApartment() = default;

} // namespace zomir::sys
