// SPDX-License-Identifier: MIT
// The SVG document of a picture: UTF-8, one element per primitive, each text one <text>
// element with its characters escaped and, where it has a size of its own, its font-size;
// sizes in logical pixels with a view box of the same.
#pragma once
#include <string>
#include <string_view>

#include "plot/Picture.h"

namespace zomir {

std::string WriteSvg(const Picture& picture);

// A text as XML character data or attribute value: & < > " ' escaped, characters that XML 1.0
// does not allow (controls other than tab, line feed and carriage return) and bytes that are
// not UTF-8 replaced by U+FFFD.
std::string EscapeXml(std::string_view text);

} // namespace zomir
