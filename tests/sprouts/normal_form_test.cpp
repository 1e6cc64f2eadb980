#include "foundation/fatal_error.h"
#include "games/sprouts/sprouts_codes.h"
#include "games/sprouts/sprouts_text.h"
#include "sprouts_test_support.h"

#include <gtest/gtest.h>

#include <unordered_map>

using namespace spr;

namespace {

std::string text(const Line& line) { return lineToText(line); }

// Positions met in random games on each surface, from 2 to 8 spots.
const std::vector<std::string>& playedPositions()
{
    static const std::vector<std::string> positions = [] {
        std::mt19937 random(20240611);
        std::vector<std::string> all;
        for (const char* surface : {"", "@1", "@-1"})
            for (int spots = 2; spots <= 8; ++spots)
                for (const std::string& position :
                     randomPositions("0*" + std::to_string(spots) + surface, spots <= 5 ? 4 : 2, random))
                    all.push_back(position);
        return all;
    }();
    return positions;
}

}

TEST(SproutsNormalForm, Examples)
{
    const struct {
        const char* given;
        const char* normal;
    } cases[] = {
        {"0.0", "0*2"},
        {"0*2", "0*2"},
        {"0.1a1a", "0.1a1a"},
        {"2.AB|AB", "2AB|AB"},
        {"2", "!"},
        {"!", "!"},
        {"0.0|0", "0*2+0"},
        // The region holding only "D" has one life and goes; the lands stay apart.
        {"12.AB|AB+0.2ABC|0.1ab1bc2ca.ACB|D", "0.1ab1bc2ca.ABC|0.2ACB+12.AB|AB"},
        // Rotations, boundary order, region order and letter names do not matter.
        {"a1a1", "1a1a"},
        {"1a1a.0", "0.1a1a"},
        {"AB|0.AB", "0.AB|AB"},
        {"0.1b1b.CD|CD", "0.1a1a.AB|AB"},
        // A letter seen once is a spot with one life; then the regions share nothing.
        {"0.A|0", "0.2+0"},
        // Three places of one letter: a spot used by a move, removed.
        {"A|A|A.0", "0"},
        // Runs of one letter collapse, also around the end of a boundary.
        {"1AA2", "122"},
        {"A1A", "12"},
        // Regions of 2 or 3 lives become one boundary and lose their surface.
        {"0@1", "0"},
        {"0*2@1", "0*2@1"},
        {"0*4@-2", "0*4@-2"},
        {"2.2", "22"},
        // Empty boundaries, regions and lands go.
        {"0..0|.|+", "0*2"},
    };
    for (const auto& example : cases)
        EXPECT_EQ(normalForm(example.given), example.normal) << example.given;
}

TEST(SproutsNormalForm, RawChildrenOfMoves)
{
    const struct {
        Line raw;
        const char* normal;
    } cases[] = {
        {{304, 306, 307, 309, 304, 306, 307, 309, 310, 311}, "AB|AB"},
        {{1, 306, 1, 306, 307, 309, 310, 311}, "1a1a"},
        {{3, 306, 3, 306, 307, 309, 310, 311}, "!"},
        {{304, 306, 307, 309, 304, 306, 307, 0, 307, 309, 310, 311}, "0.AB|AB"},
        {{304, 306, 307, 304, 306, 307, 309, 310, 311}, "22"},
    };
    for (const auto& example : cases)
        EXPECT_EQ(normalFormOfLine(example.raw), example.normal) << text(example.raw);
}

TEST(SproutsNormalForm, MirrorImagesAreEqualOnOrientableSurfaces)
{
    EXPECT_EQ(normalForm("0.1ab2bABa|AB"), normalForm("0.aBAb2ba1|BA"));
    EXPECT_EQ(normalForm("0.1ab2bABa|AB@1"), normalForm("0.aBAb2ba1|BA@1"));
    // On a non-orientable surface each boundary may be turned over on its own.
    EXPECT_EQ(normalForm("0.1ab2bABa.1ABC|ABC@-1"), normalForm("0.aBAb2ba1.1ABC|ABC@-1"));
}

