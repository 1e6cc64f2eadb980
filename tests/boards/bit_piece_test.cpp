#include "games/boards/bit_piece.h"
#include "games/boards/cell_mask.h"
#include "child_sets.h"

#include "board_test_helpers.h"
#include "vocabulary/outcome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

namespace {

template <typename Frame>
constexpr int frameColumns()
{
    return static_cast<int>(64 - __builtin_clzll(Frame::rowMask));
}

// A random table that the frame holds in one orientation or the other, with each cell
// covered with a chance of its own, as its text.
template <typename Frame>
std::string randomBoardText(std::mt19937& random)
{
    int rows = std::uniform_int_distribution<int>(1, Frame::maxRows)(random);
    int columns = std::uniform_int_distribution<int>(1, frameColumns<Frame>())(random);
    if (random() % 2 == 0)
        std::swap(rows, columns);
    std::bernoulli_distribution covered(std::uniform_real_distribution<double>(0.0, 0.5)(random));
    std::string text;
    for (int cell = 0; cell < rows * columns; ++cell) {
        if (cell == columns)
            text += '*';
        text += covered(random) ? 'G' : '0';
    }
    if (rows == 1)
        text += '*';
    return text + 'E';
}

// A random table text made its own image under the half-turn, its centre cell or cells left
// empty or covered at random.
template <typename Frame>
std::string halfTurnedBoardText(std::mt19937& random)
{
    std::string text = randomBoardText<Frame>(random);
    const std::size_t columns = text.find('*');
    std::string cells = text.substr(0, text.size() - 1);
    cells.erase(columns, 1);
    const std::size_t count = cells.size();
    for (std::size_t cell = 0; cell < count / 2; ++cell)
        cells[count - 1 - cell] = cells[cell];
    if (random() % 2 == 0)
        cells[count / 2] = '0';
    cells.insert(columns, 1, '*');
    return cells + 'E';
}

// The normal components of a position, as the game writes them.
std::vector<std::string> componentsOf(const std::string& text)
{
    std::vector<std::string> components;
    std::string current;
    for (const char cell : text) {
        current += cell;
        if (cell == 'F' || cell == 'E') {
            components.push_back(current);
            current.clear();
        }
    }
    return components;
}

template <typename Frame>
std::uint64_t pieceOf(const std::string& componentText)
{
    CellMask mask;
    bool canonical = false;
    EXPECT_TRUE(CellMask::fromText(componentText, mask, canonical)) << componentText;
    std::uint64_t piece = 0;
    EXPECT_TRUE(Frame::fromMask(mask, piece)) << componentText;
    return Frame::canonical(piece);
}

template <typename Frame>
std::string textOf(std::uint64_t piece)
{
    std::string text;
    Frame::appendText(piece, text);
    return text;
}

// The normal form of what each move of the piece leaves, made on bits: the parts' texts in
// byte order, one after another.
template <typename Frame>
std::set<std::string> bitChildren(std::uint64_t piece)
{
    std::set<std::string> children;
    const auto play = [&](std::uint64_t domino) {
        std::vector<std::string> parts;
        Frame::forEachPartLeft(piece, domino, [&](std::uint64_t part) {
            parts.push_back(textOf<Frame>(Frame::canonical(Frame::cropped(part))));
        });
        std::sort(parts.begin(), parts.end());
        std::string child;
        for (const std::string& part : parts)
            child += part;
        children.insert(child);
    };
    for (std::uint64_t moves = Frame::verticalMoves(piece); moves != 0; moves &= moves - 1)
        play(Frame::verticalDomino(moves & (~moves + 1)));
    for (std::uint64_t moves = Frame::horizontalMoves(piece); moves != 0; moves &= moves - 1)
        play(Frame::horizontalDomino(moves & (~moves + 1)));
    return children;
}

// The dominoes that fit on a table, counted on its text.
int dominoesOn(const std::string& componentText)
{
    const BoardTable table(componentText);
    int count = 0;
    for (int row = 0; row < table.rows; ++row) {
        for (int column = 0; column < table.columns; ++column) {
            if (table.cell(row, column) != '0')
                continue;
            count += row + 1 < table.rows && table.cell(row + 1, column) == '0';
            count += column + 1 < table.columns && table.cell(row, column + 1) == '0';
        }
    }
    return count;
}

std::set<std::string> normalChildren(const std::string& componentText)
{
    Cram game = cram(componentText);
    game.computeStringChildren();
    std::set<std::string> children;
    for (const std::string_view child : game.getStringChildren())
        children.insert(normalForm(std::string(child)));
    return children;
}

}

