/*
 * Holds a position as a list of component texts, each ending in "E" or "F", and works on one at a
 * time as a parsed table, current. Both setters cut their input into components and load the
 * first; loadComponent switches to another, and the colours and the symmetry count read current.
 * Methods that must leave current alone parse into a table kept per thread or work on a copy. The
 * settings behind the interface tab are shared by the whole program and give the start position.
 */
#include "games/boards/board.h"

#include "foundation/diagnostic.h"
#include "games/boards/table_image.h"
#include "games/start_position.h"

#include <algorithm>
#include <memory>

BoardSettings::BoardSettings() : givenPosition(Board::emptyBoardString(initialRows, initialColumns)) {}

BoardSettings& boardSettings()
{
    static BoardSettings settings;
    return settings;
}

std::vector<std::string>& Board::spareTexts()
{
    thread_local std::vector<std::string> spares;
    return spares;
}

// Adds an empty text at the end of texts, with the buffer of a spare when there is one. The
// reference holds until texts changes size again.
std::string& Board::newText(std::vector<std::string>& texts)
{
    std::vector<std::string>& spares = spareTexts();
    if (spares.empty())
        return texts.emplace_back();
    texts.push_back(std::move(spares.back()));
    spares.pop_back();
    texts.back().clear();
    return texts.back();
}

// Shortens texts to count entries, from the back. With 5 texts, count 2 and 63 spares, the last
// text can become spare number 64 and the other two are destroyed.
void Board::keepTexts(std::vector<std::string>& texts, std::size_t count)
{
    constexpr std::size_t maxSpares = 64;
    std::vector<std::string>& spares = spareTexts();
    while (texts.size() > count) {
        // A text no larger than the built-in capacity of an empty string has no allocated buffer
        // worth keeping.
        if (spares.size() < maxSpares && texts.back().capacity() > std::string().capacity())
            spares.push_back(std::move(texts.back()));
        texts.pop_back();
    }
}

// toLine and drawingHeight share this table, so its content lasts only until the next of them runs
// on the same thread.
BoardTable& Board::readingTable()
{
    thread_local BoardTable table;
    return table;
}

BaseGame* Board::clone() const
{
    return new Board(*this);
}

std::string Board::toString() const
{
    std::string text;
    writeString(text);
    return text;
}

void Board::writeString(std::string& text) const
{
    // A "K" is written only after a prefix: "3" with one component gives "3K00*00E". For
    // setFromString to read it back, the prefix must hold no "E", "F" or "K".
    text = prefixString();
    if (!text.empty())
        text.push_back('K');
    for (const std::string& component : components)
        text.append(component);
}

Line Board::toLine() const
{
    BoardTable& table = readingTable();
    Line line;
    std::size_t length = 0;
    // The prefix has no place in a line: only components are written, and setFromLine looks for no
    // "K".
    for (const std::string& component : components)
        length += component.size();
    line.reserve(length);
    for (int index = 0; index < static_cast<int>(components.size()); ++index) {
        parseComponent(index, table);
        table.appendLine(line);
    }
    return line;
}

// A component ends with its "E" or "F"; a "K" ends the prefix. Text after the last
// table letter is no table and is dropped.
void Board::setFromString(const std::string& position)
{
    std::size_t count = 0;
    std::size_t start = 0;
    // "00*00E0*0E" is cut after positions 5 and 9, counted from 0, into "00*00E" and "0*0E".
    // Existing entries are overwritten, and newText adds one only when they run out.
    for (std::size_t i = 0; i < position.size(); ++i) {
        const char character = position[i];
        if (character == 'E' || character == 'F') {
            if (count == components.size())
                newText(components);
            components[count++].assign(position, start, i + 1 - start);
            start = i + 1;
        } else if (character == 'K') {
            readPrefix(position.substr(start, i - start));
            start = i + 1;
        }
    }
    // Removes what a longer earlier position left behind. Without any component, current keeps the
    // table it had.
    keepTexts(components, count);
    if (!components.empty())
        loadComponent(0);
}