TEST(SproutsNormalForm, IgnoresLandOrderAndTwoRegionLetterNames)
{
    std::mt19937 random(7);
    for (const std::string& position : playedPositions()) {
        const std::string normal = normalForm(position);
        for (int rewriting = 0; rewriting < 3; ++rewriting) {
            const Line other = rewritten(textToLine(position), random, Rewriting::LandOrder | Rewriting::TwoRegionNames);
            ASSERT_EQ(normalFormOfLine(other), normal) << "from " << text(other);
        }
    }
}

TEST(SproutsNormalForm, LandsOfOneRegionDoNotDependOnTheirDrawing)
{
    std::mt19937 random(11);
    int checked = 0;
    for (const std::string& position : playedPositions()) {
        if (position.find('|') != std::string::npos)
            continue;
        ASSERT_EQ(normalForm(position), position) << "normalising twice changes " << position;
        for (int rewriting = 0; rewriting < 4; ++rewriting) {
            const Line other = rewritten(textToLine(position), random, Rewriting::Everything);
            ASSERT_EQ(normalFormOfLine(other), position) << "from " << text(other);
            ++checked;
        }
    }
    EXPECT_GT(checked, 400);
}

// Letters are named by their first appearance before the regions are sorted, so regions tied
// in shape may be sorted anew once their letters are renamed: the renaming goes on until the
// land no longer changes, and the normal form is its own normal form.
TEST(SproutsNormalForm, RegionsTiedInShapeAreRenamedUntilTheLandIsFixed)
{
    // A raw child of 0*4.A|0.BC.A|BC: a loop at a lone zero with two lone zeros inside.
    const Line raw = {0,   307, 205, 206, 307, 204, 307, 309, 205, 206, 307, 309, 304, 306, 307,
                      0,   307, 0,   307, 309, 304, 306, 307, 0,   307, 204, 307, 309, 310, 311};
    EXPECT_EQ(normalFormOfLine(raw), "0*2.AB|0.AB.C|0.DE.C|DE");
    EXPECT_EQ(normalForm("0*2.AB|0.AB.E|0.CD.E|CD"), "0*2.AB|0.AB.C|0.DE.C|DE");
    EXPECT_EQ(normalForm("0*2.AB|0.AB.C|0.DE.C|DE"), "0*2.AB|0.AB.C|0.DE.C|DE");
}

// Database keys are normal forms: normalising one again must leave it as it is.
TEST(SproutsNormalForm, NormalFormsAreFixedPoints)
{
    std::mt19937 random(20240612);
    int checked = 0;
    for (const char* surface : {"", "@1", "@-1"}) {
        for (int spots = 2; spots <= 9; ++spots) {
            for (const std::string& position : randomPositions("0*" + std::to_string(spots) + surface, 3, random)) {
                ASSERT_EQ(normalForm(position), position);
                for (const std::string& child : normalizedChildren(position)) {
                    ASSERT_EQ(normalForm(child), child) << "a child of " << position;
                    ++checked;
                }
            }
        }
    }
    EXPECT_GT(checked, 5000);
}

TEST(SproutsNormalForm, DrawingsOfOnePositionHaveTheSameValue)
{
    std::mt19937 random(5);
    std::unordered_map<std::string, int> known;
    int checked = 0;
    for (const std::string& position : playedPositions()) {
        if (lives(textToLine(position)) > 9)
            continue;
        const std::set<int> values = childValues(position, known);
        for (int rewriting = 0; rewriting < 2; ++rewriting) {
            // The moves give new 2-region codes after the highest one: keep the names low.
            const unsigned ways = Rewriting::Everything & ~Rewriting::TwoRegionNames;
            const std::string other = lineToText(rewritten(textToLine(position), random, ways));
            ASSERT_EQ(childValues(other, known), values) << position << " drawn " << other;
            ++checked;
        }
    }
    EXPECT_GT(checked, 300);
}

TEST(SproutsNormalForm, NormalFormsAreWellFormed)
{
    for (const std::string& position : playedPositions())
        EXPECT_EQ(malformation(textToLine(position)), "") << position;
}

TEST(SproutsNormalForm, TooManyTwoRegionLettersAreFatal)
{
    Position position;
    position.setFromLine(tooManySharedLetters());
    try {
        position.normalize();
        FAIL() << "no capacity error";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.message, "Representation::rename_in_order : 2-region letters capacity overflow");
    }
    // The renaming table is left clean: the next position is not affected.
    EXPECT_EQ(normalForm("0.1b1b.CD|CD"), "0.1a1a.AB|AB");
}
