/*
 * Checks Dots and Boxes in its form of coins and strings, where each box is a coin and each
 * undrawn edge is a string between two coins or an arrow to the outside. Coins stand at even rows
 * and columns of the table, and strings lie between them. The tests follow a position from its
 * start text through parsing, children and simplification to compression, fault messages and
 * drawing. Several tests change the shared dotsSettings(), and the games read them when called, so
 * a setting must be in place before the call it is meant for.
 */
#include "games/boards/dots_and_boxes.h"

#include "board_test_helpers.h"
#include "games/boards/dots_compression.h"
#include "vocabulary/compression_setting.h"
#include "vocabulary/move_ordering.h"

#include <gtest/gtest.h>

#include <string>

namespace {

DotsAndBoxes dots(const std::string& position)
{
    DotsAndBoxes game;
    game.setFromString(position);
    return game;
}

std::string afterSplit(const std::string& position)
{
    DotsAndBoxes game = dots(position);
    game.afterSplit();
    return game.toString();
}

}

TEST(DotsAndBoxesTest, StartPositions)
{
    // An 'A' is a coin with two arrows, 'B' has one and 'C' none; 'L' is a string and 'G' an empty
    // place. Two by two boxes need a table of 3x3. In the American start all outer edges are open,
    // so each corner coin has two arrows.
    EXPECT_EQ(DotsAndBoxes::americanString(2, 2), "ALA*LGLALAE");
    EXPECT_EQ(DotsAndBoxes::americanString(2, 3), "ALBLA*LGLGLALBLAE");
    // With all outer edges drawn no arrows are left, so every coin is a 'C'.
    EXPECT_EQ(DotsAndBoxes::swedishString(2, 2), "CLC*LGLCLCE");
    // Left and bottom sides drawn: the bottom-left coin has no arrow, the top-right two.
    EXPECT_EQ(DotsAndBoxes::icelandicString(2, 2), "BLA*LGLCLBE");
    EXPECT_EQ(DotsAndBoxes::icelandicString(3, 3), "BLBLA*LGLGLCLCLBLGLGLCLCLBE");

    DotsSettings& settings = dotsSettings();
    settings.boxRows = 2;
    settings.boxColumns = 3;
    EXPECT_EQ(DotsAndBoxes().startPositionTitle(), "2x3 boxes");
    settings.isAmerican = false;
    settings.isSwedish = true;
    EXPECT_EQ(DotsAndBoxes::startString(settings), "CLCLC*LGLGLCLCLCE");
    // With both flags off, the given text is used as it stands, also as the title.
    settings.isSwedish = false;
    settings.givenPosition = "BLC*F";
    EXPECT_EQ(DotsAndBoxes::startString(settings), "BLC*F");
    EXPECT_EQ(DotsAndBoxes().startPositionTitle(), "BLC*F");
}

TEST(DotsAndBoxesTest, SizeCountsStringsAndArrows)
{
    const DotsAndBoxes game = dots("ALA*LGLALAE");
    // Four strings and four coins with two arrows each make 4 + 8 = 12 edges.
    EXPECT_EQ(game.sizeText(), "12");
    EXPECT_EQ(game.sizeTitle(), "Edges");
    EXPECT_EQ(game.coinCount(), 4);
    // The number of coins stands above the low eight bits, which are left for a bound.
    EXPECT_EQ(game.scoreRange(true), 4 << 8);
}

TEST(DotsAndBoxesTest, PrefixCarriesTheFreeCoins)
{
    DotsAndBoxes game = dots("J3KBLC*F");
    EXPECT_EQ(game.freeCoins, 0) << "parsing drops the prefix";
    EXPECT_EQ(game.toString(), "BLC*F");
    // The prefix is written only from freeCoins, so it appears once the field is set and is absent
    // while it is 0.
    game.freeCoins = 3;
    EXPECT_EQ(game.toString(), "J3KBLC*F");
}