// The line is narrowed to characters in one pass, then cut after each "E" or "F". The
// component texts keep their buffers: games are often given one position after another.
void Board::setFromLine(const Line& line)
{
    thread_local std::string characters;
    characters.resize(line.size());
    std::transform(line.begin(), line.end(), characters.begin(),
                   [](std::uint32_t value) { return static_cast<char>(value); });
    const char* const text = characters.data();
    const std::size_t length = characters.size();
    std::size_t count = 0;
    std::size_t start = 0;
    const auto endsComponent = [](char character) { return character == 'E' || character == 'F'; };
    while (start < length) {
        const char* const end = std::find_if(text + start, text + length, endsComponent);
        if (end == text + length)
            break;
        const std::size_t stop = static_cast<std::size_t>(end - text) + 1;
        if (count == components.size())
            newText(components);
        components[count++].assign(text + start, stop - start);
        start = stop;
    }
    keepTexts(components, count);
    if (!components.empty())
        loadComponent(0);
}

std::string Board::prefixString() const
{
    return std::string();
}

void Board::readPrefix(const std::string&)
{
}

std::string Board::cellColor(int row, int column) const
{
    if (row == -1 && column == -1)
        return "black";
    const long long index = static_cast<long long>(row) * current.columns + column;
    if (row < 0 || column < 0 || index >= static_cast<long long>(current.cells.size()))
        return "gray";
    switch (current.cells[index]) {
    case '0':
        return "white";
    case 'B':
        return "red";
    case 'W':
        return "blue";
    default:
        return "gray";
    }
}

void Board::parseComponent(int index, BoardTable& table) const
{
    // A bad index or an empty text gives a table of 0 rows and 0 columns. All four fields are
    // reset, because the table passed in may still hold another component.
    if (index < 0 || index >= static_cast<int>(components.size()) || components[index].empty()) {
        table.cells.clear();
        table.rows = 0;
        table.columns = 0;
        table.canonical = false;
        return;
    }
    table.parse(components[index]);
}

void Board::loadComponent(int index)
{
    parseComponent(index, current);
}

void Board::saveTable()
{
    savedTable = current;
}

void Board::restoreTable()
{
    current = savedTable;
}

std::string Board::currentString() const
{
    return current.getString();
}

Line Board::currentLine() const
{
    Line line;
    line.reserve(current.cells.size() + 2);
    current.appendLine(line);
    return line;
}

void Board::setCanonical(bool canonical)
{
    current.canonical = canonical;
}

bool Board::isCanonical() const
{
    return current.canonical;
}

std::string Board::emptyBoardString(int rows, int columns)
{
    // The first row, before the star, gives the width, and the other rows follow without breaks: 3
    // rows of 2 columns give "00*0000E". Negative sizes count as zero, since std::string would
    // take a negative length as a huge one.
    const int width = std::max(columns, 0);
    const int further = std::max(rows - 1, 0) * width;
    return std::string(width, '0') + "*" + std::string(further, '0') + "E";
}

// The images compared with the table itself, by their numbers in TableImage: group 0 the
// left-right mirror, 1 the upside-down image, 2 both and the half turn, 3 the table itself,
// 4 all seven others.
int Board::symmetryDegree(int group) const
{
    static const std::vector<int> imagesOfGroup[] = {{2}, {1}, {2, 1, 3}, {0}, {2, 1, 3, 5, 7, 4, 6}};
    static const std::vector<int> noImage;
    const std::vector<int>& images = group >= 0 && group <= 4 ? imagesOfGroup[group] : noImage;
    int matches = 0;
    for (int number : images) {
        const TableImage image(number, current.rows, current.columns);
        for (int i = 0; i < image.rows; ++i)
            for (int j = 0; j < image.columns; ++j)
                matches += current.cells[image.source(i, j)] == current.cells[i * image.columns + j];
    }
    // The share of agreeing cells is scaled to 0 to 3 and rounded down, so 3 means that every
    // image agrees everywhere. The single row "00B" and its left-right mirror "B00" agree in the
    // middle cell only: 3 × 1 / 3 = 1.
    const int compared = current.cellCount() * static_cast<int>(images.size());
    // Reached with an empty table or a group outside 0 to 4. This return keeps the division below
    // from dividing by zero.
    if (compared == 0) {
        Diagnostic() << "Warning : call of Board::symmetryDegree with an incorrect board";
        Diagnostic() << "boarlist.size : " << components.size();
        return 3 * matches;
    }
    return 3 * matches / compared;
}

