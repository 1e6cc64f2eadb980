/*
 * Fixes the rules of Cram on small positions worked out by hand: moves, dead cells, normal forms,
 * the end of the game, ordering values and outcomes known without search. A table is written row
 * by row with '*' after the first row, which gives the number of columns, and closes with 'E', or
 * with 'F' when it is known to be canonical. A position is a chain of such tables. The tests that
 * go through BaseGame or the board settings use the fixture, which chooses Cram first.
 */
#include "games/boards/cram.h"
#include "child_sets.h"

#include "board_test_helpers.h"
#include "vocabulary/move_ordering.h"
#include "games/start_position.h"
#include "vocabulary/outcome.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

// Keeps the chosen game, the board settings and the start position as they were.
class CramSettingsTest : public testing::Test {
protected:
    void SetUp() override { chosenGame = CramGame; }
};

// The set sorts the children and drops repeated ones, so expected lists must be in character
// order, where '*' comes before '0' and '0' before 'G'.
std::vector<std::string> childrenOf(const std::string& text)
{
    Cram game = cram(text);
    game.computeStringChildren();
    const std::set<std::string> children = textSet(game.getStringChildren());
    return {children.begin(), children.end()};
}

std::vector<int> orderingOf(const std::string& text)
{
    MoveOrdering ordering;
    cram(text).fillMoveOrdering(ordering);
    return ordering.param;
}

}

TEST(Cram, Children)
{
    // In "0000*E" a move at either end leaves "00*E", while the move in the middle leaves two
    // single cells. Neither can be played on, so both die and the child is "G*E".
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        // Two vertical moves give the same child, so do two horizontal ones.
        {"00*00E", {"0*0E", "00*E"}},
        {"0*E", {}},
        {"0G*G0E", {}},
        {"", {}},
        // Both moves leave a dead cell; a table without cell crops to one "G".
        {"000*E", {"G*E"}},
        {"0000*E", {"00*E", "G*E"}},
        // Only the played component changes, and it is no longer known canonical.
        {"00*F", {"G*E"}},
        {"0*F00*00E", {"0*F0*0E", "0*F00*E"}},
        {"00*E0*0E", {"00*EG*E", "G*E0*0E"}},
        // Other letters are covered cells, but still area.
        {"0X*00E", {"G*E", "X*E"}},
        {"000*0G0E", {"0*0E", "00*0GE", "00*G0E"}},
    };
    for (const auto& [text, children] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(childrenOf(text), children);
    }
}

TEST(Cram, ChildrenLeaveThePositionAsItWas)
{
    Cram game = cram("00*E0G0*000E");
    game.computeStringChildren();
    EXPECT_EQ(game.toString(), "00*E0G0*000E");
    // Makes sure that moves were really played, since a position without moves would stay
    // unchanged anyway.
    EXPECT_FALSE(game.getStringChildren().empty());
}

TEST(Cram, NormalFormsOfChildren)
{
    // A column of two cells turns into the row "00*F", and a table without empty cells vanishes.
    // The single cell "0*F" has no move either, but it stays because it is already marked
    // canonical.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"0*0E", "00*F"},
        {"00*E", "00*F"},
        {"G*E", ""},
        {"0*F0*0E", "0*F00*F"},
    };
    for (const auto& [child, normal] : cases) {
        SCOPED_TRACE(child);
        EXPECT_EQ(normalForm(child), normal);
    }
}

TEST(Cram, RemoveDeadCells)
{
    // An empty cell without an empty neighbour turns into 'G', as the first cell of "0G00*E" does.
    // The table keeps its size, because cropping is a separate step.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"0G0*000E", "0G0*000E"},
        {"0G0*GGG0G0E", "GGG*GGGGGGE"},
        {"0G00*E", "GG00*E"},
        {"XG*G0E", "GG*GGE"},
    };
    for (const auto& [text, alive] : cases) {
        SCOPED_TRACE(text);
        Cram game = cram(text);
        game.removeDeadCells();
        EXPECT_EQ(game.currentString(), alive);
    }
}

TEST(Cram, IsTerminal)
{
    // The game goes on while some component has two empty cells side by side or one above the
    // other. In "0G*G0E" the cells touch only at a corner, and in "0*F0*0E" the second table still
    // has a move.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"0*E", true},
        {"0G*G0E", true},
        {"GG*GGE", true},
        {"", true},
        {"0*F0G*G0E", true},
        {"00*E", false},
        {"0*F0*0E", false},
        {"0X*X0E", true},
    };
    for (const auto& [text, terminal] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(cram(text).isTerminal(), terminal);
    }
}

TEST(Cram, OrderingValues)
{
    // The first value counts covered cells as well: the 4x3 table with ten empty cells gives 12.
    // Two tables of two cells give 2 there, not 4, and the second value is minus the number of
    // tables.
    const std::vector<std::pair<std::string, std::vector<int>>> cases = {
        {Board::emptyBoardString(4, 7), {28, -1, -3, 4, 0}},
        {"000*0GG000000E", {12, -1, -2, 1, 3}},
        {"0*0E00*F", {2, -2, -3, 1, 0}},
        {"0G*G0E", {4, -1, -1, 1, 2}},
        {"", {0, 0, 0, 0, 0}},
    };
    for (const auto& [text, values] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(orderingOf(text), values);
    }
}

TEST(Cram, OrderingValuesAreAppended)
{
    MoveOrdering ordering;
    ordering.param = {9};
    cram("00*F").fillMoveOrdering(ordering);
    EXPECT_EQ(ordering.param, (std::vector<int>{9, 2, -1, -3, 1, 0}));
}

