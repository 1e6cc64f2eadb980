#include "games/boards/dots_and_boxes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

DotsAndBoxes dots(const std::string& position)
{
    DotsAndBoxes game;
    game.setFromString(position);
    return game;
}

std::string normalText(const std::string& position)
{
    DotsAndBoxes game = dots(position);
    game.normalize();
    return game.toString();
}

bool hasMoveNamed(const std::vector<DotsLineMove>& moves, const std::string& name)
{
    for (const DotsLineMove& move : moves)
        if (move.name == name)
            return true;
    return false;
}

struct NamingCase {
    const char* position;
    const char* firstName;
    int firstLines;
    std::size_t distinctMoves;
};

}

// The names must lead to exactly the children that the search sees, and every line that
// is still to draw must be counted once.
TEST(DotsLineMovesTest, NamesEveryLineOfWholeBoards)
{
    const NamingCase cases[] = {
        // American 2x2: the eight border lines are alike, and so are the four inner ones.
        {"ALA*LGLALAE", "row 1, column 1, vertical", 8, 2},
        // Icelandic 2x2: the top-left box keeps only its top line; the board is its own image
        // in the diagonal through its top-right and bottom-left boxes, so lines go in pairs.
        {"BLA*LGLCLBE", "row 1, column 1, horizontal", 2, 4},
        // Swedish 2x2: no border line left; the inner lines are alike.
        {"CLC*LGLCLCE", "row 1, column 2, vertical", 4, 1},
        // American 2x3 with the top inner line on the right drawn.
        {"ALBGA*LGLGLALBLAE", "row 1, column 1, vertical", 2, 12},
        // American 3x3 with the top-left box taken.
        {"GGBLA*GGLGLBLCLBLGLGLALBLAE", "row 1, column 2, horizontal", 2, 9},
    };
    for (const NamingCase& example : cases) {
        SCOPED_TRACE(example.position);
        DotsAndBoxes game = dots(example.position);
        ASSERT_TRUE(game.isWholeBoard());
        const std::vector<DotsLineMove> moves = game.lineMoves();
        std::string names;
        for (const DotsLineMove& move : moves)
            names += move.name + " x" + std::to_string(move.lines) + "; ";
        ASSERT_EQ(moves.size(), example.distinctMoves) << names;
        EXPECT_EQ(moves[0].name, example.firstName);
        EXPECT_EQ(moves[0].lines, example.firstLines);
        int lines = 0;
        std::set<std::string> named;
        for (const DotsLineMove& move : moves) {
            lines += move.lines;
            named.insert(normalText(move.child));
        }
        EXPECT_EQ(lines, std::stoi(game.sizeText()));
        game.computeStringChildren();
        std::set<std::string> searched;
        for (const std::string_view child : game.getStringChildren())
            searched.insert(normalText(std::string(child)));
        EXPECT_EQ(named, searched);
    }
}

// A typed position is named as typed: its mirror image names the mirrored lines.
TEST(DotsLineMovesTest, KeepsTheTypedOrientation)
{
    const std::vector<DotsLineMove> typed = dots("ALBGA*LGLGLALBLAE").lineMoves();
    const std::vector<DotsLineMove> mirrored = dots("AGBLA*LGLGLALBLAE").lineMoves();
    EXPECT_TRUE(hasMoveNamed(typed, "row 1, column 2, vertical"));
    EXPECT_FALSE(hasMoveNamed(typed, "row 1, column 3, vertical"));
    EXPECT_TRUE(hasMoveNamed(mirrored, "row 1, column 3, vertical"));
    EXPECT_FALSE(hasMoveNamed(mirrored, "row 1, column 2, vertical"));
    // The child keeps the orientation of the parent, not its normal form.
    for (const DotsLineMove& move : typed) {
        if (move.name == "row 1, column 2, vertical") {
            EXPECT_EQ(move.child, "AGBGA*LGLGLALBLAE");
        }
    }
}

TEST(DotsLineMovesTest, NamesNothingButWholeBoards)
{
    const char* shapes[] = {
        "BLC*F",                         // the pending pair of an opened chain
        "BLCLCLB*E",                     // one row of boxes, as a split leaves a chain
        "ALA*LGLALAEBLC*F",              // a board and a placeholder
        "ALBLA*LGLGLBLBLBLGLGLALBLAE",   // an arrow on an inner box: a simplified shape
    };
    for (const char* shape : shapes) {
        SCOPED_TRACE(shape);
        EXPECT_FALSE(dots(shape).isWholeBoard());
        EXPECT_TRUE(dots(shape).lineMoves().empty());
    }
}

TEST(DotsLineMovesTest, SecuredBoxesInWords)
{
    EXPECT_EQ(securedBoxesWords(6, 12, 12), "secures 6 to 12 boxes");
    EXPECT_EQ(securedBoxesWords(7, 7, 12), "secures 7 of 12 boxes, wins 7-5");
    EXPECT_EQ(securedBoxesWords(4, 4, 9), "secures 4 of 9 boxes, loses 4-5");
    EXPECT_EQ(securedBoxesWords(2, 2, 4), "secures 2 of 4 boxes, a tie 2-2");
}
