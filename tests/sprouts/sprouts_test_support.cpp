/*
 * Gives the tests two views of a position. One goes through Position, to normalise, list children,
 * play random games and search Grundy values. The other reads a line of codes with parse,
 * independently of Position, and puts it back together with write; rewritten shuffles that nesting
 * to spell the same position differently, and malformation inspects it for broken rules. Random
 * choices come from the caller's generator, whose state advances with each call.
 */
#include "sprouts_test_support.h"
#include "child_sets.h"

#include "games/sprouts/sprouts_codes.h"
#include "games/sprouts/sprouts_text.h"

#include <algorithm>
#include <map>
#include <numeric>

using namespace spr;

namespace {

// The nesting of a line, read independently of the game classes.
struct TestRegion {
    std::vector<Line> boundaries;
    std::uint32_t surface = Plane;
    // Kept apart from surface, so that a plane written out differs from no surface at all: write
    // emits the mark only when this is set, and malformation rejects a written plane.
    bool surfaceWritten = false;
};
using TestLand = std::vector<TestRegion>;

// Codes collect in boundary until an end mark moves the finished piece one level up. The input is
// not validated: whatever is still open at the end is dropped, and an unrecognised code is kept as
// part of a boundary. malformation relies on this, comparing the line with what write makes of the
// result.
std::vector<TestLand> parse(const Line& line)
{
    std::vector<TestLand> lands(1);
    TestRegion region;
    Line boundary;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const std::uint32_t code = line[i];
        if (code == BoundaryEnd) {
            region.boundaries.push_back(boundary);
            boundary.clear();
        } else if (code == SurfaceMark) {
            // Takes the surface number together with its mark, so that it is not read as a code of
            // its own. The mark must therefore not be the last code of the line.
            region.surface = line[++i];
            region.surfaceWritten = true;
        } else if (code == RegionEnd) {
            lands.back().push_back(region);
            region = TestRegion();
        } else if (code == LandEnd) {
            lands.emplace_back();
        } else if (code != PositionEnd) {
            boundary.push_back(code);
        }
    }
    // Each LandEnd opens a new land, so one too many is open at the end. A line of PositionEnd
    // alone thus gives no lands.
    lands.pop_back();
    return lands;
}

Line write(const std::vector<TestLand>& lands)
{
    Line line;
    for (const TestLand& land : lands) {
        for (const TestRegion& region : land) {
            for (const Line& boundary : region.boundaries) {
                line.insert(line.end(), boundary.begin(), boundary.end());
                line.push_back(BoundaryEnd);
            }
            if (region.surfaceWritten)
                line.insert(line.end(), {SurfaceMark, region.surface});
            line.push_back(RegionEnd);
        }
        line.push_back(LandEnd);
    }
    line.push_back(PositionEnd);
    return line;
}

// Renames the letters of [first, last] found in the given boundaries to distinct random codes of that range.
void renameLetters(std::vector<Line*> boundaries, std::uint32_t first, std::uint32_t last, std::mt19937& random)
{
    std::vector<std::uint32_t> pool(last - first + 1);
    std::iota(pool.begin(), pool.end(), first);
    std::shuffle(pool.begin(), pool.end(), random);
    std::map<std::uint32_t, std::uint32_t> renaming;
    for (Line* boundary : boundaries)
        for (std::uint32_t& code : *boundary)
            if (code >= first && code <= last) {
                // The size is read before the insertion, so the first new letter takes pool[0],
                // the second pool[1], and so on. emplace leaves an existing entry alone, which
                // gives both places of a letter the same new name.
                auto [entry, added] = renaming.emplace(code, pool[renaming.size()]);
                code = entry->second;
            }
}

bool coin(std::mt19937& random) { return std::uniform_int_distribution<int>(0, 1)(random) == 1; }

}

Position sprouts(const std::string& text)
{
    Position position;
    position.setFromString(text);
    return position;
}

std::string normalFormOfLine(const Line& line)
{
    Position position;
    position.setFromLine(line);
    position.normalize();
    return position.toString();
}

std::string normalForm(const std::string& text)
{
    Position position = sprouts(text);
    position.normalize();
    return position.toString();
}

