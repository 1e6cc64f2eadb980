/*
 * Builds the start tables of Dots-and-Boxes, checks position texts and supplies what the user
 * interface shows. The settings returned by dotsSettings() drive it: the tab links its controls to
 * them, and the start text, its check and its title read the same three flags, using the given
 * position when all three are false. The start builders share boxTable and differ in the arrows
 * they put on border coins. A given position passes the text check before it is parsed, and with
 * chain opening its coins are then checked for captures.
 */
#include "games/boards/dots_and_boxes.h"

#include "games/boards/dots_cells.h"
#include "games/boards/dots_compression.h"
#include "games/start_position.h"
#include "games/text_fault.h"
#include "vocabulary/compression_setting.h"

#include <algorithm>
#include <array>

// The game's tab, its start positions and the check of a position text; the moves are in
// dots_moves.cpp, the score bounds and the ordering in dots_scoring.cpp.

namespace {

constexpr signed char unknownOutcome = -2;

using dots::arrowsOf;
using dots::isCoin;
using dots::isCoinPosition;

// The table of a board of boxes: coins "C", dots "G", strings "L", then the arrows.
BoardTable boxTable(int boxRows, int boxColumns)
{
    // A line of n boxes needs n coins and n - 1 strings between them, hence 2n - 1 cells: 3 by 3
    // boxes make a 5 by 5 table. Every cell starts as a string, then the dots and the coins, still
    // without arrows, overwrite theirs.
    BoardTable table;
    table.rows = 2 * boxRows - 1;
    table.columns = 2 * boxColumns - 1;
    table.cells.assign(table.rows * table.columns, 'L');
    for (int row = 0; row < table.rows; ++row)
        for (int column = 0; column < table.columns; ++column)
            if (row % 2 == 1 && column % 2 == 1)
                table.cell(row, column) = 'G';
            else if (isCoinPosition(row, column))
                table.cell(row, column) = 'C';
    return table;
}

bool isBorderCoin(const BoardTable& table, int row, int column)
{
    return isCoinPosition(row, column)
        && (row == 0 || column == 0 || row == table.rows - 1 || column == table.columns - 1);
}

}

BaseGame* DotsAndBoxes::clone() const
{
    return new DotsAndBoxes(*this);
}

void DotsAndBoxes::setFromString(const std::string& position)
{
    // Without this reset, a reused object could carry the coins of its former position into
    // prefixString.
    freeCoins = 0;
    SplitBoard::setFromString(position);
}

void DotsAndBoxes::setFromLine(const Line& line)
{
    freeCoins = 0;
    SplitBoard::setFromLine(line);
}

std::string DotsAndBoxes::americanString(int boxRows, int boxColumns)
{
    BoardTable table = boxTable(boxRows, boxColumns);
    for (int row = 0; row < table.rows; row += 2)
        for (int column = 0; column < table.columns; column += 2)
            if (isBorderCoin(table, row, column))
                table.cell(row, column) = 'B';
    const int last = table.rows - 1;
    const int right = table.columns - 1;
    // A corner box has two outer lines, so it needs two arrows. The loop above has just made the
    // corners "B" like the other border coins, so this must come after it.
    table.cell(0, 0) = table.cell(0, right) = table.cell(last, 0) = table.cell(last, right) = 'A';
    return table.getString();
}

std::string DotsAndBoxes::swedishString(int boxRows, int boxColumns)
{
    return boxTable(boxRows, boxColumns).getString();
}

// The lines of the left and bottom sides are drawn already.
std::string DotsAndBoxes::icelandicString(int boxRows, int boxColumns)
{
    BoardTable table = boxTable(boxRows, boxColumns);
    const int last = table.rows - 1;
    const int right = table.columns - 1;
    // Only the top and right sides still have outer lines to draw. The loop leaves out the whole
    // left column and bottom row, so the top left and bottom right corners, with one such line
    // each, are set separately below; the bottom left corner stays "C".
    for (int row = 0; row < table.rows; row += 2)
        for (int column = 0; column < table.columns; column += 2)
            if (isBorderCoin(table, row, column) && row != last && column != 0)
                table.cell(row, column) = 'B';
    table.cell(0, 0) = 'B';
    table.cell(0, right) = 'A';
    table.cell(last, right) = 'B';
    return table.getString();
}

std::string DotsAndBoxes::startString(const DotsSettings& settings)
{
    if (settings.isAmerican)
        return americanString(settings.boxRows, settings.boxColumns);
    if (settings.isSwedish)
        return swedishString(settings.boxRows, settings.boxColumns);
    if (settings.isIcelandic)
        return icelandicString(settings.boxRows, settings.boxColumns);
    return settings.givenPosition;
}

