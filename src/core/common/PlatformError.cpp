// SPDX-License-Identifier: MIT
#include "common/PlatformError.h"

#include <cfloat>
#include <cmath>
#include <string>

#include "system/System.h"

namespace zomir {

// Turns floating-point faults and system error codes into exceptions that carry a ready message.
// StoreDouble and CheckedDivide inspect long double values and throw FloatingPointError, which
// takes its text from FloatFaultText; ThrowInOutError sorts an error number through
// sys::KindOfError and throws InOutError. No state is kept between calls, so they may come in any
// order.
const char* FloatFaultText(FloatFault fault)
{
    switch (fault) {
    case FloatFault::Overflow: return "Floating point overflow";
    case FloatFault::Invalid: return "Invalid floating point operation";
    case FloatFault::ZeroDivide: return "Floating point division by zero";
    }
    return "Invalid floating point operation";
}

FloatingPointError::FloatingPointError(FloatFault fault)
    : PlatformError(FloatFaultText(fault)), fault_(fault)
{
}

double StoreDouble(long double value)
{
    // NaN has to be tested first: it fails both conditions of the range test below and would be
    // returned as an ordinary double.
    if (std::isnan(value))
        throw FloatingPointError(FloatFault::Invalid);
    if (std::isinf(value) || std::fabs(value) > static_cast<long double>(DBL_MAX)) {
        // Values just above DBL_MAX that still round down to it are representable.
        const double rounded = static_cast<double>(value);
        if (std::isinf(rounded))
            throw FloatingPointError(FloatFault::Overflow);
        return rounded;
    }
    return static_cast<double>(value);
}

long double CheckedDivide(long double numerator, long double denominator)
{
    if (std::isnan(numerator) || std::isnan(denominator))
        throw FloatingPointError(FloatFault::Invalid);
    // Negative zero compares equal here too. 0/0 is Invalid, while 5/0 is ZeroDivide.
    if (denominator == 0.0L) {
        if (numerator == 0.0L)
            throw FloatingPointError(FloatFault::Invalid);
        throw FloatingPointError(FloatFault::ZeroDivide);
    }
    const long double q = numerator / denominator;
    // Finite operands can still give a quotient beyond the long double range, which arrives here
    // as infinity.
    if (std::isinf(q))
        throw FloatingPointError(FloatFault::Overflow);
    return q;
}

[[noreturn]] void ThrowInOutError(int errorNumber)
{
    switch (sys::KindOfError(errorNumber)) {
    case sys::ErrorKind::NotFound:
        throw InOutError("File not found");
    case sys::ErrorKind::AccessDenied:
        throw InOutError("File access denied");
    case sys::ErrorKind::DiskFull:
        throw InOutError("Disk full");
    case sys::ErrorKind::NotRegularFile:
        throw InOutError(kNotRegularFileText);
    case sys::ErrorKind::TooLarge:
        throw InOutError(kFileTooLargeText);
    case sys::ErrorKind::Other:
        break;
    }
    // Standing after the switch, this throw keeps the [[noreturn]] promise for the kind Other as
    // well.
    throw InOutError("I/O error " + std::to_string(errorNumber));
}

} // namespace zomir