int Board::drawingHeight(int cellSize) const
{
    BoardTable& table = readingTable();
    int height = 0;
    for (int index = 0; index < static_cast<int>(components.size()); ++index) {
        parseComponent(index, table);
        // Components stand side by side, so the tallest one decides: 3 and 5 rows at cell size 10
        // give 50.
        height = std::max(height, table.rows * cellSize);
    }
    return height;
}

// Painting loads every component in turn, so it runs on a copy of the game.
void Board::draw(DrawingRecord& record) const
{
    if (record.measuring) {
        record.height = drawingHeight(record.cellSize);
        return;
    }
    if (!record.painter)
        return;
    std::unique_ptr<BaseGame> copy(clone());
    static_cast<Board&>(*copy).paint(record);
}

// Paints the components from left to right, one cell size apart.
void Board::paint(DrawingRecord& record)
{
    Painter& painter = *record.painter;
    const int cellSize = record.cellSize;
    int x = 0;
    for (int index = 0; index < static_cast<int>(components.size()); ++index) {
        loadComponent(index);
        const int width = current.columns * cellSize;
        const int height = current.rows * cellSize;
        painter.drawRect(x, 0, width, height);
        // The background goes first: paintCell then fills a plain cell from one pixel in, and the
        // lines left between the cells form the grid.
        painter.fillRect(x, 0, width, height, PaintColour{cellColor(-1, -1)});
        for (int row = 0; row < current.rows; ++row)
            for (int column = 0; column < current.columns; ++column)
                paintCell(painter, x, row, column, cellSize);
        x += width + cellSize;
    }
}

void Board::paintCell(Painter& painter, int x, int row, int column, int cellSize) const
{
    const std::string name = cellColor(row, column);
    const int left = x + column * cellSize;
    const int top = row * cellSize;
    if (name == "middleHor") {
        const int y = cellSize / 2 + 2 + top;
        painter.drawLine(left + 1, y, left + cellSize + 2, y, PaintColour{"black"}, 2);
    } else if (name == "middleVert") {
        const int lineX = left + cellSize / 2 + 1;
        painter.drawLine(lineX, top + 1, lineX, top + cellSize + 2, PaintColour{"black"}, 2);
    } else if (name == "blackDot" || name == "yellowDot" || name == "redDot") {
        // Cuts off "Dot": "yellowDot" gives "yellow".
        const std::string colour = name.substr(0, name.size() - 3);
        painter.fillRect(left + 3, top + 3, cellSize - 3, cellSize - 3, PaintColour{colour});
    } else {
        painter.fillRect(left + 1, top + 1, cellSize - 1, cellSize - 1, PaintColour{name});
    }
}

Interface Board::interface() const
{
    BoardSettings& settings = boardSettings();
    Interface tab;
    tab.name = "Board";
    tab.addLabel("Board rows :", 0, 0);
    tab.addInteger(1, 30, BoardSettings::initialRows, 0, 1);
    // A link call names a variable and a key but no control, so what it belongs to shows only in
    // its place right after the add call.
    tab.linkInt(settings.rows, "BoardRows");
    tab.addLabel("Board columns :", 0, 2);
    tab.addInteger(1, 30, BoardSettings::columnsBoxValue, 0, 3);
    tab.linkInt(settings.columns, "BoardColumns");
    tab.addRadio("Classic empty position", true, 1, 0);
    tab.linkBool(settings.isClassicPosition, "isClassicPosition");
    tab.addRadio("Given start position", false, 2, 0);
    tab.addTextField(emptyBoardString(settings.rows, settings.columns), 2, 1, 1, 3);
    tab.linkText(settings.givenPosition, "GivenPosition");
    return tab;
}

// Only the first component of a given position takes part.
void Board::publishStartPosition() const
{
    const BoardSettings& settings = boardSettings();
    // A plain Board parses the position: setFromString loads the first component into current, and
    // currentLine takes that alone. Its readPrefix ignores a prefix.
    Board board;
    board.setFromString(settings.isClassicPosition ? emptyBoardString(settings.rows, settings.columns)
                                                   : settings.givenPosition);
    StartPosition& start = startPosition();
    start.line = board.currentLine();
    start.isString = false;
}
