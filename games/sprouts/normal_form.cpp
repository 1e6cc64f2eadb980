#include "games/sprouts/normal_form.h"

#include "foundation/error_slot.h"
#include "games/sprouts/line_memo.h"
#include "games/sprouts/shape_order.h"
#include "games/sprouts/sprouts_codes.h"

#include <algorithm>
#include <array>
#include <vector>

using namespace spr;

namespace {

struct LetterClass {
    std::uint32_t first;
    std::uint32_t last;      // last code renamed
    std::uint32_t capacity;  // last code that may be given
    const char* overflow;
};

constexpr std::array<LetterClass, 3> letterClasses = {{
    {FirstOneBoundaryLetter, LastOneBoundaryLetter, LastOneBoundaryLetter,
     "Representation::rename_in_order : 1-boundary letters capacity overflow"},
    {FirstTwoBoundaryLetter, LastTwoBoundaryLetter, LastTwoBoundaryLetter,
     "Representation::rename_in_order : 2-boundary letters capacity overflow"},
    {FirstTwoRegionLetter, LastLetter, LastTwoRegionLetter,
     "Representation::rename_in_order : 2-region letters capacity overflow"},
}};

// Letter tables, all 0 (or -1) between two uses: every use clears what it set before
// it may report an error.
thread_local std::array<std::uint32_t, LetterTableSize> renamingTable {};
thread_local std::array<std::uint32_t, LetterTableSize> letterCounts {};

std::array<int, LetterTableSize> noRegions()
{
    std::array<int, LetterTableSize> table;
    table.fill(-1);
    return table;
}
thread_local std::array<int, LetterTableSize> regionOfLetter = noRegions();

bool isSeparator(std::uint32_t code) { return code >= BoundaryEnd && code <= PositionEnd; }

void append(Line& out, const Line& line, const Piece& piece)
{
    out.insert(out.end(), line.begin() + piece.start, line.begin() + piece.start + piece.size);
}

// Cuts a land line into its regions, each ended by 309, and closes the line with 310.
// A surface number after 308 is never taken for a separator.
void cutRegions(Line& land, std::vector<Piece>& regions)
{
    regions.clear();
    std::size_t end = land.size();
    if (end > 0 && land[end - 1] == LandEnd)
        --end;
    std::size_t start = 0;
    for (std::size_t i = 0; i < end; ++i) {
        if (land[i] == SurfaceMark && i + 1 < end) {
            ++i;
        } else if (land[i] == RegionEnd) {
            regions.push_back({start, i + 1 - start});
            start = i + 1;
        }
    }
    land.resize(end);
    if (start < end) {
        land.push_back(RegionEnd);
        regions.push_back({start, end + 1 - start});
    }
    land.push_back(LandEnd);
}

// Room for needed values in a scratch line of the thread, which grows and never
// shrinks, so that writers work with plain pointers.
std::uint32_t* room(Line& scratch, std::size_t needed)
{
    if (scratch.size() < needed)
        scratch.resize(2 * needed);
    return scratch.data();
}

// Writes the region at [region, region + size) as its boundaries, each ended by 307,
// without its surface block and 309, into out, which holds size + 1 values; boundaries
// gets each boundary with its 307. The answer is the surface number, the value after
// the last 308.
std::uint32_t cutBoundaries(const std::uint32_t* region, std::size_t size, std::uint32_t* out,
                            std::vector<Piece>& boundaries)
{
    boundaries.clear();
    std::uint32_t surface = Plane;
    std::size_t end = size;
    if (end > 0 && region[end - 1] == RegionEnd)
        --end;
    std::size_t written = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < end; ++i) {
        const std::uint32_t code = region[i];
        if (code == SurfaceMark) {
            if (i + 1 < end)
                surface = region[++i];
            continue;
        }
        out[written++] = code;
        if (code == BoundaryEnd) {
            boundaries.push_back({start, written - start});
            start = written;
        }
    }
    if (start < written) {
        out[written++] = BoundaryEnd;
        boundaries.push_back({start, written - start});
    }
    return surface;
}


std::size_t regionLength(const std::vector<Piece>& boundaries, std::uint32_t surface)
{
    std::size_t length = surface != Plane ? 3 : 1;
    for (const Piece& boundary : boundaries)
        length += boundary.size;
    return length;
}

