/*
 * Puts one boundary in canonical form and lists the lines that moves on it produce. The two move
 * methods refill views and arcPairs from r_vtx and report an error on an empty boundary; as these
 * are sets, moves with equal outcomes count once. The free functions reverse boundaries and fuse
 * two arcs.
 */
#include "games/sprouts/boundary.h"

#include "foundation/error_slot.h"
#include "games/sprouts/normal_form.h"

#include <algorithm>

using namespace spr;

namespace {

// The spots of a boundary after the one at index start, in cyclic order.
void appendRest(Line& out, const Line& spots, std::size_t count, std::size_t start)
{
    out.insert(out.end(), spots.begin() + start + 1, spots.begin() + count);
    out.insert(out.end(), spots.begin(), spots.begin() + start);
}

// The view of the boundary seen from its spot at index start, for a two-boundary move.
void appendView(Line& view, const Line& spots, std::size_t count, std::size_t start)
{
    const std::uint32_t head = spots[start];
    if (head == ThreeLives) {
        view.push_back(TwoLives);
        appendRest(view, spots, count, start);
    } else if (head == TwoLives) {
        // The walk passes this spot on both sides of the new line, so it stands at both ends: a,
        // TwoLives, c seen from index 1 gives NewEnd, c, a, NewEnd.
        view.push_back(NewEnd);
        appendRest(view, spots, count, start);
        view.push_back(NewEnd);
    } else if (head == OneLife) {
        view.push_back(Dead);
        appendRest(view, spots, count, start);
    } else {
        // With its place elsewhere the letter now occurs three times, which is how
        // removeDeadVertices recognises a spot without a life.
        view.push_back(head);
        appendRest(view, spots, count, start);
        view.push_back(head);
    }
}

Line arcEnd(std::uint32_t spot)
{
    return {spot, NewMiddle, BoundaryEnd};
}

}

void Boundary::canonicalBoundary(bool bothDirections)
{
    if (bothDirections)
        turnToBestDirection(r_vtx.data(), vertexCount());
    else
        turnToBestRotation(r_vtx.data(), vertexCount());
}

void Boundary::distinguish_vertices()
{
    distinguishLettersSeenTwice(r_vtx.data(), r_vtx.data() + r_vtx.size(), FirstOneBoundaryLetter,
                                LastOneBoundaryLetter,
                                "Boundary::distinguish_vertices : 1-boundary letters capacity overflow");
}

void Boundary::compute_2bnd_children()
{
    views.clear();
    const std::size_t n = vertexCount();
    if (n == 0) {
        reportError("Boundary::compute_2bnd_children : Boundary is empty", false);
        return;
    }
    Line view;
    for (std::size_t start = 0; start < n; ++start) {
        view.clear();
        appendView(view, r_vtx, n, start);
        views.insert(view);
    }
}

void Boundary::compute_1bnd_children()
{
    arcPairs.clear();
    const std::size_t n = vertexCount();
    if (n == 0) {
        reportError("Boundary::compute_1bnd_children : Boundary is empty", false);
        return;
    }
    // The general loop would write a lone spot twice in the first arc, so it has its own cases; a
    // OneLife spot or a letter gives no pair.
    if (n == 1) {
        if (r_vtx[0] == ThreeLives)
            arcPairs.emplace(arcEnd(NewEnd), arcEnd(NewEnd));
        else if (r_vtx[0] == TwoLives)
            arcPairs.emplace(arcEnd(Dead), arcEnd(Dead));
        return;
    }
    Line& v = r_vtx;
    Line first;
    Line second;
    for (std::size_t u = 0; u < n; ++u) {
        for (std::size_t w = u; w < n; ++w) {
            const std::uint32_t atU = v[u];
            const std::uint32_t atW = v[w];
            if (u == w) {
                if (atU >= OneLife)
                    continue;
                if (atU == TwoLives)
                    v[u] = Dead;
            } else {
                // Two places of one letter are the same spot, whose single life cannot take both
                // ends of a line.
                if (atU == atW && atU > OneLife)
                    continue;
                v[u] = atU == TwoLives ? NewEnd : atU == OneLife ? Dead : atU;
                v[w] = atW == TwoLives ? NewSecondEnd : atW == OneLife ? Dead : atW;
            }
            // With spots a, b, c and u = 0, w = 1 the first arc is b, c, a and the second a, b:
            // both ends belong to both arcs.
            first.assign(v.begin() + w, v.begin() + n);
            first.insert(first.end(), v.begin(), v.begin() + u + 1);
            first.insert(first.end(), {NewMiddle, BoundaryEnd});
            second.assign(v.begin() + u, v.begin() + w + 1);
            second.insert(second.end(), {NewMiddle, BoundaryEnd});
            arcPairs.emplace(first, second);
            // The ends were edited in r_vtx itself, so they are put back before the next pair
            // reads them.
            v[u] = atU;
            v[w] = atW;
        }
    }
}

Line reverseBoundary(const Line& boundary)
{
    Line reversed(boundary);
    const bool closed = !reversed.empty() && reversed.back() == BoundaryEnd;
    // The last 307 stays in place while inner ones move: a, b, 307, c, 307 becomes c, 307, b, a,
    // 307.
    std::reverse(reversed.begin(), reversed.end() - (closed ? 1 : 0));
    return reversed;
}

Line join(const Line& first, const Line& second)
{
    Line joined;
    joined.reserve(first.size() + second.size());
    const std::size_t spots = second.size() >= 2 ? second.size() - 2 : 0;
    // The second arc goes in backwards without its own NewMiddle and 307: second a, b and first b,
    // c, a give b, a, NewMiddle, b, c, a, NewMiddle, 307.
    joined.insert(joined.end(), second.rend() - spots, second.rend());
    joined.push_back(NewMiddle);
    joined.insert(joined.end(), first.begin(), first.end());
    return joined;
}
