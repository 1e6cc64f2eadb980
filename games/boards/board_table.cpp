#include "games/boards/board_table.h"

#include <algorithm>
#include <iostream>

BoardTable::BoardTable(std::string_view text)
{
    parse(text);
}

// The size comes from the "*" ending the first row: the text holds rows × columns cells
// and two punctuation characters. A size that the cells do not fill exactly is no size,
// so that no cell beyond the text is ever read.
void BoardTable::parse(std::string_view text)
{
    rows = 0;
    columns = 0;
    canonical = false;
    const long long length = static_cast<long long>(text.size());
    if (length <= 1) {
        cells.clear();
        return;
    }
    cells.resize(text.size());
    std::size_t cellCount = 0;
    bool validSize = false;
    for (long long i = 0; i < length; ++i) {
        const char character = text[i];
        if (character == '*') {
            columns = static_cast<int>(i);
            if (i > 0 && (length - 2) % i == 0) {
                rows = static_cast<int>((length - 2) / i);
                validSize = true;
            }
        } else if (character == 'E') {
            canonical = false;
        } else if (character == 'F') {
            canonical = true;
        } else {
            cells[cellCount++] = character;
        }
    }
    cells.resize(cellCount);
    if (validSize && static_cast<long long>(rows) * columns == static_cast<long long>(cellCount))
        return;
    rows = 0;
    std::cout << "incorrect Size in BoardTable::BoardTable : " << text << std::endl;
}

std::string BoardTable::getString() const
{
    std::string text;
    appendText(text);
    return text;
}

void BoardTable::writeString(std::string& text) const
{
    text.clear();
    appendText(text);
}

void BoardTable::appendLine(Line& line) const
{
    appendText(line);
}

// Appends the cells with "*" after the first row, then the final letter; a table without
// a first row gets no "*".
template <class Text>
void BoardTable::appendText(Text& text) const
{
    using Code = typename Text::value_type;
    const auto code = [](char character) { return static_cast<Code>(static_cast<unsigned char>(character)); };
    const std::size_t firstRow = static_cast<std::size_t>(std::max(columns, 0));
    const bool hasFirstRow = columns > 0 && cells.size() >= firstRow;
    if (!hasFirstRow)
        std::cout << "getString error - Rows : " << rows << " Columns : " << columns << " " << cells << std::endl;
    const std::size_t start = text.size();
    text.resize(start + cells.size() + (hasFirstRow ? 2 : 1));
    auto out = text.begin() + start;
    if (hasFirstRow) {
        out = std::transform(cells.begin(), cells.begin() + firstRow, out, code);
        *out++ = code('*');
        out = std::transform(cells.begin() + firstRow, cells.end(), out, code);
    } else {
        out = std::transform(cells.begin(), cells.end(), out, code);
    }
    *out = code(canonical ? 'F' : 'E');
}