// Whether a region line is as writeRegion leaves it: boundaries each ended by 307, then a
// surface block other than the plane's, if any, and 309, with no 308 before it.
bool isLaidOutAsWritten(const Line& region)
{
    const std::size_t size = region.size();
    if (size == 0 || region[size - 1] != RegionEnd)
        return false;
    std::size_t tail = 1;
    if (size >= 3 && region[size - 3] == SurfaceMark) {
        if (region[size - 2] == Plane)
            return false;
        tail = 3;
    }
    if (size > tail && region[size - tail - 1] != BoundaryEnd)
        return false;
    return std::find(region.begin(), region.end() - static_cast<std::ptrdiff_t>(tail), SurfaceMark)
           == region.end() - static_cast<std::ptrdiff_t>(tail);
}

// Writes the boundaries of a region in their sorted order, then its end; the answer
// is the number of values written.
std::size_t writeRegion(std::uint32_t* to, const std::uint32_t* boundaryLines, const std::vector<Piece>& boundaries,
                        std::uint32_t surface)
{
    std::uint32_t* const first = to;
    for (const Piece& boundary : boundaries) {
        const std::uint32_t* from = boundaryLines + boundary.start;
        for (std::size_t i = 0; i < boundary.size; ++i)
            *to++ = from[i];
    }
    if (surface != Plane) {
        *to++ = SurfaceMark;
        *to++ = surface;
    }
    *to++ = RegionEnd;
    return static_cast<std::size_t>(to - first);
}

// Whether the rotation of v starting at candidate comes before the one starting at best.
bool rotationLess(const std::uint32_t* v, std::size_t n, std::size_t candidate, std::size_t best)
{
    for (std::size_t i = 0, c = candidate, b = best; i < n; ++i) {
        if (const int order = shapeCompare(v[c], v[b]))
            return order < 0;
        c = c + 1 == n ? 0 : c + 1;
        b = b + 1 == n ? 0 : b + 1;
    }
    for (std::size_t i = 0, c = candidate, b = best; i < n; ++i) {
        if (v[c] != v[b])
            return v[c] < v[b];
        c = c + 1 == n ? 0 : c + 1;
        b = b + 1 == n ? 0 : b + 1;
    }
    return false;
}

// Spots without a life, and 2-region letters seen three times (a letter used by a move).
void removeDeadVertices(Line& land)
{
    thread_local std::vector<std::uint32_t> counted;
    counted.clear();
    for (std::uint32_t code : land)
        if (isTwoRegionLetter(code) && letterCounts[code]++ == 0)
            counted.push_back(code);
    const auto dead = [](std::uint32_t code) {
        return code == Dead || (isTwoRegionLetter(code) && letterCounts[code] == 3);
    };
    land.erase(std::remove_if(land.begin(), land.end(), dead), land.end());
    for (std::uint32_t code : counted)
        letterCounts[code] = 0;
}

// Boundary by boundary, a run of one letter keeps one occurrence, and a last letter
// equal to the first one goes.
void collapseRepeats(Line& land)
{
    std::size_t write = 0;
    std::size_t boundaryStart = 0;
    for (std::size_t read = 0; read < land.size(); ++read) {
        const std::uint32_t code = land[read];
        if (code == SurfaceMark) {
            land[write++] = code;
            if (read + 1 < land.size())
                land[write++] = land[++read];
            boundaryStart = write;
            continue;
        }
        if (code == BoundaryEnd && write - boundaryStart >= 2 && isLetter(land[write - 1])
            && land[write - 1] == land[boundaryStart])
            --write;
        if (isLetter(code) && write > boundaryStart && land[write - 1] == code)
            continue;
        land[write++] = code;
        if (isSeparator(code))
            boundaryStart = write;
    }
    land.resize(write);
}

// A 307 at the start of the land or right after 307 or 309 ends an empty boundary.
void removeEmptyBoundaries(Line& land)
{
    std::size_t write = 0;
    for (std::size_t read = 0; read < land.size(); ++read) {
        const std::uint32_t code = land[read];
        if (code == SurfaceMark && read + 1 < land.size()) {
            land[write++] = code;
            land[write++] = land[++read];
            continue;
        }
        if (code == BoundaryEnd && (write == 0 || land[write - 1] == BoundaryEnd || land[write - 1] == RegionEnd))
            continue;
        land[write++] = code;
    }
    land.resize(write);
}

