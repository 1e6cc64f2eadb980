#ifndef VINX_GAMES_BOARDS_BOARD_H
#define VINX_GAMES_BOARDS_BOARD_H

#include "games/base_game.h"
#include "games/boards/board_table.h"

#include <string>
#include <vector>

// The variables linked to the "Board" tab; the window writes them before each start.
// The text field starts as the empty board of the rows and columns held here, which are
// 4 by 4 until the tab is first applied, while the columns' box starts at 7.
struct BoardSettings {
    static constexpr int initialRows = 4;
    static constexpr int initialColumns = 4;
    static constexpr int columnsBoxValue = 7;

    BoardSettings();

    int rows = initialRows;
    int columns = initialColumns;
    bool isClassicPosition = true;
    std::string givenPosition;
};

BoardSettings& boardSettings();

// A game position made of board tables, one per independent component, with the
// board-wide text and line forms, drawing, parameter tab and start position.
// Moves, tests and drawing work on `current`, a parsed copy of one component.
class Board : public BaseGame {
public:
    BaseGame* clone() const override;
    std::string toString() const override;
    void writeText(std::string& text) const override { writeString(text); }
    Line toLine() const override;
    void setFromLine(const Line& line) override;
    void setFromString(const std::string& position) override;
    void draw(DrawingRecord& record) const override;
    Interface interface() const override;
    void publishStartPosition() const override;

    virtual std::string prefixString() const;
    virtual void readPrefix(const std::string& prefix);
    // The colour name of cell (row, column) of `current`; (-1, -1) names the background.
    virtual std::string cellColor(int row, int column) const;

    // Parses component index into `current`; an index outside the list or an empty text
    // leaves `current` empty.
    void loadComponent(int index);
    void saveTable();
    void restoreTable();
    std::string currentString() const;
    Line currentLine() const;
    void setCanonical(bool canonical);
    bool isCanonical() const;
    // How much `current` looks like its images under the symmetry group: 0 to 3, where 3
    // means that it equals each of them.
    int symmetryDegree(int group) const;

    static std::string emptyBoardString(int rows, int columns);

    const std::vector<std::string>& getComponents() const { return components; }
    const BoardTable& currentTable() const { return current; }

protected:
    // Parses component index into table, as loadComponent does into `current`.
    void parseComponent(int index, BoardTable& table) const;
    // Replaces the content of text by the position string, reusing its buffer.
    void writeString(std::string& text) const;

    // Texts that a list of components let go of, with their buffers, for the next text a
    // list needs: positions are read one after another, and most texts are alike.
    static std::vector<std::string>& spareTexts();
    static std::string& newText(std::vector<std::string>& texts);
    // Shortens texts to count, keeping the buffers of the texts it drops as spares.
    static void keepTexts(std::vector<std::string>& texts, std::size_t count);

    // The working table of the reads of const operations, which leave `current` alone;
    // one per thread, reused by every game object.
    static BoardTable& readingTable();

    std::vector<std::string> components;
    BoardTable current;
    BoardTable savedTable;

private:
    int drawingHeight(int cellSize) const;
    void paint(DrawingRecord& record);
    void paintCell(Painter& painter, int x, int row, int column, int cellSize) const;
};

#endif
