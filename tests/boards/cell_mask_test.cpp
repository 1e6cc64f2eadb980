/*
 * Checks the bit form of a board, one bit per cell in a 64-bit word, against the general table
 * code of Cram. Random tables and positions go through both, and the texts they end in must be
 * equal. The reference results come from running the general steps by hand on the working table of
 * an OpenCram, which those steps change in place, so the table has to be put back between steps.
 * The seeds are fixed, so a failing trial comes again on the next run.
 */
#include "games/boards/cell_mask.h"
#include "child_sets.h"

#include "board_test_helpers.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace {

// A Cram whose working table the test can play on, to run the general steps by hand.
class OpenCram : public Cram {
public:
    // Returns a reference, so that assigning to it replaces the very table that crop, canonicalize
    // and currentString work on.
    BoardTable& table() { return current; }
};

// Random tables of "0" and "G" up to the 64 cells of the fast form, long thin ones included.
BoardTable randomTable(std::mt19937& random)
{
    BoardTable table;
    table.rows = std::uniform_int_distribution<int>(1, 9)(random);
    // The division keeps the table within 64 cells: nine rows allow at most seven columns, which
    // makes 63.
    table.columns = std::uniform_int_distribution<int>(1, 64 / table.rows)(random);
    // About one table in eight becomes a single column of up to 64 rows, a height the first draw,
    // with its limit of nine rows, cannot give.
    if (random() % 8 == 0) {
        table.rows = std::uniform_int_distribution<int>(1, 64)(random);
        table.columns = 1;
    }
    // The share of empty cells is drawn once per table, between 30 and 95 percent, so some tables
    // fall into many small parts and others are nearly open.
    std::bernoulli_distribution empty(std::uniform_real_distribution<double>(0.3, 0.95)(random));
    for (int cell = 0; cell < table.rows * table.columns; ++cell)
        table.cells += empty(random) ? '0' : 'G';
    return table;
}

CellMask maskOf(const BoardTable& table)
{
    // EXPECT_TRUE is used because the ASSERT macros return without a value and so cannot stand in
    // a function that returns a mask.
    CellMask mask;
    EXPECT_TRUE(CellMask::fromTable(table, mask));
    return mask;
}

std::string textOf(const CellMask& mask, bool canonical)
{
    std::string text;
    mask.writeText(text, canonical);
    return text;
}

// The normal form by the general steps: label, keep each part, crop, canonicalize. Also
// gives the working table that the general normalize leaves behind.
std::pair<std::string, BoardTable> generalNormalForm(const std::string& position)
{
    OpenCram game;
    game.setFromString(position);
    std::vector<std::string> components;
    for (int index = 0; index < static_cast<int>(game.getComponents().size()); ++index) {
        game.loadComponent(index);
        // A component marked canonical is taken as it stands, without being split, cropped or
        // turned.
        if (game.isCanonical()) {
            components.push_back(game.currentString());
            continue;
        }
        const BoardTable parsed = game.table();
        // The labels are made once for the parsed table and serve all its parts. A table without
        // parts adds nothing to the text.
        const int parts = game.labelParts();
        for (int part = 1; part <= parts; ++part) {
            game.keepPart(part);
            game.crop();
            game.canonicalize(4);
            game.setCanonical(true);
            components.push_back(game.currentString());
            // The next keepPart needs the parsed table that the labels belong to. With a single
            // part nothing is restored, so the table returned at the end is the canonical one.
            if (parts > 1)
                game.table() = parsed;
        }
    }
    // Sorting makes the text independent of the order in which the components stood.
    std::sort(components.begin(), components.end());
    std::string text;
    for (const std::string& component : components)
        text += component;
    return {text, game.table()};
}

// The children by the general steps, one move at a time on a fresh game.
std::set<std::string> generalChildren(const std::string& position)
{
    std::set<std::string> children;
    OpenCram game;
    game.setFromString(position);
    const std::vector<std::string> components = game.getComponents();
    for (int index = 0; index < static_cast<int>(components.size()); ++index) {
        game.loadComponent(index);
        const BoardTable parsed = game.table();
        const int rows = parsed.rows;
        const int columns = parsed.columns;
        const auto play = [&](int first, int second) {
            // The play before this one has covered cells and cropped the table, so each move
            // starts again from the parsed one.
            game.table() = parsed;
            game.table().cells[first] = 'G';
            game.table().cells[second] = 'G';
            game.removeDeadCells();
            game.crop();
            game.setCanonical(false);
            std::string child;
            // Only the played component gets its new text; the others keep their text and their
            // place.
            for (int other = 0; other < static_cast<int>(components.size()); ++other)
                child += other == index ? game.currentString() : components[other];
            children.insert(child);
        };
        // Looking only down and to the right finds each pair of neighbours once, from its upper or
        // left cell.
        for (int cell = 0; cell < rows * columns; ++cell) {
            if (parsed.cells[cell] != '0')
                continue;
            if (cell + columns < rows * columns && parsed.cells[cell + columns] == '0')
                play(cell, cell + columns);
            // Without the test for the last column, the end of one row would pair with the start
            // of the next: with three columns, cell 2 with cell 3.
            if ((cell + 1) % columns != 0 && parsed.cells[cell + 1] == '0')
                play(cell, cell + 1);
        }
    }
    return children;
}

