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

// A random table that the frame holds in one orientation or the other, with each cell
// covered with a chance of its own, as its text.
template <typename Frame>
std::string randomBoardText(std::mt19937& random)
{
    // Beyond maxRows, the frame's full rows hold a square piece when its last row holds as many cells.
    constexpr bool fullRows = Frame::maxRows < Frame::rowCount && Frame::lastRowColumns >= Frame::rowCount;
    int rows = std::uniform_int_distribution<int>(1, Frame::maxRows + fullRows)(random);
    int columns = std::uniform_int_distribution<int>(1, rows > Frame::maxRows ? Frame::lastRowColumns : Frame::columnCount)(random);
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
    // The index of the star is also the length of the first row. Star and final letter are taken
    // out so that cells can be indexed row by row, and the star returns to the same index at the
    // end.
    const std::size_t columns = text.find('*');
    std::string cells = text.substr(0, text.size() - 1);
    cells.erase(columns, 1);
    const std::size_t count = cells.size();
    // Read row by row, a half-turn sends cell i to count - 1 - i. With 9 cells, 0 to 3 are copied
    // onto 8 to 5, and cell 4 is its own image.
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
        // Either letter closes a component. Characters after the last one are dropped, and an
        // empty text gives an empty list.
        if (cell == 'F' || cell == 'E') {
            components.push_back(current);
            current.clear();
        }
    }
    return components;
}

// The cells of a table text, row after row, and its number of columns.
std::string cellsOf(const std::string& text, std::size_t& columns)
{
    columns = text.find('*');
    std::string cells = text.substr(0, text.size() - 1);
    cells.erase(columns, 1);
    return cells;
}

std::string tableText(std::string cells, std::size_t columns)
{
    cells.insert(columns, 1, '*');
    return cells + 'E';
}

// A table text turned by half a turn, or turned upside down.
std::string halfTurnedText(const std::string& text)
{
    std::size_t columns = 0;
    std::string cells = cellsOf(text, columns);
    std::reverse(cells.begin(), cells.end());
    return tableText(cells, columns);
}

std::string upsideDownText(const std::string& text)
{
    std::size_t columns = 0;
    const std::string cells = cellsOf(text, columns);
    std::string flipped;
    for (std::size_t row = cells.size() / columns; row-- > 0;)
        flipped += cells.substr(row * columns, columns);
    return tableText(flipped, columns);
}

template <typename Frame>
typename Frame::Cells cellsOfText(const std::string& text)
{
    typename Frame::Cells cells = 0;
    EXPECT_TRUE(Frame::fromText(text, cells)) << text;
    return cells;
}

template <typename Frame>
typename Frame::Cells pieceOf(const std::string& componentText)
{
    return Frame::canonical(cellsOfText<Frame>(componentText));
}

template <typename Frame>
std::string textOf(typename Frame::Cells piece)
{
    std::string text;
    Frame::appendText(piece, text);
    return text;
}

// The normal form of what each move of the piece leaves, made on bits: the parts' texts in
// byte order, one after another.
template <typename Frame>
std::set<std::string> bitChildren(typename Frame::Cells piece)
{
    using Cells = typename Frame::Cells;
    std::set<std::string> children;
    const auto play = [&](Cells domino) {
        std::vector<std::string> parts;
        Frame::forEachPartLeft(piece, domino, [&](Cells part) {
            parts.push_back(textOf<Frame>(Frame::canonical(Frame::cropped(part))));
        });
        std::sort(parts.begin(), parts.end());
        std::string child;
        for (const std::string& part : parts)
            child += part;
        children.insert(child);
    };
    for (Cells moves = Frame::verticalMoves(piece); moves != 0; moves &= moves - 1)
        play(Frame::verticalDomino(moves & (~moves + 1)));
    for (Cells moves = Frame::horizontalMoves(piece); moves != 0; moves &= moves - 1)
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
            // Only the neighbours below and to the right are looked at, so a domino is counted
            // once, from its upper or left cell: an empty 2 by 2 table gives 4. The bound is
            // tested first to keep cell() inside the table.
            count += row + 1 < table.rows && table.cell(row + 1, column) == '0';
            count += column + 1 < table.columns && table.cell(row, column + 1) == '0';
        }
    }
    return count;
}

// The reference for bitChildren, played on text by the game. The children are string views, so
// each is copied into a string for normalForm while game still exists.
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

using Frames = testing::Types<BitPiece, SixRowBitPiece, FiveRowBitPiece, WideBitPiece, EightRowBitPiece>;
// The tests below are instantiated for each type in Frames, so a layout added to that list is held
// to all of them.
TYPED_TEST_SUITE(BitFrameTest, Frames);

TYPED_TEST(BitFrameTest, PiecesAndTheirChildrenAreWrittenAsTheNormalForm)
{
    using Frame = TypeParam;
    std::mt19937 random(11);
    int pieces = 0;
    // Pieces whose texts hold more cells than one word.
    int beyondOneWord = 0;
    for (int board = 0; board < 1500; ++board) {
        const std::string text = randomBoardText<Frame>(random);
        for (const std::string& component : componentsOf(normalForm(text))) {
            const typename Frame::Cells piece = pieceOf<Frame>(component);
            ASSERT_EQ(textOf<Frame>(piece), component) << text;
            EXPECT_EQ(Frame::moveCount(piece), dominoesOn(component)) << component;
            EXPECT_EQ(bitChildren<Frame>(piece), normalChildren(component)) << component;
            ++pieces;
            beyondOneWord += component.size() - 2 > 64;
        }
    }
    if constexpr (Frame::wordBits > 64) {
        EXPECT_GT(beyondOneWord, 100);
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
        const typename Frame::Cells piece = pieceOf<Frame>(component);
        for (const std::string& image : {halfTurnedText(component), upsideDownText(component)})
            EXPECT_TRUE(Frame::canonical(cellsOfText<Frame>(image)) == piece) << image;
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
            const typename Frame::Cells piece = pieceOf<Frame>(component);
            const bool lost = cram(component).immediateOutcome() == Outcome::Loss;
            EXPECT_EQ(Frame::isHalfTurnZero(piece), lost) << component;
            // The search asks before it turns a part to its canonical image.
            const typename Frame::Cells cells = cellsOfText<Frame>(upsideDownText(component));
            EXPECT_EQ(Frame::isHalfTurnZero(cells), lost) << component << " upside down";
            EXPECT_TRUE(Frame::canonicalUnlessHalfTurnZero(cells) == (lost ? 0 : piece)) << component << " upside down";
            ++(lost ? zeros : others);
        }
    }
    EXPECT_GT(zeros, 300);
    EXPECT_GT(others, 300);
}
