#include "games/sprouts/land.h"

#include "foundation/error_slot.h"
#include "games/sprouts/shape_order.h"

#include <algorithm>
#include <array>

using namespace spr;

namespace {

// Occurrences of each letter in one land line; all 0 between uses.
thread_local std::array<std::uint32_t, LetterTableSize> letterCounts {};

template <class Predicate>
void countLetters(const Line& line, Predicate counted)
{
    for (std::uint32_t code : line)
        if (isLetter(code) && counted(code))
            ++letterCounts[code];
}

bool isSeparator(std::uint32_t code) { return code >= BoundaryEnd && code <= PositionEnd; }

// Lives of a region for the decision to delete it: a letter right after the same
// letter (spots and separators between them aside) counts nothing.
int regionLives(Line::const_iterator begin, Line::const_iterator end)
{
    int count = 0;
    std::uint32_t previousLetter = 0;
    for (auto position = begin; position != end; ++position) {
        const std::uint32_t code = *position;
        if (code == SurfaceMark) {
            if (position + 1 != end)
                ++position;
        } else if (code < Dead) {
            count += 3 - static_cast<int>(code);
        } else if (isLetter(code)) {
            if (code != previousLetter)
                ++count;
            previousLetter = code;
        }
    }
    return count;
}

// A region with 2 or 3 lives, written as one boundary: its digits 0, 1, 3 and its
// letters of 204 to 306 in order, then one 2 for every life the others carry.
bool shrinkRegionLine(Line& line)
{
    int weight = 0;
    int innerLetters = 0;
    int oneLifeSpots = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const std::uint32_t code = line[i];
        if (code == SurfaceMark) {
            ++i;
        } else if (isInnerLetter(code)) {
            weight += 1;
            ++innerLetters;
        } else if (isUnclassifiedLetter(code)) {
            weight += 2;
        } else if (code < Dead) {
            weight += 6 - 2 * static_cast<int>(code);
            oneLifeSpots += code == OneLife ? 1 : 0;
        }
    }
    if (weight != 4 && weight != 6)
        return false;
    Line shrunk;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const std::uint32_t code = line[i];
        if (code == SurfaceMark)
            ++i;
        else if (code == ThreeLives || code == TwoLives || code == Dead || isUnclassifiedLetter(code))
            shrunk.push_back(code);
    }
    shrunk.insert(shrunk.end(), static_cast<std::size_t>((innerLetters + 2 * oneLifeSpots) / 2), OneLife);
    shrunk.insert(shrunk.end(), {BoundaryEnd, RegionEnd});
    line.swap(shrunk);
    return true;
}

}

void Land::simplifyLand()
{
    makeLineCurrent();
    change_vertex();
    removeDeadVertices();
    collapseRepeats();
    removeEmptyBoundaries();
    deleteRegionsWithoutMove();
    makeUpToDate();
    change_structure();
    for (Region_spr& region : r_str)
        region.distinguish_vertices();
    shrinkSmallRegions();
    updateVertices();
    change_vertex();
    replaceLoneLetters();
}

// Spots without a life, and 2-region letters seen three times (a letter used by a move).
void Land::removeDeadVertices()
{
    countLetters(r_vtx, isTwoRegionLetter);
    const auto dead = [](std::uint32_t code) {
        return code == Dead || (isTwoRegionLetter(code) && letterCounts[code] == 3);
    };
    r_vtx.erase(std::remove_if(r_vtx.begin(), r_vtx.end(), dead), r_vtx.end());
    std::fill(letterCounts.begin() + FirstTwoRegionLetter, letterCounts.begin() + LastTwoRegionLetter + 1, 0);
}

// Boundary by boundary, a run of one letter keeps one occurrence, and a last letter
// equal to the first one goes.
void Land::collapseRepeats()
{
    std::size_t write = 0;
    std::size_t boundaryStart = 0;
    for (std::size_t read = 0; read < r_vtx.size(); ++read) {
        const std::uint32_t code = r_vtx[read];
        if (code == SurfaceMark) {
            r_vtx[write++] = code;
            if (read + 1 < r_vtx.size())
                r_vtx[write++] = r_vtx[++read];
            boundaryStart = write;
            continue;
        }
        if (code == BoundaryEnd && write - boundaryStart >= 2 && isLetter(r_vtx[write - 1])
            && r_vtx[write - 1] == r_vtx[boundaryStart])
            --write;
        if (isLetter(code) && write > boundaryStart && r_vtx[write - 1] == code)
            continue;
        r_vtx[write++] = code;
        if (isSeparator(code))
            boundaryStart = write;
    }
    r_vtx.resize(write);
}

// A 307 at the start of the land or right after 307 or 309 ends an empty boundary.
void Land::removeEmptyBoundaries()
{
    std::size_t write = 0;
    for (std::size_t read = 0; read < r_vtx.size(); ++read) {
        const std::uint32_t code = r_vtx[read];
        if (code == SurfaceMark && read + 1 < r_vtx.size()) {
            r_vtx[write++] = code;
            r_vtx[write++] = r_vtx[++read];
            continue;
        }
        if (code == BoundaryEnd && (write == 0 || r_vtx[write - 1] == BoundaryEnd || r_vtx[write - 1] == RegionEnd))
            continue;
        r_vtx[write++] = code;
    }
    r_vtx.resize(write);
}

