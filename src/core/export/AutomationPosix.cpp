// SPDX-License-Identifier: MIT
// Systems without COM serve no automation class of their own: every programmatic identifier
// is served by this program's servers.
#include "export/Automation.h"

namespace zomir {

std::optional<ServerClass> SystemServerClass(const std::string&)
{
    return std::nullopt;
}

} // namespace zomir
