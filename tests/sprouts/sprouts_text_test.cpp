/*
 * Checks the two notations of a Sprouts position, readable text and a line of integer codes, and
 * the position class built on them. Tables pair texts with their codes, so textToLine and
 * lineToText are each pinned on their own as well as by a round trip. Further cases cover zero
 * runs, numbers out of range, lives and start lines. The last two tests take texts through
 * Position and through BaseGame, for which the global chosenGame is set first.
 */
#include "games/sprouts/sprouts_codes.h"
#include "child_sets.h"
#include "games/sprouts/sprouts_text.h"
#include "games/start_position.h"
#include "sprouts_test_support.h"

#include <gtest/gtest.h>

using namespace spr;

TEST(SproutsText, TextToLineToTextIsTheIdentity)
{
    // The identity holds because these texts already have the form lineToText writes: 0.0 would
    // come back as 0*2.
    for (const char* text : {"0*4", "0*2.1a1a", "0.1a1a.AB|AB", "0*22.1a1a.ABC.DE|0*9.DE|0*2.1abABCba", "0*3+0.A|0.A",
                             "0*4@-2", "0*5@1", "0.AB@3|AB", "2ab2ba+zy.zy|1", "!", "0", "0*12"})
        EXPECT_EQ(lineToText(textToLine(text)), text);
}

TEST(SproutsText, LinesOfTexts)
{
    // Each 0 of 0*4@-2 becomes 0, 307; 308 announces the surface number, stored as 10000 - 2 =
    // 9998 so that it stays unsigned; 309, 310 and 311 close the region, the land and the line.
    // Letters are offsets from 4, 104 and 204: l is 4 + 11 = 15, o is 104 + 11 = 115 because that
    // class runs backwards from z, and Y is 204 + 24 = 228.
    const struct {
        const char* text;
        Line line;
    } cases[] = {
        {"!", {311}},
        {"0*3+0.A|0.A", {0, 307, 0, 307, 0, 307, 309, 310, 0, 307, 204, 307, 309, 0, 307, 204, 307, 309, 310, 311}},
        {"0.1a1a.AB|AB", {0, 307, 1, 4, 1, 4, 307, 204, 205, 307, 309, 204, 205, 307, 309, 310, 311}},
        {"0*4@-2", {0, 307, 0, 307, 0, 307, 0, 307, 308, 9998, 309, 310, 311}},
        {"0@1", {0, 307, 308, 10001, 309, 310, 311}},
        {"0@1|0", {0, 307, 308, 10001, 309, 0, 307, 309, 310, 311}},
        {"0@2+1", {0, 307, 308, 10002, 309, 310, 1, 307, 309, 310, 311}},
        {"lzoYa", {15, 104, 115, 228, 4, 307, 309, 310, 311}},
        {"m(13)n(1)Z(100)", {16, 104, 303, 307, 309, 310, 311}},
        // Unknown characters are skipped; "-", "=" and "#" are the letters of a move, as written
        // in the children before their normal form. Unfinished parts are closed.
        {"0 ?-#=", {0, 304, 306, 305, 307, 309, 310, 311}},
        {"-#.0*2|-#", {304, 306, 307, 0, 307, 0, 307, 309, 304, 306, 307, 309, 310, 311}},
        {"", {307, 309, 310, 311}},
        {"0*0", {307, 309, 310, 311}},
    };
    for (const auto& example : cases)
        EXPECT_EQ(textToLine(example.text), example.line) << example.text;
}

TEST(SproutsText, TextsOfLines)
{
    // A long letter counts from 1 within its class: 116 - 104 + 1 gives n(13), 229 - 204 + 1 gives
    // Z(26). The switch to the long form is made per class, so 104 is still written z beside
    // m(13).
    const struct {
        Line line;
        const char* text;
    } cases[] = {
        {{0, 307, 1, 4, 1, 4, 307, 204, 205, 307, 309, 204, 205, 307, 309, 310, 311}, "0.1a1a.AB|AB"},
        {{304, 306, 307, 305, 307, 309, 310, 311}, "-#.="},
        {{3, 307, 309, 310, 311}, "3"},
        // One 1-boundary letter past "l" sends every 1-boundary letter to the long form.
        {{1, 4, 1, 4, 307, 16, 16, 307, 104, 204, 307, 309, 310, 311}, "1m(1)1m(1).m(13)m(13).zA"},
        {{116, 307, 229, 307, 309, 310, 311}, "n(13).Z(26)"},
        {{0, 307, 308, 10000, 309, 310, 311}, "0@0"},
        {{0, 307, 0, 307, 308, 9999, 309, 310, 311}, "0*2@-1"},
    };
    for (const auto& example : cases)
        EXPECT_EQ(lineToText(example.line), example.text);
}