namespace {

// Why a table text is no Dots-and-Boxes table, or an empty text.
std::string tableFault(std::string_view text)
{
    const std::size_t star = text.find('*');
    // The test for star == 0 comes before the division by it. The 2 stands for the "*" and the
    // final letter: "BLC*F" has 5 characters, so 3 cells and one row of 3.
    if (star == std::string_view::npos || star == 0 || text.find('*', star + 1) != std::string_view::npos
        || (text.size() - 2) % star != 0)
        return "the table " + std::string(text) + " has no valid size (the first row ends with *)";
    const BoardTable table(text);
    // Rows and columns begin and end on coin positions, so both sizes must be odd.
    if (table.rows % 2 == 0 || table.columns % 2 == 0)
        return "the table " + std::string(text) + " has an even number of rows or columns";
    for (int row = 0; row < table.rows; ++row) {
        for (int column = 0; column < table.columns; ++column) {
            const char cell = table.cell(row, column);
            // "G" is valid everywhere, as a captured coin, a dot or a cut string; the kind of
            // position decides what else may stand there.
            const bool valid = isCoinPosition(row, column)   ? cell == 'G' || isCoin(cell)
                : row % 2 == 1 && column % 2 == 1           ? cell == 'G'
                                                             : cell == 'G' || cell == 'L';
            if (!valid)
                return "the table " + std::string(text) + " holds " + shownCharacter(cell) + " at row "
                    + std::to_string(row) + ", column " + std::to_string(column)
                    + " (coins A, B, C on even rows and columns, strings L between them, G elsewhere)";
        }
    }
    return {};
}

}

std::string DotsAndBoxes::positionTextFault(std::string_view text) const
{
    // The form is recognised from the text itself, not from useCompression, so a compressed text
    // is checked under either setting.
    const std::string plain = isCompressedDots(text) ? uncompressDots(text) : std::string(text);
    std::size_t begin = 0;
    if (!plain.empty() && plain[0] == 'J') {
        const std::size_t end = plain.find('K');
        // Here end is the index of "K", so 2 to 4 means one to three digits: "J12K" gives 3. A
        // missing "K" is refused first, which keeps the iterator range valid.
        if (end == std::string::npos || end == 1 || end > 4
            || !std::all_of(plain.begin() + 1, plain.begin() + static_cast<long>(end),
                            [](char c) { return c >= '0' && c <= '9'; }))
            return "the prefix of coins in hand must read J, a number of coins below 1000, then K";
        begin = end + 1;
    }
    // Without any "E" or "F", find_last_of returns npos and adding 1 wraps to 0, which differs
    // from the size. Past this test the loop finds an end for every table. An empty text or a lone
    // prefix has no table to check and is no fault.
    if (begin < plain.size() && plain.find_last_of("EF") + 1 != plain.size())
        return "the position must end with the E or F of its last table";
    while (begin < plain.size()) {
        const std::size_t end = plain.find_first_of("EF", begin);
        const std::string fault = tableFault(std::string_view(plain).substr(begin, end + 1 - begin));
        if (!fault.empty())
            return fault;
        begin = end + 1;
    }
    return {};
}

// With chain opening, a move hands over every coin it lays open, so a position to compute
// holds none that can be taken, but in the pending pairs of one row.
std::string DotsAndBoxes::startPositionFault() const
{
    const DotsSettings& settings = dotsSettings();
    if (settings.isAmerican || settings.isSwedish || settings.isIcelandic)
        return {};
    const std::string& given = settings.givenPosition;
    if (given.find_first_of("EF") == std::string::npos)
        return "GivenPosition: a table must end with E or F";
    std::string fault = positionTextFault(given);
    // Parsing waits until the text has passed its check. It uses a local game, since this const
    // method cannot load components into its own object.
    if (fault.empty() && settings.chainOpening) {
        DotsAndBoxes game;
        game.setFromString(given);
        for (int index = 0; index < static_cast<int>(game.components.size()) && fault.empty(); ++index) {
            if (game.isPendingShape(index))
                continue;
            game.loadComponent(index);
            for (int row = 0; row < game.current.rows; row += 2)
                for (int column = 0; column < game.current.columns; column += 2) {
                    const char cell = game.current.cell(row, column);
                    // A coin with one string or arrow left, or none, counts as capturable. A "B"
                    // without strings gives 0 + 1 and is reported; an "A" has two arrows and never
                    // is.
                    if (isCoin(cell) && game.stringsOf(row, column) + arrowsOf(cell) <= 1)
                        fault = "the table " + game.components[index]
                            + " holds a coin that can be captured now; only the pending pairs BLC*F and CLCLCLC*F may";
                }
        }
    }
    return fault.empty() ? fault : "GivenPosition: " + fault;
}