TEST(Cram, SizeText)
{
    // Here only empty cells count, summed over all tables: "0*F00*00E" has 1 + 4 = 5.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"000*0GG000000E", "10"},
        {"0*F00*00E", "5"},
        {"GG*GGE", "0"},
        {"", "0"},
    };
    for (const auto& [text, size] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(cram(text).sizeText(), size);
    }
}

TEST(Cram, GameInterfaceAnswers)
{
    const Cram game = cram("000*000E");
    EXPECT_EQ(game.gameFamily(), 0);
    // This is the value of Outcome::Unknown, which the half-turn test below expects for the same
    // board.
    EXPECT_EQ(game.immediateOutcome(), -2);
    EXPECT_EQ(game.sizeTitle(), "Cells ");
    EXPECT_EQ(game.lineTerminator(), 0u);
    EXPECT_TRUE(game.hasDrawing());
    EXPECT_EQ(game.interface().name, "Cram");
    EXPECT_EQ(game.interface().parameters.size(), 7u);
}

TEST_F(CramSettingsTest, StartPositionTitle)
{
    boardSettings().rows = 4;
    boardSettings().columns = 7;
    boardSettings().isClassicPosition = true;
    EXPECT_EQ(Cram().startPositionTitle(), "4x7 board");
    boardSettings().isClassicPosition = false;
    boardSettings().givenPosition = "0G0*000E";
    EXPECT_EQ(Cram().startPositionTitle(), "0G0*000E");
}

TEST_F(CramSettingsTest, PublishesTheBoardStartPosition)
{
    boardSettings().rows = 3;
    boardSettings().columns = 3;
    boardSettings().isClassicPosition = true;
    // The temporary game is gone when the next lines read the start position, so what it published
    // must stand on its own.
    BaseGame(CramGame).publishStartPosition();
    EXPECT_EQ(startPosition().line, lineOf("000*000000E"));
    EXPECT_FALSE(startPosition().isString);
}

TEST_F(CramSettingsTest, LineChildrenAreTheLinesOfTheStringChildren)
{
    // Two separate games are used, so neither kind of children can be taken from the other's work.
    for (const std::string text : {"00*00E", "000*000000E", "00*00E0000*E0G0*000F"}) {
        SCOPED_TRACE(text);
        BaseGame lines(text);
        lines.computeLineChildren();
        BaseGame strings(text);
        strings.computeStringChildren();
        std::set<Line> expected;
        for (const std::string_view child : strings.getStringChildren())
            expected.insert(lineOf(std::string(child)));
        // Without this check two empty sets would agree and the test would show nothing.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(lineSet(lines.getLineChildren()), expected);
    }
}

TEST_F(CramSettingsTest, CopiedEnvelopeOutlivesTheOriginal)
{
    auto original = std::make_unique<BaseGame>(std::string("000*0G0E"));
    original->computeStringChildren();
    const BaseGame copy(*original);
    // The texts are copied into the set here, because what getStringChildren refers to may not
    // outlast the reset below.
    const std::set<std::string> children = textSet(original->getStringChildren());
    original.reset();

    EXPECT_EQ(copy.toString(), "000*0G0E");
    EXPECT_EQ(textSet(copy.getStringChildren()), children);
    // A copy of the copy is normalized and computes its own children; the final check shows that
    // none of this reaches back into the first copy.
    BaseGame user(copy);
    user.normalize();
    EXPECT_EQ(user.toString(), "000*0G0F");
    user.computeStringChildren();
    EXPECT_EQ(textSet(user.getStringChildren()), children);
    EXPECT_EQ(copy.toString(), "000*0G0E");
}

// A position is lost at once when every component that no equal one cancels is its own image
// under the half-turn, with no empty cell its own image or beside it.
TEST(Cram, TheHalfTurnDecidesLostPositionsAtOnce)
{
    // The player who is not to move answers each move with its image under the half-turn, and so
    // moves last. This fails if one move can cover a cell together with its image. In a table of n
    // cells, cell i goes to n - 1 - i: in "000*E" cell 1 stays where it is, and in "000*000E"
    // cells 1 and 4 change places and are neighbours. Equal components cancel in pairs, so of
    // three "00*F" one is left, and its two cells are neighbours too.
    const std::pair<const char*, signed char> cases[] = {
        {"00*00E", Outcome::Loss},
        {"0000*000000000000E", Outcome::Loss},
        {"000*0G0000E", Outcome::Loss},
        {"0G0*0G0E", Outcome::Loss},
        {"00G00*E", Outcome::Loss},
        {"0G00*00G0E", Outcome::Loss},
        {"00*F00*F", Outcome::Loss},
        {"00*F00*F00*00F", Outcome::Loss},
        {"G*E", Outcome::Loss},
        // The centre cell is empty, or two empty cells face each other across the centre.
        {"000*E", Outcome::Unknown},
        {"0000*E", Outcome::Unknown},
        {"000*000E", Outcome::Unknown},
        {"000*000000E", Outcome::Unknown},
        {"0G0*000E", Outcome::Unknown},
        {"00*0GE", Outcome::Unknown},
        {"00*F000*F", Outcome::Unknown},
        {"00*F00*F00*F", Outcome::Unknown},
        {"00*FG00*00GE", Outcome::Unknown},
    };
    for (const auto& [text, outcome] : cases)
        EXPECT_EQ(cram(text).immediateOutcome(), outcome) << text;
}
