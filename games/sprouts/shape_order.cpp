/*
 * Orders two lines by their first difference in shape.
 */
#include "games/sprouts/shape_order.h"

#include <algorithm>

bool shapeLess(const std::uint32_t* a, std::size_t aSize, const std::uint32_t* b, std::size_t bSize)
{
    const std::size_t common = std::min(aSize, bSize);
    for (std::size_t i = 0; i < common; ++i)
        if (const int order = spr::shapeCompare(a[i], b[i]))
            return order < 0;
    // Letters 4 and 5 tie in shape, so values decide here; a prefix comes first.
    return std::lexicographical_compare(a, a + aSize, b, b + bSize);
}