template <typename Frame>
class BitFrameTest : public testing::Test {};

using Frames = testing::Types<BitPiece, SixRowBitPiece, FiveRowBitPiece, WideBitPiece>;
TYPED_TEST_SUITE(BitFrameTest, Frames);

TYPED_TEST(BitFrameTest, PiecesAndTheirChildrenAreWrittenAsTheNormalForm)
{
    using Frame = TypeParam;
    std::mt19937 random(11);
    int pieces = 0;
    for (int board = 0; board < 1500; ++board) {
        const std::string text = randomBoardText<Frame>(random);
        for (const std::string& component : componentsOf(normalForm(text))) {
            const std::uint64_t piece = pieceOf<Frame>(component);
            ASSERT_EQ(textOf<Frame>(piece), component) << text;
            EXPECT_EQ(Frame::moveCount(piece), dominoesOn(component)) << component;
            EXPECT_EQ(bitChildren<Frame>(piece), normalChildren(component)) << component;
            ++pieces;
        }
    }
    EXPECT_GT(pieces, 1500);
}

TYPED_TEST(BitFrameTest, EveryImageOfAPieceHasTheSameCanonicalImage)
{
    using Frame = TypeParam;
    std::mt19937 random(5);
    for (int round = 0; round < 2000; ++round) {
        const std::vector<std::string> components = componentsOf(normalForm(randomBoardText<Frame>(random)));
        if (components.empty())
            continue;
        const std::string& component = components.front();
        const std::uint64_t piece = pieceOf<Frame>(component);
        const CellMask mask = Frame::toMask(piece);
        CellMask turned = mask;
        turned.empty = mask.halfTurned(mask.empty);
        CellMask flipped = mask;
        flipped.empty = mask.flippedRows(mask.empty);
        for (const CellMask& image : {turned, flipped}) {
            std::uint64_t cells = 0;
            ASSERT_TRUE(Frame::fromMask(image, cells));
            EXPECT_EQ(Frame::canonical(cells), piece) << component;
        }
    }
}

TYPED_TEST(BitFrameTest, TheHalfTurnTestAgreesWithTheGameOnPiecesOfEveryShape)
{
    using Frame = TypeParam;
    std::mt19937 random(17);
    int zeros = 0;
    int others = 0;
    for (int board = 0; board < 3000; ++board) {
        const std::string text = board % 2 == 0 ? halfTurnedBoardText<Frame>(random) : randomBoardText<Frame>(random);
        for (const std::string& component : componentsOf(normalForm(text))) {
            const std::uint64_t piece = pieceOf<Frame>(component);
            const bool lost = cram(component).immediateOutcome() == Outcome::Loss;
            EXPECT_EQ(Frame::isHalfTurnZero(piece), lost) << component;
            // The search asks before it turns a part to its canonical image.
            const CellMask mask = Frame::toMask(piece);
            CellMask flipped = mask;
            flipped.empty = mask.flippedRows(mask.empty);
            std::uint64_t cells = 0;
            ASSERT_TRUE(Frame::fromMask(flipped, cells));
            EXPECT_EQ(Frame::isHalfTurnZero(cells), lost) << component << " upside down";
            EXPECT_EQ(Frame::canonicalUnlessHalfTurnZero(cells), lost ? 0 : piece) << component << " upside down";
            ++(lost ? zeros : others);
        }
    }
    EXPECT_GT(zeros, 300);
    EXPECT_GT(others, 300);
}