// Moves are listed from the text as typed, before any normalising. computeLineChildren has to run
// before the children are read. The set merges children that share a normal form.
std::set<std::string> normalizedChildren(const std::string& text)
{
    Position position = sprouts(text);
    position.computeLineChildren();
    std::set<std::string> children;
    for (const Line& child : lineSet(position.getLineChildren()))
        children.insert(normalFormOfLine(child));
    return children;
}

// Games follow one another in a single list, so the normalised start appears once per game and
// other positions may repeat too.
std::vector<std::string> randomPositions(const std::string& start, int games, std::mt19937& random)
{
    std::vector<std::string> positions;
    for (int game = 0; game < games; ++game) {
        std::string current = normalForm(start);
        positions.push_back(current);
        for (;;) {
            const std::set<std::string> children = normalizedChildren(current);
            // Ends the game, and must come before the draw below, where size() - 1 would wrap
            // around for an empty set.
            if (children.empty())
                break;
            auto chosen = children.begin();
            std::advance(chosen, std::uniform_int_distribution<std::size_t>(0, children.size() - 1)(random));
            current = *chosen;
            positions.push_back(current);
        }
    }
    return positions;
}

// Letters are renamed within the reach of their class: one boundary, one region or one land. The
// same code in two boundaries can name two different spots, so a wider renaming would not test
// that freedom.
Line rewritten(const Line& line, std::mt19937& random, unsigned ways)
{
    std::vector<TestLand> lands = parse(line);
    for (TestLand& land : lands) {
        std::vector<Line*> landBoundaries;
        for (TestRegion& region : land) {
            std::vector<Line*> regionBoundaries;
            for (Line& boundary : region.boundaries) {
                if (ways & Rewriting::InnerNames)
                    renameLetters({&boundary}, FirstOneBoundaryLetter, LastOneBoundaryLetter, random);
                // An empty boundary is skipped because size() - 1 would wrap around.
                if (!boundary.empty() && (ways & Rewriting::Rotations))
                    std::rotate(boundary.begin(),
                                boundary.begin() + std::uniform_int_distribution<std::size_t>(0, boundary.size() - 1)(random),
                                boundary.end());
                regionBoundaries.push_back(&boundary);
                // Shuffling the boundaries of a region swaps contents between these same slots, so
                // the pointers still cover each boundary of the land once when the 2-region
                // letters are renamed.
                landBoundaries.push_back(&boundary);
            }
            if (ways & Rewriting::InnerNames)
                renameLetters(regionBoundaries, FirstTwoBoundaryLetter, LastTwoBoundaryLetter, random);
            // An orientable region equals its mirror image; on a non-orientable surface each
            // boundary may be turned over on its own.
            const bool mirrored = coin(random);
            for (Line& boundary : region.boundaries)
                if ((ways & Rewriting::Mirrors) && (isOrientable(region.surface) ? mirrored : coin(random)))
                    std::reverse(boundary.begin(), boundary.end());
            if (ways & Rewriting::BoundaryOrder)
                std::shuffle(region.boundaries.begin(), region.boundaries.end(), random);
        }
        if (ways & Rewriting::TwoRegionNames)
            renameLetters(landBoundaries, FirstTwoRegionLetter, LastTwoRegionLetter, random);
        if (ways & Rewriting::RegionOrder)
            std::shuffle(land.begin(), land.end(), random);
    }
    if (ways & Rewriting::LandOrder)
        std::shuffle(lands.begin(), lands.end(), random);
    return write(lands);
}

