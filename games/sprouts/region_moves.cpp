/*
 * Generates the lines that one move inside a region can turn it into. computeRegionChildren brings
 * the boundaries up to date, then makes the moves that stay on one boundary, then those that join
 * two. The first kind takes each arc pair of a boundary together with partitionSet, the ways to
 * share out the other boundaries, and writes one or two regions with the surface shared out,
 * reduced or changed in kind. The second glues a view of each of two boundaries into one and
 * leaves the surface as it is. The arc pairs, views and partitionSet are working state, emptied
 * after use.
 */
#include "games/sprouts/region.h"

#include "foundation/error_slot.h"

#include <algorithm>

using namespace spr;

namespace {

const Line loneZero = {ThreeLives, BoundaryEnd};

bool isLoneZeroLine(const Line& line) { return line == loneZero; }

// Closes a region: its surface block when the count is not 0, then 309.
void appendTail(Line& out, bool orientable, std::uint32_t count)
{
    if (count > 0)
        out.insert(out.end(), {SurfaceMark, surfaceNumber(orientable, count)});
    out.push_back(RegionEnd);
}

void append(Line& out, const Line& piece) { out.insert(out.end(), piece.begin(), piece.end()); }

void appendAll(Line& out, const std::vector<const Line*>& pieces)
{
    for (const Line* piece : pieces)
        append(out, *piece);
}

void appendLoneZeros(Line& out, std::size_t count)
{
    for (std::size_t zero = 0; zero < count; ++zero)
        append(out, loneZero);
}

// The boundaries of a concatenation of boundary lines, as [begin, end) offsets.
void cutBoundaries(const Line& line, std::vector<std::pair<std::size_t, std::size_t>>& cuts)
{
    cuts.clear();
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == BoundaryEnd) {
            // The end offset takes in the end mark, so a lone zero is a cut of length 2.
            cuts.emplace_back(start, i + 1);
            start = i + 1;
        }
    }
}

}

// Counts only the unbroken run at the front, so a lone zero placed after another boundary is not
// counted.
std::size_t Region_spr::leadingLoneZeros() const
{
    std::size_t zeros = 0;
    while (zeros < r_str.size() && r_str[zeros].isLoneZero())
        ++zeros;
    return zeros;
}

// The pointers lead into r_str and hold only while the boundaries stay in place. To leave out a
// single boundary, its index is passed twice.
void Region_spr::otherBoundaries(std::vector<const Line*>& others, std::size_t skipped, std::size_t alsoSkipped) const
{
    others.clear();
    for (std::size_t i = 0; i < r_str.size(); ++i)
        if (i != skipped && i != alsoSkipped)
            others.push_back(&r_str[i].r_vtx);
}

void Region_spr::computeRegionChildren()
{
    makeUpToDate();
    children.clear();
    computeOneBoundaryMoves();
    computeTwoBoundaryMoves();
}

// Lone zeros are all alike, so only their number on each side matters, while the other boundaries
// are shared out one by one. Two lone zeros and one other boundary take 3 * 2 = 6 rounds, not 2^3
// = 8. The set drops the repeats that equal boundaries still cause.
void Region_spr::partitions(const std::vector<const Line*>& others)
{
    partitionSet.clear();
    // With nothing to share out there is still one way to do it; an empty set would leave the
    // loops over partitionSet without a child.
    if (others.empty()) {
        partitionSet.emplace(Line(), Line());
        return;
    }
    std::size_t zeros = 0;
    std::vector<const Line*> rest;
    for (const Line* boundary : others) {
        if (isLoneZeroLine(*boundary))
            ++zeros;
        else
            rest.push_back(boundary);
    }
    // The limit keeps the shift below within 32 bits. On this path partitionSet stays empty.
    if (rest.size() >= 31) {
        reportError("powers_of_two : too big number to compute the powers of 2", true);
        return;
    }
    const std::uint32_t subsets = 1u << rest.size();
    Line first;
    Line second;
    for (std::size_t inFirst = 0; inFirst <= zeros; ++inFirst) {
        for (std::uint32_t subset = 0; subset < subsets; ++subset) {
            first.clear();
            second.clear();
            appendLoneZeros(first, inFirst);
            appendLoneZeros(second, zeros - inFirst);
            // Bit j sends rest[j] to the first side: with two boundaries, subset 1 puts rest[0] in
            // first and rest[1] in second.
            for (std::size_t j = 0; j < rest.size(); ++j)
                append((subset >> j) & 1u ? first : second, *rest[j]);
            partitionSet.emplace(first, second);
        }
    }
}

