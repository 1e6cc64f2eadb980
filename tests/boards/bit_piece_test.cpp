#include "games/boards/bit_piece.h"
#include "games/boards/cell_mask.h"
#include "child_sets.h"

#include "board_test_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

namespace {

// A random table of at most 7 rows and 8 columns, with each cell covered with a chance of
// its own, as its text.
std::string randomBoardText(std::mt19937& random)
{
    const int rows = std::uniform_int_distribution<int>(1, 7)(random);
    const int columns = std::uniform_int_distribution<int>(1, 8)(random);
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

std::uint64_t pieceOf(const std::string& componentText)
{
    CellMask mask;
    bool canonical = false;
    EXPECT_TRUE(CellMask::fromText(componentText, mask, canonical)) << componentText;
    std::uint64_t piece = 0;
    EXPECT_TRUE(BitPiece::fromMask(mask, piece)) << componentText;
    return BitPiece::canonical(piece);
}

std::string textOf(std::uint64_t piece)
{
    std::string text;
    BitPiece::appendText(piece, text);
    return text;
}

// The normal form of what each move of the piece leaves, made on bits: the parts' texts in
// byte order, one after another.
std::set<std::string> bitChildren(std::uint64_t piece)
{
    std::set<std::string> children;
    const auto play = [&](std::uint64_t domino) {
        std::vector<std::string> parts;
        BitPiece::forEachPartLeft(piece, domino, [&](std::uint64_t part) {
            parts.push_back(textOf(BitPiece::canonical(BitPiece::cropped(part))));
        });
        std::sort(parts.begin(), parts.end());
        std::string child;
        for (const std::string& part : parts)
            child += part;
        children.insert(child);
    };
    for (std::uint64_t moves = BitPiece::verticalMoves(piece); moves != 0; moves &= moves - 1)
        play((moves & (~moves + 1)) * ((1ULL << 8) + 1));
    for (std::uint64_t moves = BitPiece::horizontalMoves(piece); moves != 0; moves &= moves - 1)
        play((moves & (~moves + 1)) * 3);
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

TEST(BitPiece, PiecesAndTheirChildrenAreWrittenAsTheNormalForm)
{
    std::mt19937 random(11);
    int pieces = 0;
    for (int board = 0; board < 1500; ++board) {
        const std::string text = randomBoardText(random);
        for (const std::string& component : componentsOf(normalForm(text))) {
            const std::uint64_t piece = pieceOf(component);
            ASSERT_EQ(textOf(piece), component) << text;
            EXPECT_EQ(BitPiece::moveCount(piece), dominoesOn(component)) << component;
            EXPECT_EQ(bitChildren(piece), normalChildren(component)) << component;
            ++pieces;
        }
    }
    EXPECT_GT(pieces, 1500);
}

TEST(BitPiece, EveryImageOfAPieceHasTheSameCanonicalImage)
{
    std::mt19937 random(5);
    for (int round = 0; round < 2000; ++round) {
        const std::vector<std::string> components = componentsOf(normalForm(randomBoardText(random)));
        if (components.empty())
            continue;
        const std::string& component = components.front();
        const std::uint64_t piece = pieceOf(component);
        const CellMask mask = BitPiece::toMask(piece);
        CellMask turned = mask;
        turned.empty = mask.halfTurned(mask.empty);
        CellMask flipped = mask;
        flipped.empty = mask.flippedRows(mask.empty);
        for (const CellMask& image : {turned, flipped}) {
            std::uint64_t cells = 0;
            ASSERT_TRUE(BitPiece::fromMask(image, cells));
            EXPECT_EQ(BitPiece::canonical(cells), piece) << component;
        }
    }
}
