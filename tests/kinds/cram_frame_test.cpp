#include "bases/base_registry.h"
#include "computation_harness.h"
#include "games/base_game.h"
#include "games/start_position.h"
#include "kinds/cram_grundy_search.h"
#include "kinds/grundy_node.h"
#include "kinds/nimber_node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <unordered_map>
#include <string>
#include <vector>

namespace {

std::string nimberText(int nimber) { return "nimber=" + std::to_string(nimber); }

std::string grundy(const CramBoard& board, bool bitBoards)
{
    GrundyNode::useBitBoards = bitBoards;
    return compute("Cram", "Grundy", "Alpha-beta", cramSettings(board)).result;
}

// A board of any size as its empty cells, row-major.
struct BoardCells {
    int rows;
    int columns;
    std::vector<bool> empty;
};

std::string textOf(const BoardCells& board)
{
    std::string text;
    for (int cell = 0; cell < board.rows * board.columns; ++cell) {
        if (cell == board.columns)
            text += '*';
        text += board.empty[cell] ? '0' : 'G';
    }
    if (board.rows == 1)
        text += '*';
    return text + 'E';
}

// A board whose empty cells hold a piece spanning all its rows and columns, so that only
// a frame of its size holds it: a path along the first row that climbs twice on its way to
// the last row and the last column, with a few more empty cells strewn around. At most
// maxEmpty empty cells, so that brute force answers at once.
BoardCells spanningCells(int rows, int columns, std::mt19937& random)
{
    constexpr int maxEmpty = 22;
    for (;;) {
        int firstClimb = static_cast<int>(random() % columns);
        int secondClimb = static_cast<int>(random() % columns);
        if (firstClimb > secondClimb)
            std::swap(firstClimb, secondClimb);
        const int middleRow = static_cast<int>(random() % rows);
        const bool upsideDown = random() % 2 == 0;
        BoardCells board {rows, columns, std::vector<bool>(rows * columns, false)};
        const auto clear = [&](int row, int column) {
            board.empty[(upsideDown ? rows - 1 - row : row) * columns + column] = true;
        };
        for (int column = 0, row = 0; column < columns; ++column) {
            const int height = column < firstClimb ? 0 : column < secondClimb ? middleRow : rows - 1;
            for (; row < height; ++row)
                clear(row, column);
            clear(row, column);
        }
        for (int cell = 0; cell < rows * columns; ++cell)
            if (random() % 100 < 10)
                board.empty[cell] = true;
        if (std::count(board.empty.begin(), board.empty.end(), true) <= maxEmpty)
            return board;
    }
}

CramBoard spanningBoard(int rows, int columns, std::mt19937& random)
{
    const BoardCells cells = spanningCells(rows, columns, random);
    std::uint64_t blocked = 0;
    for (int cell = 0; cell < rows * columns; ++cell)
        blocked |= static_cast<std::uint64_t>(!cells.empty[cell]) << cell;
    return {rows, columns, blocked};
}

// The nimber of a board of at most 32 empty cells, of any size, by a memoised search over
// the empty cells left.
int bruteNimber(const BoardCells& board)
{
    std::vector<int> bit(board.empty.size(), -1);
    int count = 0;
    for (std::size_t cell = 0; cell < board.empty.size(); ++cell)
        if (board.empty[cell])
            bit[cell] = count++;
    EXPECT_LE(count, 32);
    std::vector<std::uint32_t> dominoes;
    for (int row = 0; row < board.rows; ++row) {
        for (int column = 0; column < board.columns; ++column) {
            const int cell = row * board.columns + column;
            if (bit[cell] < 0)
                continue;
            if (column + 1 < board.columns && bit[cell + 1] >= 0)
                dominoes.push_back(1u << bit[cell] | 1u << bit[cell + 1]);
            if (row + 1 < board.rows && bit[cell + board.columns] >= 0)
                dominoes.push_back(1u << bit[cell] | 1u << bit[cell + board.columns]);
        }
    }
    std::unordered_map<std::uint32_t, int> known;
    const auto nimber = [&](const auto& self, std::uint32_t left) -> int {
        if (const auto it = known.find(left); it != known.end())
            return it->second;
        std::uint64_t seen = 0;
        for (const std::uint32_t domino : dominoes)
            if ((left & domino) == domino)
                seen |= std::uint64_t {1} << self(self, left & ~domino);
        int value = 0;
        while (seen >> value & 1)
            ++value;
        known[left] = value;
        return value;
    };
    return nimber(nimber, count == 32 ? ~0u : (1u << count) - 1);
}

class CramFrames : public testing::Test {
protected:
    void SetUp() override { purgeAllBases(); }
    void TearDown() override
    {
        GrundyNode::useBitBoards = true;
        GrundyNode::storedCells = storedCells;
        purgeAllBases();
    }

