#ifndef VINX_GAMES_SPROUTS_BOUNDARY_H
#define VINX_GAMES_SPROUTS_BOUNDARY_H

#include "games/sprouts/representation.h"
#include "games/sprouts/sprouts_codes.h"

#include <set>
#include <utility>

// A boundary: the cyclic sequence of spots met when walking along one border of a
// region, ended by 307.
class Boundary : public Representation {
public:
    static constexpr std::uint32_t marker = spr::BoundaryEnd;
    static constexpr bool hasParts = false;

    // Views for two-boundary moves and arc pairs for one-boundary moves.
    std::set<Line> views;
    std::set<std::pair<Line, Line>> arcPairs;

    std::uint32_t endMarker() const override { return marker; }
    void makeLineCurrent() {}

    std::size_t vertexCount() const { return r_vtx.empty() ? 0 : r_vtx.size() - 1; }
    bool isLoneZero() const { return r_vtx.size() == 2 && r_vtx[0] == spr::ThreeLives; }

    // Turns the boundary to its smallest rotation in the shape order; with both
    // directions (non-orientable surfaces), the smaller of it and its mirror image.
    void canonicalBoundary(bool bothDirections);

    // Gives the letters of 204 to 306 seen twice in this boundary 1-boundary codes.
    void distinguish_vertices();

    void compute_2bnd_children();
    void compute_1bnd_children();
};

// The line b with its spots reversed (every boundary of a concatenation reversed,
// and their order too).
Line reverseBoundary(const Line& boundary);

// The single boundary that two arcs of a one-boundary move form when the new line
// does not separate them.
Line join(const Line& first, const Line& second);

#endif
