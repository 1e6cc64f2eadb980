#include "games/boards/packed_dots.h"

#include "games/boards/dots_and_boxes.h"
#include "vocabulary/move_ordering.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The packed form against the text form of DotsAndBoxes: the same normal forms, the same
// children with the same coins handed over, the same score ranges and ordering values.

namespace {

// A normalised child text and the coins that reach the opponent with it.
using Child = std::pair<std::string, int>;

int takePrefix(std::string& text)
{
    if (text.empty() || text[0] != 'J')
        return 0;
    const std::size_t end = text.find('K');
    const int coins = std::stoi(text.substr(1, end - 1));
    text.erase(0, end + 1);
    return coins;
}

// The normal form of a board text by the text path, with the coins it credits.
Child textNormal(const std::string& board)
{
    DotsAndBoxes game;
    game.setFromString(board);
    game.normalize();
    std::string text = game.toString();
    const int coins = takePrefix(text);
    return {text, coins};
}

std::set<Child> textChildren(const std::string& board)
{
    DotsAndBoxes game;
    game.setFromString(board);
    game.computeStringChildren();
    std::set<Child> children;
    for (const std::string_view raw : game.getStringChildren()) {
        std::string text(raw);
        const int handed = takePrefix(text);
        Child normal = textNormal(text);
        normal.second += handed;
        children.insert(normal);
    }
    return children;
}

class Collect : public PackedChildVisitor {
public:
    std::set<Child> children;
    bool fits = true;

    bool visit(const PackedDots& child) override
    {
        PackedDots normal;
        std::string text;
        if (!child.normalizeInto(normal)) {
            fits = false;
            return true;
        }
        normal.write(text);
        children.insert({text, child.freeCoins + normal.freeCoins});
        return false;
    }
};

std::vector<int> textOrdering(const std::string& board)
{
    DotsAndBoxes game;
    game.setFromString(board);
    MoveOrdering ordering;
    game.fillMoveOrdering(ordering);
    return ordering.param;
}

// Compares both forms on one board text; returns the normalised children for the walk.
std::vector<std::string> expectSameOnBoth(const std::string& board)
{
    SCOPED_TRACE(board);
    PackedDots packed;
    EXPECT_TRUE(packed.read(board));
    std::string written;
    packed.write(written);
    EXPECT_EQ(written, board);

    DotsAndBoxes game;
    game.setFromString(board);
    EXPECT_EQ(packed.coinCount(), game.coinCount());

    PackedDots normal;
    EXPECT_TRUE(packed.normalizeInto(normal));
    std::string normalText;
    normal.write(normalText);
    EXPECT_EQ(Child(normalText, normal.freeCoins), textNormal(board));
    DotsAndBoxes normalGame;
    normalGame.setFromString(normalText);
    EXPECT_EQ(normal.scoreRange(), normalGame.scoreRange(false));
    MoveOrdering ordering;
    normal.fillMoveOrdering(ordering);
    EXPECT_EQ(ordering.param, textOrdering(normalText));

    Collect collect;
    EXPECT_TRUE(packed.visitChildren(collect));
    EXPECT_TRUE(collect.fits);
    const std::set<Child> expected = textChildren(board);
    EXPECT_EQ(collect.children, expected);
    std::vector<std::string> children;
    for (const Child& child : expected)
        children.push_back(child.first);
    return children;
}

struct Start {
    const char* kind;
    std::string (*text)(int, int);
};

const Start starts[] = {
    {"American", DotsAndBoxes::americanString},
    {"Swedish", DotsAndBoxes::swedishString},
    {"Icelandic", DotsAndBoxes::icelandicString},
};

// 5x5 has more cells than a bit set holds: the parts take the general way.
const std::pair<int, int> sizes[] = {{2, 2}, {2, 3}, {3, 3}, {3, 4}, {4, 4}, {3, 5}, {4, 5}, {5, 5}};

}

// Random games from each start: every position met, its normal form and children agree.
TEST(PackedDotsTest, AgreesWithTheTextFormAlongRandomGames)
{
    std::mt19937 random(24);
    for (const Start& start : starts) {
        for (const auto& [rows, columns] : sizes) {
            SCOPED_TRACE(std::string(start.kind) + " " + std::to_string(rows) + "x" + std::to_string(columns));
            for (int game = 0; game < 20; ++game) {
                std::string board = start.text(rows, columns);
                for (;;) {
                    const std::vector<std::string> children = expectSameOnBoth(board);
                    if (children.empty() || HasFailure())
                        break;
                    board = children[random() % children.size()];
                }
            }
        }
    }
}

// Boards with lines drawn at random, coins open to capture included: raw tables that no
// normal form has touched, as a typed position may be.
TEST(PackedDotsTest, AgreesWithTheTextFormOnRandomlyDrawnBoards)
{
    std::mt19937 random(5);
    for (const Start& start : starts) {
        for (const auto& [rows, columns] : sizes) {
            for (int draw = 0; draw < 100 && !HasFailure(); ++draw) {
                std::string board = start.text(rows, columns);
                const int percent = static_cast<int>(random() % 70);
                for (char& cell : board) {
                    if ((cell == 'A' || cell == 'B' || cell == 'L') && static_cast<int>(random() % 100) < percent)
                        cell = cell == 'A' ? 'B' : cell == 'B' ? 'C' : 'G';
                }
                expectSameOnBoth(board);
            }
        }
    }
}

// The pending pairs and the simplifications, where the two forms could part: a declined
// pair, a double pair of a loop, caterpillars, right angles, lone coins with two arrows.
TEST(PackedDotsTest, AgreesOnPendingPairsAndSimplifications)
{
    const char* const boards[] = {
        "BLC*F",
        "CLCLCLC*F",
        "BLC*FBLC*FALA*LGLALAE",
        "ALBLA*GGGGLGGGGBGGGGLALBLAE",
        "ALBGG*GGLGGGGCLBGGGGLCLBLBE",
        "ALBGBGA*GGLGLGLGGCLCLBGGLGLGLALBLBLAE",
        "ALBGCLC*GGLGLGGGGCLCGBGGLGLGLALBLBLAE",
        "ALBLCLC*GGLGLGGGGCLCGGGGLGLGGALBGBLAE",
        "AGA*GGGAGAE",
        "A*FA*FA*FBLB*F",
        "AGCGA*LGLGGBGCGBLGLGLAGCLCE",
        "CLCGA*GGLGGCLCLCGGLGGAGCGAE",
    };
    for (const char* const board : boards)
        expectSameOnBoth(board);
}

TEST(PackedDotsTest, RefusesWhatIsNoPlainTableList)
{
    PackedDots packed;
    for (const char* const text : {"ALA*LGLALA", "ALAL*GLALAE", "A*L*GE", "AXA*LGLALAE", "*ALAE"})
        EXPECT_FALSE(packed.read(text)) << text;
    EXPECT_FALSE(packed.read(DotsAndBoxes::americanString(12, 12)));
    EXPECT_TRUE(packed.read(""));
    EXPECT_EQ(packed.tableCount(), 0);
}
