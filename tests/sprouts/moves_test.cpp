/*
 * Checks move generation from several sides: exact children of small positions, the errors for bad
 * or oversized input, rules that hold over many played positions, and who wins from small starts.
 * Raw children are the lines as the expansion writes them, while normalised children are texts in
 * which equivalent raw lines fall together. The win search runs on the normalised ones and ends
 * because each move lowers the number of lives, which a test here checks as well.
 */
#include "foundation/fatal_error.h"
#include "child_sets.h"
#include "games/sprouts/land.h"
#include "games/sprouts/sprouts_text.h"
#include "sprouts_test_support.h"

#include <gtest/gtest.h>

#include <unordered_map>

namespace {

// The result is a set, so the sizes compared below count distinct lines, not the moves that led to
// them.
std::set<Line> rawChildren(const std::string& text)
{
    Position position = sprouts(text);
    position.computeLineChildren();
    return lineSet(position.getLineChildren());
}

// Whether the player to move wins, by a plain memoised search over the normal forms.
bool firstPlayerWins(const std::string& position, std::unordered_map<std::string, bool>& known)
{
    // The key is the text itself, so equivalent positions share an entry only if callers pass
    // normal forms.
    if (const auto found = known.find(position); found != known.end())
        return found->second;
    bool wins = false;
    // One losing child is enough to win. Without children the loop never runs and wins stays
    // false: the player who cannot move loses.
    for (const std::string& child : normalizedChildren(position)) {
        if (!firstPlayerWins(child, known)) {
            wins = true;
            break;
        }
    }
    known.emplace(position, wins);
    return wins;
}

// Built once, on the first call, and shared by the tests. One generator serves all 24 pairs of
// surface and spot count in turn, so changing the order or range of the loops also changes the
// positions drawn for later pairs.
const std::vector<std::string>& playedPositions()
{
    static const std::vector<std::string> positions = [] {
        std::mt19937 random(99);
        std::vector<std::string> all;
        for (const char* surface : {"", "@1", "@-1", "@-2"})
            for (int spots = 2; spots <= 7; ++spots)
                for (const std::string& position : randomPositions("0*" + std::to_string(spots) + surface, 2, random))
                    all.push_back(position);
        return all;
    }();
    return positions;
}

}

TEST(SproutsMoves, ChildrenOfSmallPositions)
{
    // The raw count exceeds the number of normal forms where several lines are equivalent. For
    // "0*12", a loop at one zero leaves eleven to share out: 12 ordered splits from 0 and 11 to 11
    // and 0, plus one line for joining two zeros, make 13. Unordered, the splits are only six,
    // which with the join gives seven normal forms.
    const struct {
        const char* position;
        std::size_t rawCount;
        std::set<std::string> normalized;
    } cases[] = {
        {"0", 1, {"AB|AB"}},
        {"0*2", 3, {"0.AB|AB", "1a1a"}},
        {"2", 0, {}},
        {"2.2", 1, {"!"}},
        // One spot on the torus: separating loops with the handle on either side, and the
        // loop around the handle, which leaves one region of the plane.
        {"0@1", 3, {"AB|AB", "22"}},
        {"0@-1", 2, {"AB|AB", "22"}},
        {"0@-2", 4, {"AB|AB", "22"}},
        // Lone zeros: one of them as the loop's spot, two of them joined, and the others
        // shared out by count.
        {"0*12", 13, {"0*11.AB|AB", "0*10.AB|0.AB", "0*9.AB|0*2.AB", "0*8.AB|0*3.AB", "0*7.AB|0*4.AB",
                      "0*6.AB|0*5.AB", "0*10.1a1a"}},
    };
    for (const auto& example : cases) {
        EXPECT_EQ(rawChildren(example.position).size(), example.rawCount) << example.position;
        EXPECT_EQ(normalizedChildren(example.position), example.normalized) << example.position;
    }
}

// Compares exact codes, so a change in letter choice or region order shows here even if the normal
// forms stay the same.
TEST(SproutsMoves, RawChildrenOfSmallPositions)
{
    EXPECT_EQ(rawChildren("0"), (std::set<Line> {{304, 306, 307, 309, 304, 306, 307, 309, 310, 311}}));
    EXPECT_EQ(rawChildren("2.2"), (std::set<Line> {{3, 306, 3, 306, 307, 309, 310, 311}}));
    // The first two lines differ only in which region carries the pair 308, 10001. They must stay
    // separate here, though the three raw lines have just two normal forms.
    EXPECT_EQ(rawChildren("0@1"), (std::set<Line> {
                                      {304, 306, 307, 309, 304, 306, 307, 308, 10001, 309, 310, 311},
                                      {304, 306, 307, 308, 10001, 309, 304, 306, 307, 309, 310, 311},
                                      {304, 306, 307, 304, 306, 307, 309, 310, 311},
                                  }));
    EXPECT_EQ(rawChildren("0@-2"), (std::set<Line> {
                                       {304, 306, 307, 308, 9999, 309, 304, 306, 307, 308, 9999, 309, 310, 311},
                                       {304, 306, 307, 309, 304, 306, 307, 308, 9998, 309, 310, 311},
                                       {304, 306, 307, 306, 304, 307, 309, 310, 311},
                                       {304, 306, 304, 306, 307, 308, 9999, 309, 310, 311},
                                   }));
}

