/*
 * Checks the nested structures of a position, where a land holds regions and a region holds
 * boundaries. Each keeps its content twice, as flat codes in r_vtx and as parts in r_str, and an
 * edit of one side makes the other stale until makeUpToDate rebuilds it. The first tests pin this
 * protocol and its fatal errors; the later ones pin the canonical order and the renaming of
 * letters.
 */
#include "foundation/fatal_error.h"
#include "games/sprouts/land.h"
#include "games/sprouts/sprouts_text.h"

#include <gtest/gtest.h>

namespace {

// The line of the first region of a text, with its 309.
Line regionLine(const std::string& text)
{
    // textToLine ends with 309, 310, 311; dropping two keeps the 309 that closes the region. The
    // text must hold a single region, since nothing here cuts at a |.
    Line line = textToLine(text);
    line.resize(line.size() - 2);
    return line;
}

std::string regionText(Line line)
{
    // The line is a copy, so the region's own r_vtx does not gain these closing codes.
    line.insert(line.end(), {310, 311});
    return lineToText(line);
}

Boundary boundary(const std::string& text)
{
    Line line = textToLine(text);
    // Dropping three codes leaves the 307 that ends the boundary: AB becomes 204, 205, 307.
    line.resize(line.size() - 3);
    Boundary result;
    result.setLine(line);
    return result;
}

std::string boundaryText(const Boundary& boundary)
{
    // r_vtx is read as it stands, without a refresh, so it must be the current side.
    Line line = boundary.r_vtx;
    line.insert(line.end(), {309, 310, 311});
    return lineToText(line);
}

}

TEST(SproutsStructures, PartsAndLinesFollowEachOther)
{
    Region_spr region;
    region.setLine(regionLine("0.1a1a.AB@-2"));
    region.makeUpToDate();
    // An assertion that stops the test, because the lines below index into r_str.
    ASSERT_EQ(region.r_str.size(), 3u);
    EXPECT_EQ(region.number, 9998u);
    EXPECT_EQ(boundaryText(region.r_str[1]), "1a1a");
    EXPECT_TRUE(region.r_str[1].isLoneZero() == false && region.r_str[0].isLoneZero());

    // The edit is announced before r_str is touched; makeUpToDate then rebuilds r_vtx from the
    // remaining parts and puts the surface number back behind them.
    region.change_structure();
    region.r_str.pop_back();
    region.makeUpToDate();
    EXPECT_EQ(regionText(region.r_vtx), "0.1a1a@-2");

    Land land;
    land.setLine({0, 307, 308, 10001, 309, 1, 4, 1, 4, 307, 309, 310});
    land.makeUpToDate();
    ASSERT_EQ(land.r_str.size(), 2u);
    EXPECT_EQ(land.r_str[0].r_vtx, (Line {0, 307, 308, 10001, 309}));
    // Splitting the land gives the region its codes; the region is itself brought up to date
    // before its number is read.
    land.r_str[0].makeUpToDate();
    EXPECT_EQ(land.r_str[0].number, 10001u);
}

TEST(SproutsStructures, UnterminatedPartsAreClosed)
{
    Region_spr region;
    region.setLine({0, 307, 1, 2});
    region.makeUpToDate();
    ASSERT_EQ(region.r_str.size(), 2u);
    EXPECT_EQ(region.r_str[1].r_vtx, (Line {1, 2, 307}));
}

TEST(SproutsStructures, EditingAStaleSideIsFatal)
{
    Region_spr region;
    region.setLine(regionLine("0.0"));
    try {
        // setLine has just filled r_vtx, so r_str is the stale side and may not be edited yet.
        region.change_structure();
        FAIL() << "no error";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.message, "Structure<T>::change_structure : Attempt to change r_str, which is not uptodate");
    }
    region.makeUpToDate();
    // Now that both sides agree the edit is allowed, and it leaves r_vtx stale, which is what the
    // next attempt runs into.
    region.change_structure();
    try {
        region.change_vertex();
        FAIL() << "no error";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.message, "Structure<T>::change_vertex : Attempt to change r_vtx, which is not uptodate");
    }
}

TEST(SproutsStructures, CanonicalBoundaries)
{
    // Of all rotations the one with the smallest codes wins: AB2 is 204, 205, 2 and turns to 2,
    // 204, 205. With both directions allowed, BA2 competes with its reversal, and 2AB beats 2BA
    // because 204 is below 205.
    const struct {
        const char* given;
        bool bothDirections;
        const char* canonical;
    } cases[] = {
        {"a1a1", false, "1a1a"},
        {"AB2", false, "2AB"},
        {"BA2", false, "2BA"},
        // The mirror image is kept unless the boundary itself is smaller.
        {"BA2", true, "2AB"},
        {"1ab2ba", false, "1ab2ba"},
        {"2ab1ba", true, "1ba2ab"},
        {"0", true, "0"},
    };
    for (const auto& example : cases) {
        Boundary given = boundary(example.given);
        given.canonicalBoundary(example.bothDirections);
        EXPECT_EQ(boundaryText(given), example.canonical) << example.given;
    }
}

TEST(SproutsStructures, CanonicalRegions)
{
    // Boundaries are also sorted among themselves by their codes, so 0 comes before 1a1a and 1a1a
    // before AB. The surface number stays behind them.
    const struct {
        const char* given;
        const char* canonical;
    } cases[] = {
        {"AB.0", "0.AB"},
        {"BA.0", "0.AB"},  // the mirror image of 0.BA
        {"1a1a.AB.0*2", "0*2.1a1a.AB"},
        {"BA.CD@-1", "AB.CD@-1"},
    };
    for (const auto& example : cases) {
        Region_spr region;
        region.setLine(regionLine(example.given));
        region.canonicalRegion();
        EXPECT_EQ(regionText(region.r_vtx), example.canonical) << example.given;
    }
}

TEST(SproutsStructures, DistinguishedVertices)
{
    // 304 twice in one boundary becomes a 1-boundary letter, 305 in two boundaries a
    // 2-boundary letter; 204, seen once, stays.
    Region_spr region;
    region.setLine({304, 1, 304, 305, 307, 305, 204, 307, 309});
    region.distinguish_vertices();
    EXPECT_EQ(region.r_vtx, (Line {4, 1, 4, 104, 307, 104, 204, 307, 309}));

    Boundary alone;
    // The same letter 204 that stayed above becomes 4 here, because this boundary holds it twice.
    alone.setLine({204, 2, 204, 307});
    alone.distinguish_vertices();
    EXPECT_EQ(alone.r_vtx, (Line {4, 2, 4, 307}));
}

TEST(SproutsStructures, RenamingInOrderOfAppearance)
{
    Land land;
    // 210 is met first and becomes 204, although 207 is smaller; the second region then follows
    // the same mapping, which keeps its reversed order.
    land.setLine({210, 207, 307, 309, 207, 210, 307, 309, 310});
    land.rename_in_order(2);
    EXPECT_EQ(land.r_vtx, (Line {204, 205, 307, 309, 205, 204, 307, 309, 310}));
}
