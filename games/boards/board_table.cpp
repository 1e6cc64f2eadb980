#include "games/boards/board_table.h"

#include "foundation/diagnostic.h"

#include <cstring>

BoardTable::BoardTable(std::string_view text)
{
    parse(text);
}

// The usual text, one "*" and one final letter around rows × columns cells, is copied in
// two pieces; any other text takes the walk below, with its messages.
bool BoardTable::parseUsual(std::string_view text)
{
    const std::size_t length = text.size();
    const char last = text[length - 1];
    if (last != 'E' && last != 'F')
        return false;
    const char* const begin = text.data();
    const char* const star = static_cast<const char*>(std::memchr(begin, '*', length - 1));
    if (star == nullptr || star == begin)
        return false;
    const std::size_t width = static_cast<std::size_t>(star - begin);
    const std::size_t cellCount = length - 2;
    if (cellCount % width != 0 || std::memchr(star + 1, '*', length - 2 - width) != nullptr
        || std::memchr(begin, 'E', length - 1) != nullptr || std::memchr(begin, 'F', length - 1) != nullptr)
        return false;
    cells.resize(cellCount);
    std::memcpy(cells.data(), begin, width);
    std::memcpy(cells.data() + width, star + 1, cellCount - width);
    rows = static_cast<int>(cellCount / width);
    columns = static_cast<int>(width);
    canonical = last == 'F';
    return true;
}

// The size comes from the "*" ending the first row: the text holds rows × columns cells
// and two punctuation characters. A size that the cells do not fill exactly is no size,
// so that no cell beyond the text is ever read.
void BoardTable::parse(std::string_view text)
{
    if (text.size() > 1 && parseUsual(text))
        return;
    rows = 0;
    columns = 0;
    canonical = false;
    const long long length = static_cast<long long>(text.size());
    if (length <= 1) {
        cells.clear();
        return;
    }
    // Local copies: stores of characters could alias the members and force reloads.
    cells.resize(text.size());
    const char* const input = text.data();
    char* const output = cells.data();
    long long cellCount = 0;
    long long starIndex = 0;
    long long sizedRows = 0;
    bool validSize = false;
    bool finalF = false;
    for (long long i = 0; i < length; ++i) {
        const char character = input[i];
        if (character != '*' && character != 'E' && character != 'F') {
            output[cellCount++] = character;
        } else if (character == '*') {
            starIndex = i;
            if (i > 0 && (length - 2) % i == 0) {
                sizedRows = (length - 2) / i;
                validSize = true;
            }
        } else {
            finalF = character == 'F';
        }
    }
    cells.resize(cellCount);
    columns = static_cast<int>(starIndex);
    canonical = finalF;
    if (validSize && sizedRows * starIndex == cellCount) {
        rows = static_cast<int>(sizedRows);
        return;
    }
    Diagnostic() << "incorrect Size in BoardTable::BoardTable : " << text;
}

std::string BoardTable::getString() const
{
    std::string text;
    writeString(text);
    return text;
}

// Tells whether the table has a first row to end with "*"; reports the table otherwise.
bool BoardTable::checkFirstRow() const
{
    if (columns > 0 && cells.size() >= static_cast<std::size_t>(columns))
        return true;
    Diagnostic() << "getString error - Rows : " << rows << " Columns : " << columns << " " << cells;
    return false;
}

// The cells with "*" after the first row, then the final letter.
void BoardTable::writeString(std::string& text) const
{
    text.clear();
    text.reserve(cells.size() + 2);
    if (checkFirstRow()) {
        text.append(cells, 0, columns);
        text.push_back('*');
        text.append(cells, columns, std::string::npos);
    } else {
        text.append(cells);
    }
    text.push_back(canonical ? 'F' : 'E');
}

void BoardTable::appendLine(Line& line) const
{
    const unsigned char* const codes = reinterpret_cast<const unsigned char*>(cells.data());
    if (checkFirstRow()) {
        line.insert(line.end(), codes, codes + columns);
        line.push_back('*');
        line.insert(line.end(), codes + columns, codes + cells.size());
    } else {
        line.insert(line.end(), codes, codes + cells.size());
    }
    line.push_back(canonical ? 'F' : 'E');
}
