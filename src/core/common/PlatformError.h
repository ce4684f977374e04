// SPDX-License-Identifier: MIT
// Errors that end a user action and reach the platform's error box: floating-point faults,
// file input/output errors and automation errors. The operations never catch them; the
// window's handler guard shows what() in the error box.
#pragma once
#include <stdexcept>
#include <string>

namespace zomir {

// Base of every error that the platform's error box shows with its English text.
class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class FloatFault { Overflow, Invalid, ZeroDivide };

class FloatingPointError : public PlatformError {
public:
    explicit FloatingPointError(FloatFault fault);
    FloatFault Fault() const noexcept { return fault_; }
private:
    FloatFault fault_;
};

// "Floating point overflow", "Invalid floating point operation", "Floating point division by zero".
const char* FloatFaultText(FloatFault fault);

// A value stored into a double: overflow past the double range (or an infinity) raises
// the overflow fault, a NaN the invalid-operation fault.
double StoreDouble(long double value);

// Division as the floating-point unit does it with its faults unmasked.
long double CheckedDivide(long double numerator, long double denominator);

// File input/output errors ("File not found", "File access denied", "Disk full", "I/O error %d").
class InOutError : public PlatformError {
public:
    using PlatformError::PlatformError;
};

// InOutError for a system error code (sys::ErrorCode): "File not found", "File access
// denied", "Disk full" or "I/O error %d" (sys::KindOfError); the reader's own refusals of a
// name that is not a regular file and of a file too large for a report in the program's words.
[[noreturn]] void ThrowInOutError(int errorNumber);

inline constexpr const char* kNotRegularFileText =
    "Это не обычный файл, а канал, устройство или сокет: Зомир читает отчеты только из обычных файлов.";
inline constexpr const char* kFileTooLargeText =
    "Файл больше 256 МБ: отчетов такого размера не бывает, файл не прочитан.";
inline constexpr const char* kOutOfMemoryText = "Не хватает памяти, чтобы прочитать файл: файл не прочитан.";

// Automation errors ("Method '%s' not supported by automation object", "OLE error %.8x", ...).
class AutomationError : public PlatformError {
public:
    using PlatformError::PlatformError;
};

} // namespace zomir