TEST(CellMask, ReadsOnlyTablesOfEmptyAndCoveredCellsUpTo64Cells)
{
    CellMask mask;
    EXPECT_TRUE(CellMask::fromTable(BoardTable("0G0*G00E"), mask));
    // Cell 0 is the lowest bit. The rows "0G0" and "G00" have cells 0, 2, 4 and 5 empty, which
    // gives 110101 when read from cell 5 down.
    EXPECT_EQ(mask.empty, 0b110101u);
    EXPECT_EQ(mask.rows, 2);
    EXPECT_EQ(mask.columns, 3);
    EXPECT_FALSE(CellMask::fromTable(BoardTable("0B0*G00E"), mask));
    // Five rows of 13 make 65 cells, one more than the word has bits. The eight rows of eight
    // below fill it exactly, so every bit is set.
    EXPECT_FALSE(CellMask::fromTable(BoardTable(std::string(13, '0') + "*" + std::string(52, '0') + "E"), mask));
    EXPECT_TRUE(CellMask::fromTable(BoardTable(std::string(8, '0') + "*" + std::string(56, '0') + "E"), mask));
    EXPECT_EQ(mask.empty, ~0ULL);
}

// Texts read straight into a mask, as their parse would read them, or refused.
TEST(CellMask, ReadsTextsThatParseToTablesOfEmptyAndCoveredCells)
{
    for (const std::string text : {"0G0*G00E", "0G0*G00F", "0*E", "G*F", "0G0G0G0G0*G0G0G0G0GE", "000000000*E"}) {
        SCOPED_TRACE(text);
        CellMask mask;
        bool canonical = false;
        ASSERT_TRUE(CellMask::fromText(text, mask, canonical));
        const BoardTable table(text);
        EXPECT_EQ(mask.rows, table.rows);
        EXPECT_EQ(mask.columns, table.columns);
        EXPECT_EQ(canonical, table.canonical);
        std::string written;
        mask.writeText(written, canonical);
        EXPECT_EQ(written, text);
    }
    // In order: a last row that is too short, no columns, a second '*', a letter other than '0'
    // and 'G', no closing letter, a second table, no cells, an empty text, and 65 cells.
    const std::vector<std::string> refused = {"0G0*G0E", "*00E", "0*0*0E", "0G0*GB0E", "0G0*G00", "00E0*00E", "E", "",
                                              std::string(13, '0') + "*" + std::string(52, '0') + "E"};
    for (const std::string& text : refused) {
        SCOPED_TRACE(text);
        CellMask mask;
        bool canonical = false;
        EXPECT_FALSE(CellMask::fromText(text, mask, canonical));
    }
}

// Every step of the fast form against the general step it replaces.
TEST(CellMask, StepsAgreeWithTheGeneralSteps)
{
    std::mt19937 random(4242);
    for (int trial = 0; trial < 3000; ++trial) {
        const BoardTable table = randomTable(random);
        const CellMask mask = maskOf(table);
        SCOPED_TRACE(table.getString());
        EXPECT_EQ(textOf(mask, false), table.getString());

        OpenCram game;
        game.table() = table;
        game.removeDeadCells();
        EXPECT_EQ(textOf(CellMask{mask.liveCells(), mask.rows, mask.columns}, false), game.currentString());

        // Removing the dead cells has changed the table, so each step gets a fresh copy of the
        // random one.
        game.table() = table;
        game.crop();
        EXPECT_EQ(textOf(mask.cropped(mask.empty), false), game.currentString());

        for (int group = 0; group <= 4; ++group) {
            game.table() = table;
            game.canonicalize(group);
            EXPECT_EQ(textOf(mask.canonical(group), false), game.currentString()) << "group " << group;
        }

        game.table() = table;
        const int parts = game.labelParts();
        // Each part found is taken out of the remaining bits, so the next call finds another one.
        // The parts must come in the order of the labels, since each is compared with the label of
        // the same number.
        std::uint64_t remaining = mask.empty;
        for (int part = 1; part <= parts; ++part) {
            const std::uint64_t cells = mask.partOf(remaining);
            remaining &= ~cells;
            std::uint64_t expected = 0;
            for (int cell = 0; cell < table.cellCount(); ++cell)
                if (game.getLabels()[cell] == part)
                    expected |= 1ULL << cell;
            EXPECT_EQ(cells, expected) << "part " << part;
        }
        // Bits left over here would be a part that labelParts did not count.
        EXPECT_EQ(remaining, 0u);
    }
}

// Positions of one to three random components, some already canonical.
std::string randomPosition(std::mt19937& random)
{
    std::string position;
    const int count = std::uniform_int_distribution<int>(1, 3)(random);
    for (int index = 0; index < count; ++index) {
        std::string component = randomTable(random).getString();
        // The mark is set without bringing the table into canonical form, so both ways must trust
        // the 'F' and keep such a component unchanged.
        if (random() % 4 == 0)
            component.back() = 'F';
        position += component;
    }
    return position;
}

TEST(CellMask, NormalizeAgreesWithTheGeneralSteps)
{
    std::mt19937 random(99);
    for (int trial = 0; trial < 3000; ++trial) {
        const std::string position = randomPosition(random);
        SCOPED_TRACE(position);
        const auto [text, table] = generalNormalForm(position);
        Cram game = cram(position);
        game.normalize();
        EXPECT_EQ(game.toString(), text);
        // The working table that normalize leaves behind has to agree too, not only the text of
        // the position.
        EXPECT_EQ(game.currentString(), table.getString());
    }
}

TEST(CellMask, CramChildrenAgreeWithTheGeneralSteps)
{
    std::mt19937 random(7);
    for (int trial = 0; trial < 1500; ++trial) {
        const std::string position = randomPosition(random);
        SCOPED_TRACE(position);
        Cram game = cram(position);
        game.computeStringChildren();
        // Both sides are sets, so the order of the children and repeated ones play no part.
        EXPECT_EQ(textSet(game.getStringChildren()), generalChildren(position));
    }
}

}