TEST(SproutsText, ZeroRunsCompressAndExpand)
{
    // Only a boundary that is a lone 0 joins a run: 0.01 stays as it is and 10.0.0 keeps its 10. A
    // run does not cross | or +, so 0.0+0.0 gives two counts.
    const struct {
        const char* expanded;
        const char* compressed;
    } cases[] = {
        {"0.0.0.0.0", "0*5"}, {"0.0", "0*2"},       {"0.1", "0.1"},           {"0", "0"},
        {"0.0|0", "0*2|0"},   {"0.0@1", "0*2@1"},   {"0.0.1a1a", "0*2.1a1a"}, {"0.01", "0.01"},
        {"10.0.0", "10.0*2"}, {"0.0+0.0", "0*2+0*2"},
    };
    for (const auto& example : cases) {
        EXPECT_EQ(compressZeros(example.expanded), example.compressed);
        EXPECT_EQ(expandZeros(example.compressed), example.expanded);
    }
    // A count of zero removes the 0 but leaves the dot after it, and a star without digits is left
    // as written.
    EXPECT_EQ(expandZeros("0*0.1"), ".1");
    EXPECT_EQ(expandZeros("0*"), "0*");
}

TEST(SproutsText, OverlongNumbersAreHeldBack)
{
    // A mistyped count must neither overflow nor exhaust the memory.
    EXPECT_EQ(textToLine("0*99999999999999999999").size(), 2 * 1000 + 3u);
    const Line surface = textToLine("0@-99999999999");
    EXPECT_EQ(surface[3], Plane - MaxSurfaceCount);
    // A long letter outside the 100 letters of its class is skipped like an unknown character.
    EXPECT_EQ(textToLine("Z(104)0m(99999999999)Z(101)m(0)n(100)"), (Line {0, 203, 307, 309, 310, 311}));
}

TEST(SproutsText, Lives)
{
    // Five zeros give 3 each and the letter A, written twice, adds 1: 15 + 1 = 16.
    EXPECT_EQ(lives(textToLine("0*3+0.A|0.A")), 16);
    EXPECT_EQ(lives(textToLine("!")), 0);
    // The digits leave 0, 1, 2 and 2 lives, and the pair of a adds the sixth.
    EXPECT_EQ(lives(textToLine("3.2.1a1a")), 6);
    // Surface numbers count nothing, even one that reads like a spot code.
    EXPECT_EQ(lives(Line {0, 307, 308, 1, 309, 310, 311}), 3);
}

TEST(SproutsText, StartLines)
{
    // A surface number of 0 is left out of the start line, whereas a line that does hold 10000 is
    // written with @0.
    EXPECT_EQ(lineToText(startLine(12, 0)), "0*12");
    EXPECT_EQ(lineToText(startLine(5, 1)), "0*5@1");
    EXPECT_EQ(startLine(2, -2), (Line {0, 307, 0, 307, 308, 9998, 309, 310, 311}));
}

TEST(SproutsPosition, LandsAndComponents)
{
    const Position empty = sprouts("!");
    EXPECT_EQ(empty.toString(), "!");
    EXPECT_TRUE(empty.isTerminal());
    EXPECT_FALSE(empty.isSplit());
    EXPECT_EQ(empty.searchCostEstimate(), 0.0);

    const Position two = sprouts("0*3+0.A|0.A");
    EXPECT_TRUE(two.isSplit());
    EXPECT_FALSE(two.isTerminal());
    EXPECT_EQ(two.sizeText(), "16");
    EXPECT_EQ(two.sizeTitle(), "Lives");
    EXPECT_EQ(two.lineComponents(), (std::vector<Line> {textToLine("0*3"), textToLine("0.A|0.A")}));
    // By the count of lives above, 0.A|0.A has 3 + 3 + 1 = 7 and 0*3 has 9; the expected estimate
    // is 7 to the power 1.5, about 18.5.
    EXPECT_DOUBLE_EQ(two.searchCostEstimate(), 7.0 * std::sqrt(7.0));

    EXPECT_EQ(two.lineTerminator(), 311u);
    EXPECT_EQ(two.gameFamily(), 0);
    EXPECT_FALSE(two.hasDrawing());
    // -2 is the value of Outcome::Unknown.
    EXPECT_EQ(two.immediateOutcome(), -2);
}

TEST(SproutsPosition, EnvelopeOfTheRegisteredGame)
{
    // This comes before the construction because BaseGame receives only a text, with nothing in it
    // that names the game.
    chosenGame = SproutsGame;
    BaseGame game(std::string("0*2.AB|AB"));
    EXPECT_EQ(game.toString(), "0*2.AB|AB");
    EXPECT_EQ(BaseGame(game.toLine()).toString(), "0*2.AB|AB");
    game.normalize();
    EXPECT_EQ(game.toString(), "0*2.AB|AB");
    // Its string children are the texts of its line children, each once.
    BaseGame copy(game);
    copy.computeStringChildren();
    std::set<std::string> texts;
    for (const Line& child : lineSet(copy.getLineChildren()))
        texts.insert(lineToText(child));
    EXPECT_EQ(textSet(copy.getStringChildren()), texts);
    // Without this check, two empty sets would pass the comparison.
    EXPECT_FALSE(texts.empty());
}