// The string children, which carry the letters of the move ("-", "=", "#"), read back into
// the same lines, so that what is looked up by their text is the child itself.
TEST(SproutsMoves, RawChildrenReadBackFromTheirText)
{
    for (const std::string& position : playedPositions())
        for (const Line& child : rawChildren(position))
            ASSERT_EQ(textToLine(lineToText(child)), child) << position << " child " << lineToText(child);
}

TEST(SproutsMoves, TwoSpotsWithTwoLivesGetTwoNewLetters)
{
    // In a set, count is 1 when the line is present; the other children of "1.1" are left open.
    EXPECT_EQ(rawChildren("1.1").count({304, 304, 306, 305, 305, 306, 307, 309, 310, 311}), 1u);
}

TEST(SproutsMoves, TheExpandedLandKeepsItsLine)
{
    Land land;
    land.setLine(textToLine("0.1a1a.zyA.zyB|AB"));
    // The last code is cut off before the copy is taken, so the comparison is with the very line
    // that compute_children receives.
    land.r_vtx.resize(land.r_vtx.size() - 1);
    const Line original = land.r_vtx;
    land.compute_children();
    // Without children, an unchanged line would prove nothing.
    EXPECT_FALSE(land.children.empty());
    EXPECT_EQ(land.r_vtx, original);

    // The same rule through Position, with two lands in the line.
    Position position = sprouts("0.1a1a+1ab1ba");
    const Line line = position.toLine();
    position.computeLineChildren();
    EXPECT_EQ(position.toLine(), line);
}

TEST(SproutsMoves, LetterWithoutSecondPlaceIsFatal)
{
    // The lone letter stands within one boundary, between boundaries or in one of two regions. The
    // positions are expanded without normalize(), which can turn a lone letter into a plain spot,
    // as "0.A|0" becomes "0.2+0", and so hide the error.
    for (const char* text : {"0a", "0.1ab1b", "0z|0"}) {
        Position position = sprouts(text);
        try {
            position.computeLineChildren();
            FAIL() << "no error for " << text;
        } catch (const FatalError& error) {
            EXPECT_EQ(error.message, "Land::compute_children : letter without its second occurrence");
        }
    }
}

TEST(SproutsMoves, EmptyBoundaryIsReportedAndGivesNoMove)
{
    testing::internal::CaptureStderr();
    // The error is reported and generation goes on, so the children must equal those of two plain
    // zeros, "0.AB|AB" and "1a1a".
    const std::set<std::string> children = normalizedChildren("0..0");
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Boundary::compute_1bnd_children : Boundary is empty"), std::string::npos);
    EXPECT_NE(errors.find("Boundary::compute_2bnd_children : Boundary is empty"), std::string::npos);
    EXPECT_EQ(children, normalizedChildren("0*2"));
}

TEST(SproutsMoves, TooManyBoundariesToShareOutAreFatal)
{
    // One boundary plus 31 more puts 32 in a single region. Lone zeros would not serve, since they
    // are shared out by count.
    std::string text = "1a1a";
    for (int boundary = 0; boundary < 31; ++boundary)
        text += ".1a1a";
    Position position = sprouts(text);
    try {
        position.computeLineChildren();
        FAIL() << "no capacity error";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.message, "powers_of_two : too big number to compute the powers of 2");
    }
}

TEST(SproutsMoves, ChildrenAreWellFormedAndLoseLives)
{
    for (const std::string& position : playedPositions()) {
        // A move uses up two lives and its new spot brings one, so a child has at least one life
        // less; normalising may remove more.
        const int parentLives = lives(textToLine(position));
        for (const std::string& child : normalizedChildren(position)) {
            const Line line = textToLine(child);
            ASSERT_EQ(malformation(line), "") << child << " from " << position;
            ASSERT_LE(lives(line), parentLives - 1) << child << " from " << position;
        }
    }
}

TEST(SproutsMoves, KnownOutcomesOnThePlane)
{
    // The table is kept across the five starts, so positions solved for fewer spots are reused.
    // The player to move loses with one or two spots and wins with three to five.
    std::unordered_map<std::string, bool> known;
    const bool wins[] = {false, false, true, true, true};
    for (int spots = 1; spots <= 5; ++spots)
        EXPECT_EQ(firstPlayerWins(normalForm("0*" + std::to_string(spots)), known), wins[spots - 1]) << spots;
}
