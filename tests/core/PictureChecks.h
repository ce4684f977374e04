// SPDX-License-Identifier: MIT
// Where a layout's boxes stand against each other, for the tests of pictures.
#pragma once
#include "plot/Picture.h"

namespace zomir::test {

// `inner` within `outer`, up to rounding.
inline bool Inside(const PictureRect& inner, const PictureRect& outer)
{
    constexpr double kSlack = 1e-9;
    return inner.X >= outer.X - kSlack && inner.Y >= outer.Y - kSlack && inner.Right() <= outer.Right() + kSlack &&
           inner.Bottom() <= outer.Bottom() + kSlack;
}

// The two boxes share some area (touching edges do not count).
inline bool Overlap(const PictureRect& a, const PictureRect& b)
{
    return a.X < b.Right() && b.X < a.Right() && a.Y < b.Bottom() && b.Y < a.Bottom();
}

} // namespace zomir::test