// A region with fewer than two lives offers no move.
void Land::deleteRegionsWithoutMove()
{
    std::size_t write = 0;
    std::size_t regionStart = 0;
    for (std::size_t read = 0; read < r_vtx.size(); ++read) {
        const std::uint32_t code = r_vtx[read];
        r_vtx[write++] = code;
        if (code == SurfaceMark && read + 1 < r_vtx.size()) {
            r_vtx[write++] = r_vtx[++read];
            continue;
        }
        if (code != RegionEnd)
            continue;
        if (regionLives(r_vtx.begin() + regionStart, r_vtx.begin() + write) < 2)
            write = regionStart;
        regionStart = write;
    }
    r_vtx.resize(write);
}

void Land::shrinkSmallRegions()
{
    for (Region_spr& region : r_str) {
        region.makeLineCurrent();
        region.change_vertex();
        shrinkRegionLine(region.r_vtx);
    }
}

void Land::replaceLoneLetters()
{
    countLetters(r_vtx, isUnclassifiedLetter);
    for (std::uint32_t& code : r_vtx) {
        if (!isUnclassifiedLetter(code))
            continue;
        const bool lone = letterCounts[code] == 1;
        letterCounts[code] = 0;
        if (lone)
            code = OneLife;
    }
}

bool Land::splitLand()
{
    makeUpToDate();
    // Group of each letter while the regions are grouped; -1 outside any group.
    thread_local std::array<int, LetterTableSize> groupOfLetter = [] {
        std::array<int, LetterTableSize> table;
        table.fill(-1);
        return table;
    }();
    std::vector<std::vector<std::size_t>> groups;
    std::vector<int> touched;
    for (std::size_t r = 0; r < r_str.size(); ++r) {
        touched.clear();
        for (std::uint32_t code : r_str[r].r_vtx) {
            if (!isUnclassifiedLetter(code))
                continue;
            const int group = groupOfLetter[code];
            if (group >= 0 && std::find(touched.begin(), touched.end(), group) == touched.end())
                touched.push_back(group);
        }
        std::sort(touched.begin(), touched.end());
        std::vector<std::size_t> merged;
        for (int group : touched)
            merged.insert(merged.end(), groups[group].begin(), groups[group].end());
        merged.push_back(r);
        for (auto group = touched.rbegin(); group != touched.rend(); ++group)
            groups.erase(groups.begin() + *group);
        groups.push_back(std::move(merged));
        // Group numbers shift when groups are taken out: number them again.
        for (std::size_t g = 0; g < groups.size(); ++g)
            for (std::size_t member : groups[g])
                for (std::uint32_t code : r_str[member].r_vtx)
                    if (isUnclassifiedLetter(code))
                        groupOfLetter[code] = static_cast<int>(g);
    }
    for (const Region_spr& region : r_str)
        for (std::uint32_t code : region.r_vtx)
            if (isUnclassifiedLetter(code))
                groupOfLetter[code] = -1;
    if (groups.size() < 2)
        return false;
    Line grouped;
    grouped.reserve(r_vtx.size() + groups.size());
    for (const std::vector<std::size_t>& group : groups) {
        for (std::size_t member : group)
            grouped.insert(grouped.end(), r_str[member].r_vtx.begin(), r_str[member].r_vtx.end());
        grouped.push_back(LandEnd);
    }
    setLine(grouped);
    return true;
}

void Land::canonicalRegions()
{
    makeUpToDate();
    change_structure();
    for (Region_spr& region : r_str)
        region.canonicalRegion();
    std::stable_sort(r_str.begin(), r_str.end(),
                     [](const Region_spr& a, const Region_spr& b) { return shapeLess(a.r_vtx, b.r_vtx); });
    updateVertices();
}

void Land::renameLand()
{
    makeLineCurrent();
    change_vertex();
    rename_in_order(2);
    canonicalRegions();
    if (holdsLetter(isInnerLetter)) {
        change_structure();
        for (Region_spr& region : r_str) {
            if (region.holdsLetter(isTwoBoundaryLetter)) {
                region.change_vertex();
                region.rename_in_order(1);
            }
            region.makeUpToDate();
            region.change_structure();
            for (Boundary& boundary : region.r_str)
                if (boundary.holdsLetter(isOneBoundaryLetter))
                    boundary.rename_in_order(0);
            region.updateVertices();
        }
        updateVertices();
    }
    change_vertex();
    rename_in_order(2);
    canonicalRegions();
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
    makeUpToDate();
    Line child;
    for (std::size_t r = 0; r < r_str.size(); ++r) {
        Region_spr& region = r_str[r];
        region.computeRegionChildren();
        for (const Line& replacement : region.children) {
            child.clear();
            for (std::size_t other = 0; other < r_str.size(); ++other)
                if (other != r)
                    child.insert(child.end(), r_str[other].r_vtx.begin(), r_str[other].r_vtx.end());
            child.insert(child.end(), replacement.begin(), replacement.end());
            child.push_back(LandEnd);
            children.insert(child);
        }
    }
    if (rewritten)
        setLine(original);
}
