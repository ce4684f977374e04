// SPDX-License-Identifier: MIT
// COM for the thread that makes the object, as long as the object lives: the program's thread
// enters a single-threaded apartment at start and leaves it at exit. Nothing on systems
// without COM (ComApartmentPosix.cpp).
#pragma once

namespace zomir::sys {

class ComApartment {
public:
    // Enters the single-threaded apartment; a thread already in one stays where it is (and
    // is left as it was at destruction).
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    // Whether this object entered COM, and so leaves it at destruction.
    bool Entered() const { return entered_; }

private:
    bool entered_ = false;
};

} // namespace zomir::sys