// Lives of a region for the decision to delete it: a letter right after the same
// letter (spots and separators between them aside) counts nothing.
int regionLives(const std::uint32_t* begin, const std::uint32_t* end)
{
    int count = 0;
    std::uint32_t previousLetter = 0;
    for (const std::uint32_t* position = begin; position != end; ++position) {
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

// A region with fewer than two lives offers no move.
void deleteRegionsWithoutMove(Line& land)
{
    std::size_t write = 0;
    std::size_t regionStart = 0;
    for (std::size_t read = 0; read < land.size(); ++read) {
        const std::uint32_t code = land[read];
        land[write++] = code;
        if (code == SurfaceMark && read + 1 < land.size()) {
            land[write++] = land[++read];
            continue;
        }
        if (code != RegionEnd)
            continue;
        if (regionLives(land.data() + regionStart, land.data() + write) < 2)
            write = regionStart;
        regionStart = write;
    }
    land.resize(write);
}

// A region with 2 or 3 lives, written as one boundary: its digits 0, 1, 3 and its
// letters of 204 to 306 in order, then one 2 for every life the others carry.
void shrinkSmallRegion(Line& region)
{
    int weight = 0;
    int innerLetters = 0;
    int oneLifeSpots = 0;
    for (std::size_t i = 0; i < region.size(); ++i) {
        const std::uint32_t code = region[i];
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
        return;
    std::size_t write = 0;
    for (std::size_t read = 0; read < region.size(); ++read) {
        const std::uint32_t code = region[read];
        if (code == SurfaceMark)
            ++read;
        else if (code == ThreeLives || code == TwoLives || code == Dead || isUnclassifiedLetter(code))
            region[write++] = code;
    }
    region.resize(write);
    region.insert(region.end(), static_cast<std::size_t>((innerLetters + 2 * oneLifeSpots) / 2), OneLife);
    region.insert(region.end(), {BoundaryEnd, RegionEnd});
}

// A letter of 204 to 306 seen once in the land is a spot with one life.
void replaceLoneLetters(Line& land)
{
    for (std::uint32_t code : land)
        if (isUnclassifiedLetter(code))
            ++letterCounts[code];
    for (std::uint32_t& code : land) {
        if (!isUnclassifiedLetter(code))
            continue;
        const bool lone = letterCounts[code] == 1;
        letterCounts[code] = 0;
        if (lone)
            code = OneLife;
    }
}

// Writes into out, which holds size + 3 values, the canonical form of the region at
// [region, region + size): boundaries at their best rotation and sorted, and on an
// orientable surface the smaller of the region and its mirror image. The answer is the
// number of values written.
std::size_t computeCanonicalRegion(const std::uint32_t* region, std::size_t size, std::uint32_t* out)
{
    thread_local Line boundaryScratch;
    thread_local std::vector<Piece> boundaries;
    thread_local Line mirrorScratch;
    std::uint32_t* const lines = room(boundaryScratch, size + 1);
    const std::uint32_t surface = cutBoundaries(region, size, lines, boundaries);
    const bool orientable = isOrientable(surface);
    for (const Piece& boundary : boundaries) {
        if (orientable)
            turnToBestRotation(lines + boundary.start, boundary.size - 1);
        else
            turnToBestDirection(lines + boundary.start, boundary.size - 1);
    }
    sortPieces(lines, boundaries);
    const std::size_t length = writeRegion(out, lines, boundaries, surface);
    // Reversed, a boundary of one or two spots is one of its own rotations: such a region
    // is its own mirror image.
    const auto selfMirrored = [](const Piece& boundary) { return boundary.size <= 3; };
    if (!orientable || std::all_of(boundaries.begin(), boundaries.end(), selfMirrored))
        return length;
    for (const Piece& boundary : boundaries) {
        std::uint32_t* spots = lines + boundary.start;
        std::reverse(spots, spots + boundary.size - 1);
        turnToBestRotation(spots, boundary.size - 1);
    }
    sortPieces(lines, boundaries);
    std::uint32_t* const mirror = room(mirrorScratch, length);
    writeRegion(mirror, lines, boundaries, surface);
    if (!shapeLess(out, length, mirror, length))
        std::copy(mirror, mirror + length, out);
    return length;
}

// The same, read from the thread's memo when the region was met before.
std::size_t writeCanonicalRegion(const std::uint32_t* region, std::size_t size, std::uint32_t* out)
{
    thread_local LineMemo canonicalRegions;
    std::span<const std::uint32_t> kept;
    if (canonicalRegions.find(region, size, kept))
        return static_cast<std::size_t>(std::copy(kept.begin(), kept.end(), out) - out);
    const std::size_t length = computeCanonicalRegion(region, size, out);
    canonicalRegions.keep(region, size, out, length);
    return length;
}

// Every region of a land line in canonical form, the regions sorted.
void canonicalizeRegions(Line& land)
{
    thread_local std::vector<Piece> regions;
    thread_local Line canonicalScratch;
    thread_local std::vector<Piece> canonicalPieces;
    cutRegions(land, regions);
    std::uint32_t* const canonical = room(canonicalScratch, land.size() + 3 * regions.size());
    std::size_t written = 0;
    canonicalPieces.clear();
    for (const Piece& piece : regions) {
        const std::size_t length = writeCanonicalRegion(land.data() + piece.start, piece.size, canonical + written);
        canonicalPieces.push_back({written, length});
        written += length;
    }
    sortPieces(canonical, canonicalPieces);
    land.resize(written + 1);
    std::uint32_t* to = land.data();
    for (const Piece& piece : canonicalPieces)
        to = std::copy(canonical + piece.start, canonical + piece.start + piece.size, to);
    *to = LandEnd;
}

// The class test is a template argument, so that it is inlined in the scan.
template <bool (*isOfClass)(std::uint32_t)>
bool holds(const std::uint32_t* begin, const std::uint32_t* end)
{
    for (const std::uint32_t* position = begin; position != end; ++position)
        if (isOfClass(*position))
            return true;
    return false;
}

// Numbers the 2-boundary letters of each region and the 1-boundary letters of each
// boundary of a land line made of canonical regions; the answer tells whether a code changed.
bool renameInnerLetters(Line& land)
{
    thread_local std::vector<Piece> regions;
    bool changed = false;
    cutRegions(land, regions);
    for (const Piece& region : regions) {
        std::uint32_t* begin = land.data() + region.start;
        std::uint32_t* end = begin + region.size;
        if (holds<isTwoBoundaryLetter>(begin, end))
            changed = renameLettersInOrder(begin, end, 1) || changed;
        // A canonical region is its boundaries, then its surface block and 309.
        std::uint32_t* boundary = begin;
        for (std::uint32_t* position = begin; position != end && *position != SurfaceMark && *position != RegionEnd;
             ++position) {
            if (*position != BoundaryEnd)
                continue;
            if (holds<isOneBoundaryLetter>(boundary, position + 1))
                changed = renameLettersInOrder(boundary, position + 1, 0) || changed;
            boundary = position + 1;
        }
    }
    return changed;
}


// The renaming steps of a land once: letters named in order, regions made canonical and
// sorted, inner letters named within them, and the same again. When the second naming
// changes nothing, the second canonical pass would leave the line as it is, and so would
// another round: the answer is then true, the land is settled.
bool renameLandOnce(Line& land)
{
    renameLettersInOrder(land.data(), land.data() + land.size(), 2);
    canonicalizeRegions(land);
    bool changed = false;
    if (holds<isInnerLetter>(land.data(), land.data() + land.size()))
        changed = renameInnerLetters(land);
    changed = renameLettersInOrder(land.data(), land.data() + land.size(), 2) || changed;
    if (!changed)
        return true;
    canonicalizeRegions(land);
    return false;
}

}

bool renameLettersInOrder(std::uint32_t* begin, std::uint32_t* end, int kind)
{
    const LetterClass& letters = letterClasses[kind];
    std::array<std::uint32_t, LetterTableSize> renamedCodes;
    std::uint32_t next = letters.first;
    bool changed = false;
    for (std::uint32_t* code = begin; code != end; ++code) {
        if (*code < letters.first || *code > letters.last)
            continue;
        std::uint32_t& renamed = renamingTable[*code];
        if (renamed == 0) {
            renamedCodes[next - letters.first] = *code;
            renamed = next++;
        }
        changed = changed || *code != renamed;
        *code = renamed;
    }
    for (std::uint32_t given = letters.first; given < next; ++given)
        renamingTable[renamedCodes[given - letters.first]] = 0;
    if (next - 1 > letters.capacity)
        reportError(letters.overflow, true);
    return changed;
}

void distinguishLettersSeenTwice(std::uint32_t* begin, std::uint32_t* end, std::uint32_t first,
                                 std::uint32_t capacity, const char* overflow)
{
    // Letters of the class already present keep their codes: new codes start after them.
    std::uint32_t next = first;
    for (const std::uint32_t* position = begin; position != end; ++position) {
        if (isUnclassifiedLetter(*position))
            ++letterCounts[*position];
        else if (*position >= first && *position <= capacity && *position >= next)
            next = *position + 1;
    }
    // The first place of a letter seen twice takes the new code and leaves it in the
    // renaming table for the second place, which takes it back out: both tables are
    // clean afterwards.
    for (std::uint32_t* position = begin; position != end; ++position) {
        const std::uint32_t letter = *position;
        if (!isUnclassifiedLetter(letter))
            continue;
        if (std::uint32_t& renamed = renamingTable[letter]; renamed != 0) {
            *position = renamed;
            renamed = 0;
            continue;
        }
        const bool seenTwice = letterCounts[letter] == 2;
        letterCounts[letter] = 0;
        if (!seenTwice)
            continue;
        renamingTable[letter] = next;
        *position = next++;
    }
    if (next - 1 > capacity)
        reportError(overflow, true);
}

void turnToBestRotation(std::uint32_t* spots, std::size_t count)
{
    if (count <= 1)
        return;
    std::size_t best = 0;
    for (std::size_t candidate = 1; candidate < count; ++candidate)
        if (rotationLess(spots, count, candidate, best))
            best = candidate;
    std::rotate(spots, spots + best, spots + count);
}

void turnToBestDirection(std::uint32_t* spots, std::size_t count)
{
    if (count <= 1)
        return;
    thread_local Line mirror;
    mirror.assign(spots, spots + count);
    std::reverse(mirror.begin(), mirror.end());
    turnToBestRotation(spots, count);
    turnToBestRotation(mirror.data(), count);
    if (!shapeLess(spots, count, mirror.data(), count))
        std::copy(mirror.begin(), mirror.end(), spots);
}

void distinguishRegionLetters(Line& region)
{
    if (!isLaidOutAsWritten(region)) {
        // Cut into its boundaries and written again, the region gets that layout.
        thread_local Line boundaryScratch;
        thread_local std::vector<Piece> boundaries;
        std::uint32_t* const lines = room(boundaryScratch, region.size() + 1);
        const std::uint32_t surface = cutBoundaries(region.data(), region.size(), lines, boundaries);
        region.resize(regionLength(boundaries, surface));
        writeRegion(region.data(), lines, boundaries, surface);
    }
    // The boundaries end where the surface block or the final 309 begins.
    std::uint32_t* boundary = region.data();
    std::uint32_t* const end = region.data() + region.size();
    std::uint32_t* const boundariesEnd = std::find(boundary, end - 1, SurfaceMark);
    for (std::uint32_t* position = boundary; position != boundariesEnd; ++position) {
        if (*position != BoundaryEnd)
            continue;
        distinguishLettersSeenTwice(boundary, position + 1, FirstOneBoundaryLetter, LastOneBoundaryLetter,
                                    "Boundary::distinguish_vertices : 1-boundary letters capacity overflow");
        boundary = position + 1;
    }
    distinguishLettersSeenTwice(region.data(), end, FirstTwoBoundaryLetter, LastTwoBoundaryLetter,
                                "Region_spr::distinguish_vertices : 2-boundary letters capacity overflow");
}

void canonicalizeRegionLine(Line& region)
{
    thread_local Line canonicalScratch;
    std::uint32_t* const canonical = room(canonicalScratch, region.size() + 3);
    region.assign(canonical, canonical + writeCanonicalRegion(region.data(), region.size(), canonical));
}

void simplifyLandLine(Line& land)
{
    thread_local std::vector<Piece> regions;
    thread_local Line region;
    thread_local Line simplified;
    removeDeadVertices(land);
    collapseRepeats(land);
    removeEmptyBoundaries(land);
    deleteRegionsWithoutMove(land);
    cutRegions(land, regions);
    thread_local LineMemo simplifiedRegions;
    simplified.clear();
    for (const Piece& piece : regions) {
        const std::uint32_t* const given = land.data() + piece.start;
        std::span<const std::uint32_t> kept;
        if (simplifiedRegions.find(given, piece.size, kept)) {
            simplified.insert(simplified.end(), kept.begin(), kept.end());
            continue;
        }
        region.assign(given, given + piece.size);
        const std::uint64_t errors = errorsReportedOnThisThread();
        distinguishRegionLetters(region);
        shrinkSmallRegion(region);
        if (errorsReportedOnThisThread() == errors)
            simplifiedRegions.keep(given, piece.size, region.data(), region.size());
        simplified.insert(simplified.end(), region.begin(), region.end());
    }
    simplified.push_back(LandEnd);
    land.swap(simplified);
    replaceLoneLetters(land);
}

bool splitLandLine(Line& land)
{
    // Groups are chains of regions, named after their last region.
    thread_local std::vector<Piece> regions;
    thread_local std::vector<int> groupOfRegion;
    thread_local std::vector<int> nextInGroup;
    thread_local std::vector<int> groupHead;
    thread_local std::vector<int> groupOrder;
    thread_local std::vector<int> touched;
    cutRegions(land, regions);
    const int count = static_cast<int>(regions.size());
    groupOfRegion.assign(count, -1);
    nextInGroup.assign(count, -1);
    groupHead.assign(count, -1);
    groupOrder.clear();
    for (int r = 0; r < count; ++r) {
        touched.clear();
        const Piece& piece = regions[r];
        for (std::size_t i = piece.start; i < piece.start + piece.size; ++i) {
            const std::uint32_t code = land[i];
            if (!isUnclassifiedLetter(code))
                continue;
            const int holder = regionOfLetter[code];
            if (holder < 0) {
                regionOfLetter[code] = r;
            } else if (holder != r) {
                const int group = groupOfRegion[holder];
                if (std::find(touched.begin(), touched.end(), group) == touched.end())
                    touched.push_back(group);
            }
        }
        // The groups sharing a letter with the region, in group order, then the region.
        int head = -1;
        int tail = -1;
        std::size_t kept = 0;
        for (const int group : groupOrder) {
            if (std::find(touched.begin(), touched.end(), group) == touched.end()) {
                groupOrder[kept++] = group;
                continue;
            }
            if (head < 0)
                head = groupHead[group];
            else
                nextInGroup[tail] = groupHead[group];
            tail = group;
        }
        groupOrder.resize(kept);
        if (head < 0)
            head = r;
        else
            nextInGroup[tail] = r;
        groupHead[r] = head;
        groupOrder.push_back(r);
        for (int member = head; member >= 0; member = nextInGroup[member])
            groupOfRegion[member] = r;
    }
    for (std::uint32_t code : land)
        if (isUnclassifiedLetter(code))
            regionOfLetter[code] = -1;
    if (groupOrder.size() < 2)
        return false;
    thread_local Line grouped;
    grouped.clear();
    for (const int group : groupOrder) {
        for (int member = groupHead[group]; member >= 0; member = nextInGroup[member])
            append(grouped, land, regions[member]);
        grouped.push_back(LandEnd);
    }
    land.swap(grouped);
    return true;
}

void renameLandLine(Line& land)
{
    // Letters are named before the regions are sorted, so regions tied in shape may come
    // out in another order, which names the letters anew: the steps are repeated until the
    // line stays as it is, so that a normal form is its own normal form. A cycle, never
    // met in practice, ends on its smallest line.
    constexpr std::size_t maximumRounds = 8;
    thread_local std::vector<Line> seen;
    seen.resize(maximumRounds + 1);
    seen[0] = land;
    for (std::size_t round = 1; round <= maximumRounds; ++round) {
        if (renameLandOnce(land) || land == seen[round - 1])
            return;
        for (std::size_t earlier = 0; earlier + 1 < round; ++earlier) {
            if (land != seen[earlier])
                continue;
            const Line* smallest = &seen[earlier];
            for (std::size_t member = earlier + 1; member < round; ++member)
                if (shapeLess(seen[member], *smallest))
                    smallest = &seen[member];
            land = *smallest;
            return;
        }
        seen[round] = land;
    }
}

// Sorts pieces of the values at base by their shape order, equal ones kept in order.
void sortPieces(const std::uint32_t* base, std::vector<Piece>& pieces)
{
    const auto less = [base](const Piece& a, const Piece& b) {
        return shapeLess(base + a.start, a.size, base + b.start, b.size);
    };
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const Piece moving = pieces[i];
        std::size_t j = i;
        while (j > 0 && less(moving, pieces[j - 1])) {
            pieces[j] = pieces[j - 1];
            --j;
        }
        pieces[j] = moving;
    }
}
