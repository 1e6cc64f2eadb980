/*
 * Feeds pseudo-random input to positions by two routes, typed text and raw code lines. Typed text
 * is parsed, read back, normalised and, if its regions are small enough, expanded, with its
 * children normalised in turn; raw lines stop after normalisation. Only normalising and expanding
 * may fail, and only with a FatalError. The seeds are fixed, and the closing counts make sure that
 * enough rounds got past the early exits.
 */
#include "vocabulary/move_ordering.h"
#include "child_sets.h"
#include "foundation/fatal_error.h"
#include "games/sprouts/sprouts_codes.h"
#include "games/sprouts/sprouts_text.h"
#include "sprouts_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace spr;

namespace {

// Lengths run from 0 to 40, so empty text occurs too. Repeating a character in the alphabet makes
// it likelier: '0' stands there six times and comes up six times as often as '9'.
std::string randomText(std::mt19937& random)
{
    static const std::string alphabet = "000000111222233aabbcczyxABCABCDEZmn()*.....|||++@-!#=lo9876 ";
    std::string text(std::uniform_int_distribution<std::size_t>(0, 40)(random), ' ');
    for (char& character : text)
        character = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
    return text;
}

// Any value a line may hold, and some it should not.
Line randomLine(std::mt19937& random)
{
    // Repeats are weights here as well: 307 is listed three times. The last value fits 32 unsigned
    // bits but not a signed int.
    static const std::uint32_t codes[] = {0,   0,   1,   1,   2,   3,   4,   5,   15,  16,    103,   104,  105,
                                          203, 204, 205, 206, 303, 304, 305, 306, 307, 307,   307,   308,  309,
                                          309, 310, 311, 312, 999, 0,   1,   2,   204, 10001, 9998, 10000, 4000000000u};
    Line line(std::uniform_int_distribution<std::size_t>(0, 40)(random));
    for (std::uint32_t& code : line)
        code = codes[std::uniform_int_distribution<std::size_t>(0, std::size(codes) - 1)(random)];
    return line;
}

// Few enough boundaries in every region for the moves to share them out quickly.
bool smallRegions(const Line& line)
{
    int boundaries = 0;
    for (std::uint32_t code : line) {
        // The count rises only on a BoundaryEnd: ten in one region pass, the eleventh gives false.
        if (code == BoundaryEnd && ++boundaries > 10)
            return false;
        if (code == RegionEnd || code == LandEnd)
            boundaries = 0;
    }
    return true;
}

// How far a position went: normalised, then expanded.
struct Reached {
    int normalized = 0;
    int expanded = 0;
};

// The reads a computation makes of a position before it normalises it.
void readEverything(const Position& position)
{
    (void)position.toString();
    (void)position.sizeText();
    (void)position.isSplit();
    (void)position.isTerminal();
    (void)position.lineComponents();
    (void)position.searchCostEstimate();
    MoveOrdering ordering;
    position.fillMoveOrdering(ordering);
}

// Everything a computation asks of a position; capacity errors are allowed.
void exercise(Position& position, Reached& reached)
{
    // Outside the try blocks, so an error thrown by a plain read fails the test.
    readEverything(position);
    try {
        position.normalize();
    } catch (const FatalError&) {
        return;
    }
    ++reached.normalized;
    const Line normal = position.toLine();
    EXPECT_EQ(textToLine(lineToText(normal)), normal) << lineToText(normal);
    if (!smallRegions(normal))
        return;
    try {
        position.computeLineChildren();
    } catch (const FatalError&) {
        return;
    }
    ++reached.expanded;
    for (const Line& child : lineSet(position.getLineChildren())) {
        Position next;
        next.setFromLine(child);
        try {
            next.normalize();
        } catch (const FatalError&) {
            // One child over capacity does not keep its siblings from being tried.
            continue;
        }
        (void)next.toString();
    }
}

}

TEST(SproutsFuzz, RandomTexts)
{
    std::mt19937 random(2024);
    Reached reached;
    testing::internal::CaptureStderr();
    for (int round = 0; round < 3000; ++round) {
        const std::string text = randomText(random);
        Position position = sprouts(text);
        const Line line = position.toLine();
        // Must come before back(), which is undefined on an empty line.
        ASSERT_FALSE(line.empty()) << text;
        ASSERT_EQ(line.back(), PositionEnd) << text;
        // Whatever was typed, the text of the line reads back to the same line.
        ASSERT_EQ(textToLine(lineToText(line)), line) << text;
        exercise(position, reached);
    }
    testing::internal::GetCapturedStderr();
    // Of 3000 rounds, at most 99 may end in an error while normalising.
    EXPECT_GT(reached.normalized, 2900);
    EXPECT_GT(reached.expanded, 800);
}

TEST(SproutsFuzz, RandomLines)
{
    std::mt19937 random(4048);
    int normalized = 0;
    testing::internal::CaptureStderr();
    for (int round = 0; round < 3000; ++round) {
        Position position;
        // The codes bypass the text parser, so they reach the position in orders that typed text
        // may not give.
        position.setFromLine(randomLine(random));
        readEverything(position);
        try {
            position.normalize();
        } catch (const FatalError&) {
            continue;
        }
        (void)position.toString();
        ++normalized;
    }
    testing::internal::GetCapturedStderr();
    EXPECT_GT(normalized, 2500);
}