std::string DotsAndBoxes::sizeText() const
{
    // Each string and each arrow is one line still to draw. The American table of 2 by 2 boxes has
    // four "A" and four "L", so 8 + 4 = 12, the number of lines on that board.
    int edges = 0;
    for (const std::string& component : components)
        for (const char cell : component)
            edges += cell == 'L' || cell == 'B' ? 1 : cell == 'A' ? 2 : 0;
    return std::to_string(edges);
}

std::string DotsAndBoxes::sizeTitle() const
{
    return "Edges";
}

int DotsAndBoxes::gameFamily() const
{
    return StringsAndCoinsFamily;
}

bool DotsAndBoxes::isTerminal() const
{
    // This is false even when no component is left, so callers cannot detect the end of the game
    // by it.
    return false;
}

signed char DotsAndBoxes::immediateOutcome() const
{
    return unknownOutcome;
}

std::string DotsAndBoxes::compressString(const std::string& position) const
{
    return useCompression ? compressDots(position) : position;
}

std::string DotsAndBoxes::uncompressString(const std::string& position) const
{
    return useCompression ? uncompressDots(position) : position;
}

std::string DotsAndBoxes::prefixString() const
{
    // Three coins in hand give "J3"; the closing "K" is not part of the result.
    return freeCoins != 0 ? "J" + std::to_string(freeCoins) : std::string();
}

Interface DotsAndBoxes::interface() const
{
    DotsSettings& settings = dotsSettings();
    Interface tab;
    tab.name = "Dots and Boxes";
    tab.addLabel("Box rows :", 0, 0);
    tab.addInteger(2, 30, 3, 0, 1);
    tab.linkInt(settings.boxRows, "BoxRows");
    tab.addLabel("Box columns :", 0, 2);
    tab.addInteger(2, 30, 3, 0, 3);
    tab.linkInt(settings.boxColumns, "BoxColumns");
    tab.addRadio("American start position", true, 1, 0);
    tab.linkBool(settings.isAmerican, "isAmerican");
    tab.addRadio("Swedish start position", false, 1, 1);
    tab.linkBool(settings.isSwedish, "isSwedish");
    tab.addRadio("Icelandic start position", false, 1, 2);
    tab.linkBool(settings.isIcelandic, "isIcelandic");
    // This button has no link of its own: the given position is chosen by the other three flags
    // being false.
    tab.addRadio("Given start position", false, 2, 0);
    // The field's initial text is computed here, from the box sizes the settings hold when the tab
    // is built.
    tab.addTextField(americanString(settings.boxRows, settings.boxColumns), 2, 1, 1, 4);
    tab.linkText(settings.givenPosition, "GivenPosition");
    tab.addCheckBox("Use ultra-weak", true, 3, 0);
    tab.linkBool(settings.ultraWeak, "ultraWeak");
    tab.addCheckBox("Use chain opening", true, 3, 1);
    tab.linkBool(settings.chainOpening, "chainOpening");
    return tab;
}

void DotsAndBoxes::publishStartPosition() const
{
    StartPosition& start = startPosition();
    // The text must be set first, because the line is filled from its characters.
    start.text = startString(dotsSettings());
    start.line.assign(start.text.begin(), start.text.end());
    start.isString = true;
}

std::string DotsAndBoxes::startPositionTitle() const
{
    const DotsSettings& settings = dotsSettings();
    if (!settings.isAmerican && !settings.isSwedish && !settings.isIcelandic)
        return settings.givenPosition;
    // The three built-in starts share this title, so it does not tell them apart.
    return std::to_string(settings.boxRows) + "x" + std::to_string(settings.boxColumns) + " boxes";
}

std::string DotsAndBoxes::cellColor(int row, int column) const
{
    if (row == -1 && column == -1)
        return "lightgray";
    if (!isOnTable(row, column))
        return "lightgray";
    switch (current.cell(row, column)) {
    case 'C':
        return "blackDot";
    case 'B':
        return "yellowDot";
    case 'A':
        return "redDot";
    case 'L': {
        // The table test comes first, so a neighbour outside the table is never read.
        const auto holds = [this](int r, int c) { return isOnTable(r, c) && current.cell(r, c) != 'G'; };
        // A string with a coin above or below separates two stacked boxes, so it is drawn as a
        // horizontal line: the string at (1, 0) joins coins (0, 0) and (2, 0). For a string on an
        // even row, the cells above and below are dots, "G", so the test falls through to the left
        // and right neighbours.
        if (holds(row - 1, column) || holds(row + 1, column))
            return "middleHor";
        if (holds(row, column - 1) || holds(row, column + 1))
            return "middleVert";
        return {};
    }
    default:
        return "lightgray";
    }
}
