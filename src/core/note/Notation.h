// SPDX-License-Identifier: MIT
// How the calculation note writes what the user typed or chose, for the note's own sections
// and for the network's diagram on its sheets: typed numbers in the user's separators and
// straight quotes as « », the winding schemes by their Russian designations.
#pragma once
#include <string>

#include "common/NumberText.h"

namespace zomir {

// A typed text as it is shown: a "." between two digits (the point that inputs are read with)
// written as the user's decimal separator, and straight quotes paired as « ». The windows'
// fields and the files keep the text as typed.
std::string ShownTyped(const std::string& text, const NumberFormat& format);

// The winding scheme by its Russian designation ("Y/Y-0": "У/Ун-0"); the program's own text
// where it knows none.
std::string SchemeDesignation(const std::string& scheme);

} // namespace zomir