// The two tables hold 2 + 4 = 6 coins, so the value is 6 << 8, and the low bits carry the bound 3,
// half of them. The bound is absent when the argument is true or ultraWeak is off.
TEST(DotsAndBoxesTest, UltraWeakBoundOfAPendingPair)
{
    // The player who may take or decline the last pair gets at least half of the coins.
    EXPECT_EQ(dots("BLC*FALA*LGLALAE").scoreRange(false), 6 << 8 | 3);
    EXPECT_EQ(dots("BLC*FALA*LGLALAE").scoreRange(true), 6 << 8);
    dotsSettings().ultraWeak = false;
    EXPECT_EQ(dots("BLC*FALA*LGLALAE").scoreRange(false), 6 << 8);
}

TEST(DotsAndBoxesTest, ChildrenWithoutChainOpeningFollowThePlainRules)
{
    dotsSettings().chainOpening = false;
    DotsAndBoxes game = dots("BLC*F");
    game.computeStringChildren();
    // Cutting the arrow hands both coins over; cutting the string takes the coin without
    // arrow, and then the other one too.
    const std::vector<std::string_view> expected = {"CLC*E", "GGG*E"};
    // The views point into the children held by game, which must live until the comparison. Since
    // vectors are compared, the order of the children counts as well.
    const std::vector<std::string_view> children(game.getStringChildren().begin(), game.getStringChildren().end());
    EXPECT_EQ(children, expected);
}

TEST(DotsAndBoxesTest, MoveOrderingHasFourValues)
{
    MoveOrdering ordering;
    dots("ALA*LGLALAE").fillMoveOrdering(ordering);
    // ASSERT stops the test on a wrong count, before the lines below read past the end.
    ASSERT_EQ(ordering.param.size(), 4u);
    EXPECT_EQ(ordering.param[0], 0);
    EXPECT_EQ(ordering.param[1], 9);
    EXPECT_EQ(ordering.param[2], 9);
}

TEST(DotsAndBoxesTest, CellColours)
{
    // The rows are "ALB", "LGG" and "CGG", so each kind of coin occurs once. A place outside the
    // table gets the same colour as an empty one.
    const DotsAndBoxes game = dots("ALB*LGGCGGE");
    EXPECT_EQ(game.cellColor(-1, -1), "lightgray");
    EXPECT_EQ(game.cellColor(0, 0), "redDot");
    EXPECT_EQ(game.cellColor(0, 2), "yellowDot");
    EXPECT_EQ(game.cellColor(2, 0), "blackDot");
    EXPECT_EQ(game.cellColor(0, 1), "middleVert") << "a string between two coins side by side";
    EXPECT_EQ(game.cellColor(1, 0), "middleHor") << "a string between two coins one above the other";
    EXPECT_EQ(game.cellColor(1, 1), "lightgray");
}

TEST(DotsAndBoxesTest, Caterpillars)
{
    // A component whose coins form one unbranched path is laid out as a single row. The first
    // table runs along the top, down the right side and back along the bottom, and its seven coins
    // keep their letters in path order. In the last table the middle coin of the top row has three
    // strings, so nothing changes and even the 'E' stays.
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        {"ALBLA*GGGGLGGGGBGGGGLALBLAE", "ALBLALBLALBLA*F"},
        {"ALBGG*GGLGGGGCLBGGGGLCLBLBE", "ALBLCLBLBLBLC*F"},
        {"ALBLA*GGGGLGGGGBGGGGLALBLAEALBGG*GGLGGGGCLBGGGGLCLBLBE", "ALBLALBLALBLA*FALBLCLBLBLBLC*F"},
        {"ALBLB*GGLGGGGCLBGGGGLCLBLBE", "ALBLB*GGLGGGGCLBGGGGLCLBLBE"},
    };
    for (const auto& example : cases)
        EXPECT_EQ(afterSplit(example.before), example.after) << example.before;
}

