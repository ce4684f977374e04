// SPDX-License-Identifier: MIT
// Windows-1251 at the edges of the program (the okz file). The core holds UTF-8.
// The mapping is total: every byte maps to one code point and back (0x98, which the code
// page leaves unassigned, maps to U+0098), so any file loads and saves back byte for byte.
#pragma once
#include <string>
#include <string_view>

namespace zomir {

std::string Cp1251ToUtf8(std::string_view bytes);

// UTF-8 -> Windows-1251. Characters that the code page cannot store become "?" and make
// `ok` false. Invalid UTF-8 sequences count as unstorable too.
std::string Utf8ToCp1251(std::string_view utf8, bool* ok = nullptr);

// True when every character of the UTF-8 text has a Windows-1251 byte.
bool IsCp1251Text(std::string_view utf8);

// Number of characters (code points) of a UTF-8 text: the byte length in Windows-1251.
std::size_t CharCount(std::string_view utf8);

} // namespace zomir