// Reports the first fault found, going from the end marks inwards to the letters. The order
// matters: parse is called only once the line is known to end with PositionEnd, so a surface mark
// there has a code after it.
std::string malformation(const Line& line)
{
    if (line.empty() || line.back() != PositionEnd)
        return "does not end with 311";
    if (line.size() > 1 && line[line.size() - 2] != LandEnd)
        return "does not end with a land";
    // Misplaced or unfinished pieces do not survive the round trip. Codes standing after the last
    // BoundaryEnd of a region, for example, come back elsewhere or not at all.
    if (write(parse(line)) != line)
        return "is not made of lands, regions and boundaries";
    for (const TestLand& land : parse(line)) {
        if (land.empty())
            return "has an empty land";
        std::map<std::uint32_t, std::set<std::size_t>> regionsOfLetter;
        std::map<std::uint32_t, int> landCount;
        for (std::size_t r = 0; r < land.size(); ++r) {
            const TestRegion& region = land[r];
            if (region.boundaries.empty())
                return "has a region without boundary";
            if (region.surfaceWritten && region.surface == Plane)
                return "writes the plane's surface number";
            // Letters are counted per boundary, per region and per land, one scope for each class
            // of letter. The index sets tell two places in different boundaries or regions from
            // two places in the same one.
            std::map<std::uint32_t, std::set<std::size_t>> boundariesOfLetter;
            std::map<std::uint32_t, int> regionCount;
            int spotLives = 0;
            int innerLetterPlaces = 0;
            for (std::size_t b = 0; b < region.boundaries.size(); ++b) {
                const Line& boundary = region.boundaries[b];
                if (boundary.empty())
                    return "has an empty boundary";
                std::map<std::uint32_t, int> boundaryCount;
                for (std::uint32_t code : boundary) {
                    if (code < Dead)
                        spotLives += 3 - static_cast<int>(code);
                    else if (isTwoRegionLetter(code))
                        ++spotLives;
                    else if (isInnerLetter(code))
                        ++innerLetterPlaces;
                    else
                        return "holds the code " + std::to_string(code);
                    ++boundaryCount[code];
                    ++regionCount[code];
                    ++landCount[code];
                    boundariesOfLetter[code].insert(b);
                    regionsOfLetter[code].insert(r);
                }
                for (const auto& [code, count] : boundaryCount)
                    if (isOneBoundaryLetter(code) && count != 2)
                        return "has a 1-boundary letter seen " + std::to_string(count) + " times";
            }
            for (const auto& [code, count] : regionCount)
                if (isTwoBoundaryLetter(code) && (count != 2 || boundariesOfLetter[code].size() != 2))
                    return "has a 2-boundary letter not in two boundaries";
            // Inner letters have both places in this region, so their places are halved to one
            // life per spot. "1a1a" gives 2 + 2 + 2 / 2 = 5, while "2" alone gives 1 and is
            // rejected.
            if (spotLives + innerLetterPlaces / 2 < 2)
                return "has a region without a move";
        }
        for (const auto& [code, count] : landCount)
            if (isTwoRegionLetter(code) && (count != 2 || regionsOfLetter[code].size() != 2))
                return "has a 2-region letter not in two regions";
    }
    return "";
}

std::set<int> childValues(const std::string& position, std::unordered_map<std::string, int>& known)
{
    std::set<int> values;
    for (const std::string& child : normalizedChildren(position))
        values.insert(grundyValue(child, known));
    return values;
}

// Calls itself through childValues until positions have no children. Results are stored under the
// text as given, so two spellings of one position are searched separately.
int grundyValue(const std::string& position, std::unordered_map<std::string, int>& known)
{
    const std::vector<Line> lands = sprouts(position).lineComponents();
    if (lands.size() > 1) {
        int sum = 0;
        // Lands are independent games, so their values combine by exclusive or: 1 and 3 give 2.
        // The sum itself is not stored, only the single lands below it.
        for (const Line& land : lands)
            sum ^= grundyValue(lineToText(land), known);
        return sum;
    }
    if (const auto found = known.find(position); found != known.end())
        return found->second;
    const std::set<int> values = childValues(position, known);
    // Smallest value no child has: children {0, 1, 3} give 2, and no children give 0.
    int value = 0;
    while (values.count(value))
        ++value;
    known.emplace(position, value);
    return value;
}

Line tooManySharedLetters()
{
    Line line;
    for (int region = 0; region < 2; ++region) {
        line.push_back(spr::ThreeLives);
        // The bound is inclusive. Both regions get the same codes, so each letter has one place in
        // either region.
        for (std::uint32_t code = spr::FirstTwoRegionLetter; code <= spr::NewEnd; ++code)
            line.push_back(code);
        line.insert(line.end(), {spr::BoundaryEnd, spr::RegionEnd});
    }
    line.insert(line.end(), {spr::LandEnd, spr::PositionEnd});
    return line;
}
