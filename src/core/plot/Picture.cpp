// SPDX-License-Identifier: MIT
#include "plot/Picture.h"

namespace zomir {

// Maps a line style to dash and gap lengths; Solid leaves with both zero.
DashLengths DashPattern(Dash dash)
{
    switch (dash) {
    case Dash::Dashed:
        return {6, 4};
    case Dash::Dotted:
        return {2, 3};
    case Dash::Solid:
        break;
    }
    return {};
}

} // namespace zomir