void Region_spr::computeOneBoundaryMoves()
{
    const std::size_t zeros = leadingLoneZeros();
    std::vector<const Line*> others;
    // One lone zero stands for all of them, since equal boundaries give equal moves: with three in
    // front, the loop starts at index 2.
    for (std::size_t b = zeros > 0 ? zeros - 1 : 0; b < r_str.size(); ++b) {
        Boundary& boundary = r_str[b];
        boundary.compute_1bnd_children();
        if (boundary.arcPairs.empty())
            continue;
        otherBoundaries(others, b, b);
        partitions(others);
        for (const auto& [first, second] : boundary.arcPairs)
            addArcPairChildren(first, second, others);
        // Nothing is kept from one expansion to the next.
        boundary.arcPairs.clear();
        partitionSet.clear();
    }
}

// The children of one arc pair: the line drawn splits the region (sharing out the
// other boundaries and the surface) or, on a surface, may leave it in one piece.
void Region_spr::addArcPairChildren(const Line& first, const Line& second, const std::vector<const Line*>& others)
{
    const bool orientable = isOrientable(number);
    const std::uint32_t count = std::min(surfaceCount(number), MaxSurfaceCount);
    addSeparatingChildren(first, second);
    if (!orientable) {
        addOrientablePieceChildren(first, second);
        addOneSidedChildren(first, second);
    }
    Line child;
    // The line uses up a handle, or two cross-caps, and both arcs become boundaries of the same
    // region. Three cross-caps are needed so that one remains and the surface stays
    // non-orientable; the case of two is left to addOneSidedChildren.
    if ((orientable && count >= 1) || (!orientable && count >= 3)) {
        append(child, first);
        append(child, second);
        appendAll(child, others);
        appendTail(child, orientable, orientable ? count - 1 : count - 2);
        addChild(child);
    }
    // Here the line uses one cross-cap and the two arcs join into a single boundary. At least one
    // cross-cap remains.
    if (!orientable && count >= 2) {
        child = join(first, second);
        appendAll(child, others);
        appendTail(child, false, count - 1);
        addChild(child);
    }
}

// Separating moves: two regions, each with its share of the boundaries and the surface.
void Region_spr::addSeparatingChildren(const Line& first, const Line& second)
{
    const bool orientable = isOrientable(number);
    const std::uint32_t count = std::min(surfaceCount(number), MaxSurfaceCount);
    Line child;
    for (const auto& [firstShare, secondShare] : partitionSet) {
        // Two handles are shared out as 0+2, 1+1 and 2+0. Swapping the sides needs no extra loop,
        // as partitionSet holds each sharing out both ways round.
        for (std::uint32_t i = 0; i <= count; ++i) {
            // Each side of a non-orientable surface keeps at least one cross-cap.
            if (!orientable && (i == 0 || i == count))
                continue;
            child.clear();
            append(child, first);
            append(child, firstShare);
            appendTail(child, orientable, i);
            append(child, second);
            append(child, secondShare);
            appendTail(child, orientable, count - i);
            addChild(child);
        }
    }
}

// Non-orientable surfaces: separating moves that cut off an orientable piece, whose
// boundaries may take either orientation.
void Region_spr::addOrientablePieceChildren(const Line& first, const Line& second)
{
    const std::uint32_t crossCaps = std::min(surfaceCount(number), MaxSurfaceCount);
    std::vector<std::pair<std::size_t, std::size_t>> cuts;
    Line child;
    for (const auto& [firstShare, secondShare] : partitionSet) {
        cutBoundaries(firstShare, cuts);
        std::size_t zeros = 0;
        // partitions puts lone zeros first in a share. A single spot reads the same in both
        // directions, so they are kept out of the orientations counted below.
        while (zeros < cuts.size() && cuts[zeros].second - cuts[zeros].first == 2
               && firstShare[cuts[zeros].first] == ThreeLives)
            ++zeros;
        const std::size_t others = cuts.size() - zeros;
        if (others >= 31) {
            reportError("powers_of_two : too big number to compute the powers of 2", true);
            return;
        }
        const std::uint32_t orientations = 1u << others;
        // Each handle of the orientable piece costs two cross-caps, and the bound leaves at least
        // one to the other side: 3 cross-caps allow 0 or 1 handle, leaving 3 or 1; 2 allow only 0.
        for (std::uint32_t handles = 0; handles < (crossCaps + 1) / 2; ++handles) {
            for (std::uint32_t orientation = 0; orientation < orientations; ++orientation) {
                // Only firstShare goes with the orientable piece, so either arc must take its turn
                // there.
                for (int order = 0; order < 2; ++order) {
                    child.clear();
                    append(child, order == 0 ? first : second);
                    appendLoneZeros(child, zeros);
                    for (std::size_t q = 0; q < others; ++q) {
                        const auto [begin, end] = cuts[zeros + q];
                        const Line piece(firstShare.begin() + begin, firstShare.begin() + end);
                        append(child, (orientation >> q) & 1u ? piece : reverseBoundary(piece));
                    }
                    appendTail(child, true, handles);
                    append(child, order == 0 ? second : first);
                    append(child, secondShare);
                    appendTail(child, false, crossCaps - 2 * handles);
                    addChild(child);
                }
            }
        }
    }
}

