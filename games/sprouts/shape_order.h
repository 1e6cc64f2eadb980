#ifndef VINX_GAMES_SPROUTS_SHAPE_ORDER_H
#define VINX_GAMES_SPROUTS_SHAPE_ORDER_H

#include "games/line.h"
#include "games/sprouts/sprouts_codes.h"

#include <cstddef>
#include <cstdint>

namespace spr {

// Rank of a letter class in the shape order: 1-boundary, 2-boundary, 2-region;
// -1 for a new letter, which matches every class.
constexpr int letterRank(std::uint32_t code)
{
    return code <= LastOneBoundaryLetter ? 0 : code <= LastTwoBoundaryLetter ? 1 : code <= LastTwoRegionLetter ? 2 : -1;
}

// Compares two values by shape: negative when x comes first, positive when y does,
// 0 when they have the same shape (equal values, or letters of one class).
constexpr int shapeCompare(std::uint32_t x, std::uint32_t y)
{
    if (!isLetter(x) || !isLetter(y)) {
        if (x == y)
            return 0;
        return x < y ? -1 : 1;
    }
    const int rankX = letterRank(x);
    const int rankY = letterRank(y);
    if (rankX < 0 || rankY < 0 || rankX == rankY)
        return 0;
    return rankX < rankY ? -1 : 1;
}

}

// The order of every sort and canonical choice of the normal form: lines compare by
// shape first, letters standing for their classes, and then value by value.
inline bool shapeLess(const std::uint32_t* a, std::size_t aSize, const std::uint32_t* b, std::size_t bSize)
{
    const std::size_t common = aSize < bSize ? aSize : bSize;
    for (std::size_t i = 0; i < common; ++i)
        if (const int order = spr::shapeCompare(a[i], b[i]))
            return order < 0;
    for (std::size_t i = 0; i < common; ++i)
        if (a[i] != b[i])
            return a[i] < b[i];
    return aSize < bSize;
}

inline bool shapeLess(const Line& a, const Line& b)
{
    return shapeLess(a.data(), a.size(), b.data(), b.size());
}

#endif
