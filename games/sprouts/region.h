#ifndef VINX_GAMES_SPROUTS_REGION_H
#define VINX_GAMES_SPROUTS_REGION_H

#include "games/sprouts/boundary.h"
#include "games/sprouts/structure.h"

#include <set>
#include <utility>
#include <vector>

// A region: the boundaries of one face of the drawing, and the surface it lies on
// (`number`: 10000 the plane, above it handles, below it cross-caps), ended by 309.
class Region_spr : public Structure<Boundary> {
public:
    static constexpr std::uint32_t marker = spr::RegionEnd;
    static constexpr bool hasParts = true;

    // Ways of sharing out the other boundaries between the two sides of a move.
    std::set<std::pair<Line, Line>> partitionSet;

    std::uint32_t endMarker() const override { return marker; }

    // Puts the region in canonical form: boundaries at their best rotation, sorted,
    // and on an orientable surface the smaller of the region and its mirror image.
    void canonicalRegion();

    // Classifies the letters of 204 to 306: 1-boundary letters in each boundary,
    // then 2-boundary letters across the boundaries.
    void distinguish_vertices();

    // Children of the region: lines of one or two regions replacing it.
    void computeRegionChildren();

    // Fills partitionSet with every sharing out of the given boundaries.
    void partitions(const std::vector<const Line*>& others);

private:
    std::size_t leadingLoneZeros() const;
    void otherBoundaries(std::vector<const Line*>& others, std::size_t skipped, std::size_t alsoSkipped) const;
    void computeOneBoundaryMoves();
    void computeTwoBoundaryMoves();
    void addArcPairChildren(const Line& first, const Line& second, const std::vector<const Line*>& others);
    void addSeparatingChildren(const Line& first, const Line& second);
    void addOrientablePieceChildren(const Line& first, const Line& second);
    void addOneSidedChildren(const Line& first, const Line& second);
};

#endif
