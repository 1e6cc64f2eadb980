#include "games/sprouts/region.h"

#include "games/sprouts/shape_order.h"

#include <algorithm>

using namespace spr;

void Region_spr::sortBoundaries()
{
    std::stable_sort(r_str.begin(), r_str.end(),
                     [](const Boundary& a, const Boundary& b) { return shapeLess(a.r_vtx, b.r_vtx); });
}

void Region_spr::canonicalRegion()
{
    makeUpToDate();
    change_structure();
    if (!isOrientable(number)) {
        for (Boundary& boundary : r_str)
            boundary.canonicalBoundary(true);
        sortBoundaries();
        updateVertices();
        return;
    }
    for (Boundary& boundary : r_str)
        boundary.canonicalBoundary(false);
    sortBoundaries();
    updateVertices();
    thread_local Line direct;
    direct = r_vtx;

    change_structure();
    for (Boundary& boundary : r_str) {
        boundary.reverse();
        boundary.canonicalBoundary(false);
    }
    sortBoundaries();
    updateVertices();
    if (shapeLess(direct, r_vtx))
        setLine(direct);
}

void Region_spr::distinguish_vertices()
{
    makeUpToDate();
    change_structure();
    for (Boundary& boundary : r_str)
        boundary.distinguish_vertices();
    updateVertices();
    change_vertex();
    distinguishLettersSeenTwice(FirstTwoBoundaryLetter, LastTwoBoundaryLetter,
                                "Region_spr::distinguish_vertices : 2-boundary letters capacity overflow");
}
