#include "games/boards/split_board.h"

#include "games/boards/table_image.h"

#include <algorithm>
#include <array>

BaseGame* SplitBoard::clone() const
{
    return new SplitBoard(*this);
}

bool SplitBoard::isSplit() const
{
    return components.size() >= 2;
}

std::vector<Line> SplitBoard::lineComponents() const
{
    std::vector<Line> lines(components.size());
    for (int index = 0; index < static_cast<int>(components.size()); ++index) {
        parseComponent(index, readTable);
        readTable.appendLine(lines[index]);
    }
    return lines;
}

int SplitBoard::symmetryKind() const
{
    return 4;
}

void SplitBoard::afterSplit()
{
}

int SplitBoard::labelParts()
{
    const int cellCount = current.cellCount();
    labels.assign(cellCount, -1);
    unreached = 0;
    for (int index = 0; index < cellCount; ++index) {
        if (current.cells[index] == 'G')
            labels[index] = 0;
        else
            ++unreached;
    }
    int part = 0;
    for (int index = 0; index < cellCount && unreached > 0; ++index) {
        if (labels[index] == -1)
            fillPart(index, ++part);
    }
    return part;
}

// Spreads the label to every cell reachable from the first one; an explicit stack, so that
// a long part typed by the user cannot exhaust the call stack.
void SplitBoard::fillPart(int first, int part)
{
    const int rows = current.rows;
    const int columns = current.columns;
    pending.clear();
    reach(first, part);
    while (!pending.empty()) {
        const int index = pending.back();
        pending.pop_back();
        const int row = index / columns;
        const int column = index % columns;
        if (row + 1 < rows)
            reach(index + columns, part);
        if (row > 0)
            reach(index - columns, part);
        if (column + 1 < columns)
            reach(index + 1, part);
        if (column > 0)
            reach(index - 1, part);
    }
}

void SplitBoard::reach(int index, int part)
{
    if (labels[index] != -1)
        return;
    labels[index] = part;
    --unreached;
    pending.push_back(index);
}

void SplitBoard::keepPart(int part)
{
    for (std::size_t index = 0; index < current.cells.size(); ++index) {
        if (index >= labels.size() || labels[index] != part)
            current.cells[index] = 'G';
    }
}

void SplitBoard::crop()
{
    int top = current.rows;
    int bottom = -1;
    int left = current.columns;
    int right = -1;
    for (int row = 0; row < current.rows; ++row) {
        for (int column = 0; column < current.columns; ++column) {
            if (current.cell(row, column) == 'G')
                continue;
            top = std::min(top, row);
            bottom = std::max(bottom, row);
            left = std::min(left, column);
            right = std::max(right, column);
        }
    }
    if (bottom < 0) {
        current.cells.assign(1, 'G');
        current.rows = 1;
        current.columns = 1;
        return;
    }
    const int rows = bottom - top + 1;
    const int columns = right - left + 1;
    if (rows == current.rows && columns == current.columns)
        return;
    // Cells only move towards the front, so the copy can run in place.
    int target = 0;
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column)
            current.cells[target++] = current.cell(row, column);
    current.cells.resize(target);
    current.rows = rows;
    current.columns = columns;
}

void SplitBoard::canonicalize(int group)
{
    if (current.rows == 0)
        return;
    const int winner = bestImage(group);
    if (winner != 0)
        applyImage(winner);
}

// Finds the allowed image whose cells, read row-major, come first in byte order, reading
// all remaining candidates cell by cell and keeping those holding the smallest byte.
// The full group never lets the canonical table have more rows than columns.
int SplitBoard::bestImage(int group) const
{
    const int rows = current.rows;
    const int columns = current.columns;
    std::array<bool, 8> allowed{};
    allowed[0] = true;
    if (group == 0 || group >= 2)
        allowed[2] = true;
    if (group >= 1)
        allowed[1] = true;
    if (group >= 2)
        allowed[3] = true;
    for (int number = 4; number < 8; ++number)
        allowed[number] = group >= 3 && rows >= columns;
    if (rows > columns && group >= 3)
        for (int number = 0; number < 4; ++number)
            allowed[number] = false;

    std::array<int, 8> candidates{};
    std::array<TableImage, 8> images{};
    int count = 0;
    for (int number = 0; number < 8; ++number) {
        if (!allowed[number])
            continue;
        candidates[count] = number;
        images[count] = TableImage(number, rows, columns);
        ++count;
    }
    const int imageRows = images[0].rows;
    const int imageColumns = images[0].columns;
    const auto byte = [this](const TableImage& image, int i, int j) {
        return static_cast<unsigned char>(current.cells[image.source(i, j)]);
    };
    for (int i = 0; i < imageRows && count > 1; ++i) {
        for (int j = 0; j < imageColumns && count > 1; ++j) {
            unsigned char smallest = byte(images[0], i, j);
            for (int k = 1; k < count; ++k)
                smallest = std::min(smallest, byte(images[k], i, j));
            int kept = 0;
            for (int k = 0; k < count; ++k) {
                if (byte(images[k], i, j) != smallest)
                    continue;
                candidates[kept] = candidates[k];
                images[kept] = images[k];
                ++kept;
            }
            count = kept;
        }
    }
    return candidates[0];
}

void SplitBoard::applyImage(int number)
{
    const TableImage image(number, current.rows, current.columns);
    imageCells.resize(current.cells.size());
    int target = 0;
    for (int i = 0; i < image.rows; ++i)
        for (int j = 0; j < image.columns; ++j)
            imageCells[target++] = current.cells[image.source(i, j)];
    current.cells.swap(imageCells);
    current.rows = image.rows;
    current.columns = image.columns;
}

// Splits every component not known canonical into its connected parts, each cropped and
// canonical; components without a cell disappear. Then the components are sorted.
void SplitBoard::normalize()
{
    std::vector<std::string> normalized;
    normalized.reserve(components.size());
    for (int index = 0; index < static_cast<int>(components.size()); ++index) {
        loadComponent(index);
        // The component's own text is parsed already: its buffer takes the new text.
        std::string& text = components[index];
        if (current.canonical) {
            current.writeString(normalized.emplace_back(std::move(text)));
            continue;
        }
        const int parts = labelParts();
        if (parts == 1) {
            crop();
            canonicalize(symmetryKind());
            setCanonical(true);
            current.writeString(normalized.emplace_back(std::move(text)));
            continue;
        }
        if (parts > 1)
            saveTable();
        for (int part = 1; part <= parts; ++part) {
            keepPart(part);
            crop();
            canonicalize(symmetryKind());
            setCanonical(true);
            current.writeString(normalized.emplace_back());
            restoreTable();
        }
    }
    components.swap(normalized);
    afterSplit();
    std::sort(components.begin(), components.end());
}