    const int storedCells = GrundyNode::storedCells;
};

}

// Each shape needs one of the frames of 9 and 11 columns: today's frames refuse the
// position, the first frame that holds it solves it, and both paths, the Nimber kind and
// brute force give the same nimber.
TEST_F(CramFrames, PiecesBeyondTheFramesOf8And14ColumnsAgreeWithBruteForceOnBothPaths)
{
    struct Shape {
        int rows;
        int columns;
    };
    std::mt19937 random(41);
    for (const Shape shape : {Shape {5, 9}, Shape {6, 9}, Shape {5, 10}, Shape {5, 11}}) {
        for (int round = 0; round < 40; ++round) {
            const CramBoard board = spanningBoard(shape.rows, shape.columns, random);
            const std::string text = boardText(board);
            const int nimber = bruteCramNimber(board.rows, board.columns, board.blocked);
            const std::string expected = nimberText(nimber);
            purgeAllBases();
            EXPECT_EQ(grundy(board, true), expected) << text;
            std::vector<std::string> components;
            cramComponentsOf(text, components);
            unsigned char value = 0;
            const unsigned run = GrundyNode::computation;
            EXPECT_EQ(CramGrundySearch<BitPiece>::solve(run, components, value), BitBoardStatus::NotApplicable) << text;
            EXPECT_EQ(CramGrundySearch<WideBitPiece>::solve(run, components, value), BitBoardStatus::NotApplicable) << text;
            ASSERT_EQ(solveOnBitBoards(run, text, value), BitBoardStatus::Solved) << text;
            EXPECT_EQ(value, nimber) << text;
            purgeAllBases();
            EXPECT_EQ(grundy(board, false), expected) << text << " generic";
            if (round % 8 != 0)
                continue;
            purgeAllBases();
            EXPECT_EQ(compute("Cram", "Nimber", "Alpha-beta", cramSettings(board, {{"computeOutcome", "false"}})).result,
                      expected)
                << text << " Nimber kind";
        }
    }
}

// Every component the frames beyond 8 and 14 columns store is kept under its normal form,
// with the nimber the game's path finds for it.
TEST_F(CramFrames, StoredKeysOfTheNewFramesAreNormalFormsHoldingTheirNimbers)
{
    std::mt19937 random(43);
    chosenGame = CramGame;
    GrundyNode::storedCells = 0;
    for (const BoardCells& board : {spanningCells(6, 9, random), spanningCells(5, 11, random),
                                    spanningCells(5, 13, random), spanningCells(8, 8, random)}) {
        const std::string text = textOf(board);
        purgeAllBases();
        GrundyNode::useBitBoards = true;
        compute("Cram", "Grundy", "Alpha-beta", {{"isClassicPosition", "false"}, {"GivenPosition", text}});
        BaseRegistry& registry = BaseRegistry::instance();
        std::vector<std::pair<std::string, int>> entries;
        registry.forEachKey(NimberNode::nimberBase, [&](std::string_view key) { entries.emplace_back(key, 0); });
        for (auto& [key, value] : entries) {
            ASSERT_TRUE(registry.findPosition(key, NimberNode::nimberBase, false));
            value = registry.currentByteValue();
        }
        EXPECT_GT(entries.size(), 10u) << text;
        for (const auto& [key, value] : entries) {
            if (key == text)
                continue;
            BaseGame game(key);
            game.normalize();
            EXPECT_EQ(game.toString(), key) << text;
            purgeAllBases();
            GrundyNode::useBitBoards = false;
            const Settings settings {{"isClassicPosition", "false"}, {"GivenPosition", key}};
            EXPECT_EQ(compute("Cram", "Grundy", "Alpha-beta", settings).result, nimberText(value)) << key;
        }
    }
}