TEST(DotsAndBoxesTest, RightAngles)
{
    // A corner coin with just two strings moves across to the empty place on the other side of its
    // bend when that lies farther from the centre. In the last table the corners at row 4, columns
    // 2 and 4, move to row 2, columns 0 and 6, and the canonical form then turns the table upside
    // down. In the table before it every coin at a bend has a third string, so nothing moves.
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        {"ALBGBGA*GGLGLGLGGCLCLBGGLGLGLALBLBLAE", "AGBGGGA*LGLGGGLBLCLCLBLGLGLGGALBLBLAF"},
        {"ALBGCLC*GGLGLGGGGCLCGBGGLGLGLALBLBLAE", "AGGGCLC*LGGGLGGBLCLCGBGGLGLGLALBLBLAF"},
        {"ALBGGGC*GGLGGGLGGCLCLCGGLGLGGALBLBLAE", "AGGGGGC*LGGGGGLBLCLCLCGGLGLGGALBLBLAF"},
        {"ALBGCLC*GGLGLGGGGCLCGGGGLGLGGALBLBLAE", "AGGGGGC*LGGGGGLBLCLCLCGGLGLGGALBLBLAF"},
        {"ALBLCLC*GGLGLGGGGCLCGGGGLGLGGALBLBLAE", "ALBLCLC*GGLGLGGGGCLCGGGGLGLGGALBLBLAE"},
        {"ALBLCLC*GGLGLGGGGCLCGGGGLGLGGALBGBLAE", "AGGGGGA*LGGGGGLBLCLCLBGGLGLGGALBLCLCF"},
    };
    for (const auto& example : cases)
        EXPECT_EQ(afterSplit(example.before), example.after) << example.before;
}

// A flip between places equally far from the centre could be undone by the next one, as the coin
// would again be a corner facing a free place.
TEST(DotsAndBoxesTest, RightAngleNotFlippedIntoAHoleAsNearTheCentre)
{
    // The hole at row 0, column 2 lies as far from the centre as the corner at row 2,
    // column 0; the coin of three strings keeps the component from being a caterpillar.
    EXPECT_EQ(afterSplit("CGGGG*LGGGGCLCLCGGLGGGGCGGE"), "CGGGG*LGGGGCLCLCGGLGGGGCGGE");
}

TEST(DotsAndBoxesTest, LoneCoinsWithTwoArrowsPairOff)
{
    // Two of the three single coins leave the position and freeCoins becomes 1, written as "J1K".
    // The third has no partner and stays.
    DotsAndBoxes game = dots("A*FA*FA*FALA*LGLALAE");
    game.afterSplit();
    EXPECT_EQ(game.toString(), "J1KA*FALA*LGLALAE");
    // A row of two coins is no component of known value: who opens it loses both.
    EXPECT_EQ(afterSplit("BLB*FALB*FALA*F"), "BLB*FALB*FALA*F");
}

TEST(DotsAndBoxesTest, CompressionBothWays)
{
    const struct {
        const char* plain;
        const char* compact;
    } cases[] = {
        {"ALA*LGLALAE", "apjgg"},
        {"ALBLA*LGLGLBLCLBLGLGLALBLAE", "acpxhihxghg"},
        {"ALBLBLBLA*LGLGLGLGLBLCLCLCLBLGLGLGLGLBLCLCLCLBLGLGLGLGLBLCLCLCLBLGLGLGLGLALBLBLBLAE",
         "ac3pj4hi3hj4hi3hj4hi3hj4gh3g"},
        {"BLC*F", "cs"},
    };
    for (const auto& example : cases) {
        EXPECT_EQ(compressDots(example.plain), example.compact);
        std::string back = example.plain;
        // The compact text does not hold the last closing letter, and unpacking closes with 'F',
        // so "ALA*LGLALAE" comes back as "ALA*LGLALAF".
        back.back() = 'F';
        EXPECT_EQ(uncompressDots(example.compact), back);
        EXPECT_TRUE(isCompressedDots(example.compact));
        EXPECT_FALSE(isCompressedDots(example.plain));
    }
    // Several tables: only the closing letter of the last one is left out.
    EXPECT_EQ(uncompressDots(compressDots("BLC*FALA*LGLALAF")), "BLC*FALA*LGLALAF");
    useCompression = false;
    EXPECT_EQ(DotsAndBoxes().compressString("ALA*LGLALAE"), "ALA*LGLALAE");
    // The flag is global, so it is switched back on before the same text is tried again.
    useCompression = true;
    EXPECT_EQ(DotsAndBoxes().compressString("ALA*LGLALAE"), "apjgg");
}

