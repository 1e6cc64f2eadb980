/*
 * Simplifies, splits and renames a land line and builds the lines one move away from it. Each
 * editing method calls makeLineCurrent, then change_vertex, before it touches r_vtx.
 * compute_children works on a temporary line without inner letters and puts the original back, so
 * the land keeps its own letters.
 */
#include "games/sprouts/land.h"

#include "foundation/error_slot.h"
#include "games/sprouts/normal_form.h"

using namespace spr;

void Land::simplifyLand()
{
    makeLineCurrent();
    change_vertex();
    simplifyLandLine(r_vtx);
}

bool Land::splitLand()
{
    makeLineCurrent();
    change_vertex();
    // Even when the answer is false the line may change, since cutting it into regions closes the
    // last region and the land anew.
    return splitLandLine(r_vtx);
}

void Land::renameLand()
{
    makeLineCurrent();
    change_vertex();
    renameLandLine(r_vtx);
}

// Gives every 1-boundary and 2-boundary letter, with its second place, a 2-region code
// of its own, so that the moves see one kind of letter. False after a fatal error.
bool Land::rewriteInnerLetters()
{
    std::uint32_t next = FirstTwoRegionLetter;
    for (std::uint32_t code : r_vtx)
        if (isTwoRegionLetter(code) && code >= next)
            next = code + 1;
    if (next > LastTwoRegionLetter) {
        reportError("Land::compute_children : 2-region letters capacity overflow (1)", true);
        return false;
    }
    for (std::size_t i = 0; i < r_vtx.size(); ++i) {
        const std::uint32_t letter = r_vtx[i];
        if (!isInnerLetter(letter))
            continue;
        // A 1-boundary letter has its second place in its boundary, a 2-boundary one in its region.
        const bool inBoundary = isOneBoundaryLetter(letter);
        std::size_t j = i + 1;
        // Stopping at 309 keeps a 2-boundary letter from pairing with the same code in the next
        // region, where it names another spot.
        while (j < r_vtx.size() && r_vtx[j] != letter && r_vtx[j] < RegionEnd
               && !(inBoundary && r_vtx[j] == BoundaryEnd))
            ++j;
        if (j == r_vtx.size() || r_vtx[j] != letter) {
            reportError("Land::compute_children : letter without its second occurrence", true);
            return false;
        }
        if (next > LastTwoRegionLetter) {
            reportError("Land::compute_children : 2-region letters capacity overflow (2)", true);
            return false;
        }
        r_vtx[i] = next;
        // Both places change together, so the outer scan passes over the second one when it gets
        // there.
        r_vtx[j] = next;
        ++next;
    }
    return true;
}

void Land::compute_children()
{
    makeLineCurrent();
    children.clear();
    const bool rewritten = holdsLetter(isInnerLetter);
    Line original;
    if (rewritten) {
        original = r_vtx;
        change_vertex();
        if (!rewriteInnerLetters()) {
            setLine(original);
            return;
        }
    }
    // The regions in r_str must match the rewritten line before they are asked for their children.
    makeUpToDate();
    Line child;
    for (std::size_t r = 0; r < r_str.size(); ++r) {
        Region_spr& region = r_str[r];
        region.computeRegionChildren();
        if (r_str.size() == 1) {
            region.handChildrenOn(children, LandEnd);
            continue;
        }
        // A move in region 1 of three gives regions 0 and 2, then the replacement, then 310;
        // putting the regions in canonical order is renameLand's work.
        for (const Line& replacement : region.children) {
            child.clear();
            for (std::size_t other = 0; other < r_str.size(); ++other)
                if (other != r)
                    child.insert(child.end(), r_str[other].r_vtx.begin(), r_str[other].r_vtx.end());
            child.insert(child.end(), replacement.begin(), replacement.end());
            child.push_back(LandEnd);
            addChild(child);
        }
        region.children.clear();
    }
    if (rewritten)
        setLine(original);
}