// Non-orientable surfaces: the line runs through a cross-cap and the region stays in
// one piece, on an orientable surface.
void Region_spr::addOneSidedChildren(const Line& first, const Line& second)
{
    const std::uint32_t crossCaps = std::min(surfaceCount(number), MaxSurfaceCount);
    const bool odd = crossCaps % 2 == 1;
    Line child;
    // Here partitionSet no longer tells two regions apart: everything lands in one region, and the
    // second share is the part whose direction is reversed.
    for (const auto& [firstShare, secondShare] : partitionSet) {
        if (odd) {
            child = join(first, second);
        } else {
            child = first;
            append(child, reverseBoundary(second));
        }
        append(child, firstShare);
        append(child, reverseBoundary(secondShare));
        // Cross-caps left over pair up into handles: 3 give one joined boundary and 1 handle, 2
        // give two boundaries and none, 4 give two boundaries and 1 handle.
        appendTail(child, true, odd ? (crossCaps - 1) / 2 : (crossCaps - 2) / 2);
        addChild(child);
    }
}

void Region_spr::computeTwoBoundaryMoves()
{
    const std::size_t zeros = leadingLoneZeros();
    // Two lone zeros are kept, not one, because a move may join them to each other. With four in
    // front, the loop starts at index 2.
    const std::size_t start = zeros >= 2 ? zeros - 2 : 0;
    const bool orientable = isOrientable(number);
    const std::uint32_t count = std::min(surfaceCount(number), MaxSurfaceCount);
    // The views of all these boundaries must exist before the pairs are tried, since each pair
    // also reads those of the later boundary.
    for (std::size_t b = start; b < r_str.size(); ++b)
        r_str[b].compute_2bnd_children();
    std::vector<const Line*> others;
    Line otherView;
    Line child;
    // The new spot is written twice, once at each passage between the two views, and so closes
    // them into one boundary. It uses the others list of the current pair, which must be filled
    // beforehand.
    const auto addJoinedViews = [&](const Line& view, const Line& second) {
        child = view;
        child.push_back(NewMiddle);
        append(child, second);
        child.insert(child.end(), {NewMiddle, BoundaryEnd});
        appendAll(child, others);
        appendTail(child, orientable, count);
        addChild(child);
    };
    for (std::size_t b = start; b < r_str.size(); ++b) {
        for (std::size_t c = b + 1; c < r_str.size(); ++c) {
            otherBoundaries(others, b, c);
            for (const Line& view : r_str[b].views) {
                for (const Line& secondView : r_str[c].views) {
                    otherView = secondView;
                    // Both views may open with the same new letter for two different spots;
                    // renaming it in the copy keeps them apart, and must come before the
                    // comparison of the fronts.
                    if (view.front() == NewEnd && otherView.front() == NewEnd)
                        std::replace(otherView.begin(), otherView.end(), NewEnd, NewSecondEnd);
                    if (view.front() == otherView.front() && isTwoRegionLetter(view.front()))
                        continue;
                    addJoinedViews(view, otherView);
                    // Without an orientation the second boundary can be joined in either
                    // direction, so its copy is also taken backwards.
                    if (!orientable) {
                        std::reverse(otherView.begin(), otherView.end());
                        addJoinedViews(view, otherView);
                    }
                }
            }
        }
    }
    for (std::size_t b = start; b < r_str.size(); ++b)
        r_str[b].views.clear();
}
