/*
 * Checks Cram's moves and normal form by computing nimbers from them and comparing these with
 * tables. nimberOf searches the children recursively and stores each result under the normalised
 * string. Both tables share one map, so positions solved for the empty boards are not searched
 * again.
 */
#include "app/self_test_output.h"
#include "app/self_tests.h"
#include "games/boards/board.h"
#include "games/boards/cram.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The nimber of a position by a plain memoised search over the game's own moves and normal
// form: the smallest value that no child has.
int nimberOf(const std::string& position, std::map<std::string, int>& known)
{
    Cram game;
    game.setFromString(position);
    game.normalize();
    // Taken after normalize, so symmetric copies of a position share one entry.
    const std::string key = game.toString();
    if (const auto found = known.find(key); found != known.end())
        return found->second;
    game.computeStringChildren();
    const std::vector<std::string> children(game.getStringChildren().begin(), game.getStringChildren().end());
    std::set<int> values;
    for (const std::string& child : children)
        values.insert(nimberOf(child, known));
    int value = 0;
    // Values 0, 1 and 3 give 2; a position without moves has no values and gets 0.
    while (values.count(value) > 0)
        ++value;
    known.emplace(key, value);
    return value;
}

void checkEmptyBoards(std::map<std::string, int>& known)
{
    testSection("Nimbers of the empty boards up to 3x5");
    // A row is the octal game 0.07; the boards with two even sides are 0 by symmetry.
    const int nimbers[3][5] = {{0, 1, 1, 2, 0}, {1, 0, 1, 0, 1}, {1, 1, 0, 1, 1}};
    for (int rows = 1; rows <= 3; ++rows) {
        // Columns start at rows because 3x2 is 2x3 turned, so table entries left of the diagonal
        // are not read.
        for (int columns = rows; columns <= 5; ++columns) {
            testComment(std::to_string(rows) + "x" + std::to_string(columns) + " board");
            testCompare(std::to_string(nimberOf(Board::emptyBoardString(rows, columns), known)),
                        std::to_string(nimbers[rows - 1][columns - 1]));
        }
    }
}

void checkPartialBoards(std::map<std::string, int>& known)
{
    testSection("Nimbers of partly covered boards");
    // 0G0*000E is a bent path of five cells, so it has the nimber 0 of the 1x5 row. The last case
    // is a sum, searched whole: 2x2 gives 0, 1x3 gives 1, and 0 xor 1 is 1.
    const struct {
        const char* board;
        int nimber;
    } cases[] = {
        {"000*0G0000E", 0},
        {"0G0*000E", 0},
        {"000*0G0G00E", 1},
        {"00G*000000E", 2},
        {"000G*00000000E", 1},
        {"000*000G00E", 2},
        {"0G000*00000G0000E", 2},
        {"00*00E000*F", 1},
    };
    for (const auto& example : cases) {
        testComment(std::string("Position ") + example.board);
        testCompare(std::to_string(nimberOf(example.board, known)), std::to_string(example.nimber));
    }
}

}

void testCram()
{
    testTitle("Cram");
    std::map<std::string, int> known;
    checkEmptyBoards(known);
    checkPartialBoards(known);
}