// A piece of 7 rows whose canonical image ends within the first two columns has a key under
// 56 bits in the frame of 9 columns, but a part or image of it need not: the frames on one
// word leave it, and the frame on two words finds the nimber brute force finds.
TEST_F(CramFrames, APieceTallerThanItsFrameAllowsIsLeftToTheFrameOnTwoWords)
{
    constexpr int rows = 7;
    constexpr int columns = 9;
    std::uint64_t empty = 0;
    const auto clear = [&](int row, int column) { empty |= std::uint64_t {1} << (row * columns + column); };
    for (int column = 0; column < columns; ++column) {
        clear(0, column);
        clear(3, column);
    }
    for (int row = 0; row < rows; ++row)
        clear(row, 0);
    for (int row = 0; row < 3; ++row)
        clear(row, columns - 1);
    clear(rows - 1, 1);
    const CramBoard board {rows, columns, ((std::uint64_t {1} << (rows * columns)) - 1) & ~empty};
    const std::string text = boardText(board);
    purgeAllBases();
    const std::string expected = nimberText(bruteCramNimber(rows, columns, board.blocked));
    EXPECT_EQ(grundy(board, true), expected) << text;
    std::vector<std::string> components;
    cramComponentsOf(text, components);
    unsigned char value = 0;
    const unsigned run = GrundyNode::computation;
    EXPECT_EQ(CramGrundySearch<SixRowBitPiece>::solve(run, components, value), BitBoardStatus::NotApplicable) << text;
    ASSERT_EQ(CramGrundySearch<EightRowBitPiece>::solve(run, components, value), BitBoardStatus::Solved) << text;
    EXPECT_EQ(nimberText(value), expected) << text;
}

// The shapes beyond every frame of one word, up to the largest that the frame on two words
// holds: those frames refuse the position, and the frame on two words, the game's path, brute
// force and, on some, the Nimber kind give the same nimber.
TEST_F(CramFrames, PiecesBeyondOneWordAgreeWithBruteForceOnBothPaths)
{
    struct Shape {
        int rows;
        int columns;
    };
    std::mt19937 random(47);
    for (const Shape shape : {Shape {5, 12}, Shape {5, 15}, Shape {7, 9}, Shape {8, 8}, Shape {7, 10}, Shape {4, 15}}) {
        for (int round = 0; round < 30; ++round) {
            const BoardCells board = spanningCells(shape.rows, shape.columns, random);
            const std::string text = textOf(board);
            const std::string expected = nimberText(bruteNimber(board));
            const Settings settings {{"isClassicPosition", "false"}, {"GivenPosition", text}};
            purgeAllBases();
            GrundyNode::useBitBoards = true;
            EXPECT_EQ(compute("Cram", "Grundy", "Alpha-beta", settings).result, expected) << text;
            std::vector<std::string> components;
            cramComponentsOf(text, components);
            const unsigned run = GrundyNode::computation;
            unsigned char value = 0;
            BitBoardFrames::forEachUntil([&](auto frame) {
                using Frame = decltype(frame);
                if constexpr (Frame::wordBits == 64) {
                    EXPECT_EQ(CramGrundySearch<Frame>::solve(run, components, value), BitBoardStatus::NotApplicable)
                        << text << " on " << Frame::columnCount << " columns";
                }
                return false;
            });
            ASSERT_EQ(solveOnBitBoards(run, text, value), BitBoardStatus::Solved) << text;
            EXPECT_EQ(nimberText(value), expected) << text;
            purgeAllBases();
            GrundyNode::useBitBoards = false;
            EXPECT_EQ(compute("Cram", "Grundy", "Alpha-beta", settings).result, expected) << text << " generic";
            if (round % 8 != 0)
                continue;
            purgeAllBases();
            Settings nimberSettings = settings;
            nimberSettings.emplace_back("computeOutcome", "false");
            EXPECT_EQ(compute("Cram", "Nimber", "Alpha-beta", nimberSettings).result, expected) << text << " Nimber kind";
        }
    }
}
