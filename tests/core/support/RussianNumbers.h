// SPDX-License-Identifier: MIT
// The C library's numeric locale of the whole process set to Russian for one test, as the
// window program's application object sets it from a Russian environment on Linux: printf
// writes "3,43" and strtod stops at a ".". Active() is false when the system has no Russian
// locale (the test then says so and skips).
#pragma once
#include <clocale>
#include <cstdio>
#include <string>

namespace zomir::test {

class RussianNumbers {
public:
    RussianNumbers()
    {
        const char* before = std::setlocale(LC_NUMERIC, nullptr);
        before_ = before != nullptr ? before : "C";
        // The names of the POSIX systems and of Windows' C runtime.
        for (const char* name : {"ru_RU.UTF-8", "ru_RU.utf8", "ru-RU", "Russian_Russia.1251"})
            if (std::setlocale(LC_NUMERIC, name) != nullptr) {
                active_ = Printed(3.43) == "3,43";
                return;
            }
    }
    ~RussianNumbers() { std::setlocale(LC_NUMERIC, before_.c_str()); }
    RussianNumbers(const RussianNumbers&) = delete;
    RussianNumbers& operator=(const RussianNumbers&) = delete;

    bool Active() const { return active_; }

    // The number as printf writes it on this thread now.
    static std::string Printed(double value)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%.16G", value);
        return text;
    }

private:
    std::string before_;
    bool active_ = false;
};

} // namespace zomir::test