TEST(DotsAndBoxesTest, TextsThatAreNoPositions)
{
    const DotsAndBoxes game;
    // A prefix, the compact form, several tables and even the empty text are accepted.
    for (const char* text : {"ALA*LGLALAE", "J2KBLC*F", "apjgg", "", "BLC*FALA*LGLALAF"})
        EXPECT_EQ(game.positionTextFault(text), "") << text;
    // In order: no closing letter, no '*', an unknown letter, a coin where four boxes meet, a
    // prefix without a number, text after the end, and rows of even width.
    for (const char* wrong : {"ALA*LGLALA", "ALALGLALAE", "AXA*LGLALAE", "ALA*LALALAE", "JxKALA*LGLALAE",
                              "ALA*LGLALAEx", "AL*LGE"})
        EXPECT_NE(game.positionTextFault(wrong), "") << wrong;
}

TEST(DotsAndBoxesTest, GivenStartPositionsThatCannotBeComputed)
{
    DotsSettings& settings = dotsSettings();
    const DotsAndBoxes game;
    // This first check expects the settings untouched, with the American start chosen.
    EXPECT_EQ(game.startPositionFault(), "") << "the American start";
    settings.isAmerican = false;
    settings.givenPosition = "J2KBLC*F";
    EXPECT_EQ(game.startPositionFault(), "");
    settings.givenPosition = "AXA*LGLALAE";
    // rfind from position 0 gives 0 only if the message starts with this text.
    EXPECT_EQ(game.startPositionFault().rfind("GivenPosition: the table AXA*LGLALAE holds 'X'", 0), 0u)
        << game.startPositionFault();
    // The first coin has no strings in either table, and one arrow or none, so at most one cut
    // separates it from being taken.
    for (const char* capturable : {"BGA*GGLALAE", "CGA*GGLALAE"}) {
        settings.givenPosition = capturable;
        EXPECT_NE(game.startPositionFault().find("can be captured now"), std::string::npos) << capturable;
    }
    // The last text refused in the loop is still set and is now accepted.
    settings.chainOpening = false;
    EXPECT_EQ(game.startPositionFault(), "") << "the plain rules take a coin when it can be taken";
}

TEST(DotsAndBoxesTest, DrawsCoinsAsDotsAndStringsAsTheLinesBetweenBoxes)
{
    DrawingRecord record;
    auto painter = std::make_unique<RecordingPainter>();
    // The reference is taken before the painter moves into the record, which then owns it, so the
    // calls can still be read after drawing.
    RecordingPainter& calls = *painter;
    record.painter = std::move(painter);
    dots("ALC*F").draw(record);
    // Each table cell is ten units wide, so the coin in column 2 starts at 20 + 3 = 23. The string
    // between two coins side by side is drawn upright, as the edge that their boxes share.
    EXPECT_EQ(calls.calls, (std::vector<std::string>{
                               "rect 0 0 30 10",
                               "fill 0 0 30 10 lightgray",
                               "fill 3 3 7 7 red",
                               "line 16 1 16 12 black 2",
                               "fill 23 3 7 7 black",
                           }));
}
