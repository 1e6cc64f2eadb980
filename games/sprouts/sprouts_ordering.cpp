#include "games/sprouts/sprouts_ordering.h"

#include "games/sprouts/sprouts_codes.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

using namespace spr;

namespace {

constexpr std::int64_t Ceiling = std::numeric_limits<int>::max();

// Products and sums of non-negative values, held at the ceiling instead of overflowing.
std::int64_t times(std::int64_t a, std::int64_t b)
{
    std::int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product) || product > Ceiling)
        return Ceiling;
    return product;
}

std::int64_t plus(std::int64_t a, std::int64_t b) { return std::min(Ceiling, a + b); }

std::int64_t power(std::int64_t base, std::int64_t exponent)
{
    // Once at the ceiling, a power of a positive base stays there.
    std::int64_t result = 1;
    for (std::int64_t i = 0; i < exponent && result < Ceiling; ++i)
        result = times(result, base);
    return result;
}

// The weight G of one boundary's own moves in a region of n boundaries on its surface.
std::int64_t boundaryWeight(bool orientable, std::int64_t count, std::int64_t n)
{
    if (orientable)
        return plus(times(count + 1, power(2, n - 1)), count > 0 ? 1 : 0);
    if (count <= 1)
        return plus(times(count + 1, power(3, n - 1)), power(2, n - 1));
    return plus(plus(times(count + 1, power(3, n - 1)), times(count, power(2, n - 1))), count != 2 ? 2 : 1);
}

std::int64_t regionEstimate(const std::vector<std::int64_t>& spots, std::uint32_t surface)
{
    const bool orientable = isOrientable(surface);
    const std::int64_t count = std::min(surfaceCount(surface), MaxSurfaceCount);
    const std::int64_t pairFactor = orientable ? 1 : 2;
    const std::int64_t weight = boundaryWeight(orientable, count, static_cast<std::int64_t>(spots.size()));
    // A boundary without a spot counts -1 in the pairs and 1 on its own. The pairs of a
    // boundary with the later ones add up exactly, before the sum is held at the ceiling:
    // they come from the sum of the later boundaries.
    std::int64_t later = 0;
    for (const std::int64_t spot : spots)
        later += spot == 0 ? -1 : spot;
    std::int64_t estimate = 0;
    for (const std::int64_t spot : spots) {
        const std::int64_t inPairs = spot == 0 ? -1 : spot;
        later -= inPairs;
        estimate += pairFactor * inPairs * later;
        const std::int64_t alone = spot == 0 ? 1 : spot;
        estimate = plus(estimate, times(weight, alone * alone) / 2);
    }
    return estimate;
}

}

bool opensWithSixLoneZeros(const Line& line)
{
    if (line.size() <= 12)
        return false;
    for (std::size_t i = 0; i < 12; i += 2)
        if (line[i] != ThreeLives || line[i + 1] != BoundaryEnd)
            return false;
    return true;
}

Line conjectureReduction(const Line& line)
{
    Line reduced(line);
    while (opensWithSixLoneZeros(reduced)) {
        reduced.erase(reduced.begin(), reduced.begin() + 12);
        if (reduced.front() == SurfaceMark) {
            const auto regionEnd = std::find(reduced.begin(), reduced.end(), RegionEnd);
            reduced.erase(reduced.begin(), regionEnd == reduced.end() ? regionEnd : regionEnd + 1);
        } else if (reduced.front() == RegionEnd) {
            reduced.erase(reduced.begin());
        }
    }
    return reduced;
}

int estimatedChildren(const Line& line)
{
    std::int64_t total = 0;
    thread_local std::vector<std::int64_t> spots;
    spots.clear();
    std::int64_t current = 0;
    std::uint32_t surface = Plane;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const std::uint32_t code = line[i];
        if (code == BoundaryEnd) {
            spots.push_back(current);
            current = 0;
        } else if (code == SurfaceMark) {
            if (i + 1 < line.size())
                surface = line[++i];
        } else if (code == RegionEnd) {
            total = plus(total, regionEstimate(spots, surface));
            spots.clear();
            surface = Plane;
        } else if (code < BoundaryEnd) {
            ++current;
        }
    }
    return static_cast<int>(std::max<std::int64_t>(std::numeric_limits<int>::min(), total));
}
