#ifndef VINX_GAMES_BOARDS_BOARD_TABLE_H
#define VINX_GAMES_BOARDS_BOARD_TABLE_H

#include "games/line.h"

#include <string>
#include <string_view>

// One rectangular table of one-character cells, in row-major order, and its text form:
// the first row, "*", the further rows, then "F" when known canonical, else "E".
// A table either has rows × columns cells or no row at all (a text without a usable size).
class BoardTable {
public:
    std::string cells;
    int rows = 0;
    int columns = 0;
    bool canonical = false;

    BoardTable() = default;
    explicit BoardTable(std::string_view text);

    // Replaces the table by the parse of a table text, reusing the cell buffer.
    void parse(std::string_view text);
    std::string getString() const;
    // Replaces the content of text by the table text, reusing its buffer.
    void writeString(std::string& text) const;
    // Appends the character codes of the table text to line.
    void appendLine(Line& line) const;

    int cellCount() const { return rows * columns; }
    char cell(int row, int column) const { return cells[row * columns + column]; }
    char& cell(int row, int column) { return cells[row * columns + column]; }

private:
    bool parseUsual(std::string_view text);
    bool checkFirstRow() const;
};

#endif
