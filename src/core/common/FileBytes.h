// SPDX-License-Identifier: MIT
// Writing a whole file at once (pictures of plots): created or replaced, closed however it
// ends. Failures raise InOutError with the platform's text.
#pragma once
#include <string>
#include <string_view>

namespace zomir {

void WriteFileBytes(const std::string& fileName, std::string_view bytes);

} // namespace zomir
