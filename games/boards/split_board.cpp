#include "games/boards/split_board.h"

#include "games/boards/cell_mask.h"
#include "games/boards/table_image.h"

#include <algorithm>
#include <array>

namespace {

// Scratch buffers of the labelling and of the symmetries, one set per thread, so that
// the many short-lived game objects of a search do not allocate them again and again.
std::vector<int>& pendingCells()
{
    thread_local std::vector<int> cells;
    return cells;
}

// The components being normalised; the old list takes its place and is emptied next time.
std::vector<std::string>& normalizedBuffer()
{
    thread_local std::vector<std::string> components;
    return components;
}

std::string& imageBuffer()
{
    thread_local std::string cells;
    return cells;
}

}

BaseGame* SplitBoard::clone() const
{
    return new SplitBoard(*this);
}

bool SplitBoard::isSplit() const
{
    return components.size() >= 2;
}

void SplitBoard::writeLineComponents(LineList& lines) const
{
    BoardTable& table = readingTable();
    thread_local Line parsed;
    lines.clear();
    for (int index = 0; index < static_cast<int>(components.size()); ++index) {
        const std::string& text = components[index];
        CellMask mask;
        bool canonical = false;
        // A text in the fast form is the text its parse writes back.
        if (CellMask::fromText(text, mask, canonical)) {
            for (const char code : text)
                lines.append(static_cast<unsigned char>(code));
            lines.endItem();
            continue;
        }
        parseComponent(index, table);
        parsed.clear();
        table.appendLine(parsed);
        lines.add(parsed);
    }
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
// a long part typed by the user cannot exhaust the call stack. A cell enters it once.
void SplitBoard::fillPart(int first, int part)
{
    const int columns = current.columns;
    const int cellCount = current.cellCount();
    std::vector<int>& pending = pendingCells();
    if (static_cast<int>(pending.size()) < cellCount)
        pending.resize(cellCount);
    int count = 0;
    const auto reach = [&](int index) {
        if (labels[index] != -1)
            return;
        labels[index] = part;
        pending[count++] = index;
    };
    reach(first);
    while (count > 0) {
        const int index = pending[--count];
        const int column = index % columns;
        if (index + columns < cellCount)
            reach(index + columns);
        if (index >= columns)
            reach(index - columns);
        if (column + 1 < columns)
            reach(index + 1);
        if (column > 0)
            reach(index - 1);
        --unreached;
    }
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
    const int columns = current.columns;
    int top = -1;
    int bottom = -1;
    int left = columns;
    int right = -1;
    for (int row = 0; row < current.rows; ++row) {
        const char* const cells = current.cells.data() + row * columns;
        int first = 0;
        while (first < columns && cells[first] == 'G')
            ++first;
        if (first == columns)
            continue;
        int last = columns - 1;
        while (cells[last] == 'G')
            --last;
        if (top < 0)
            top = row;
        bottom = row;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    if (top < 0) {
        current.cells.assign(1, 'G');
        current.rows = 1;
        current.columns = 1;
        return;
    }
    const int rows = bottom - top + 1;
    const int width = right - left + 1;
    if (rows == current.rows && width == columns)
        return;
    // Cells only move towards the front, so the copy can run in place.
    char* const cells = current.cells.data();
    int target = 0;
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column)
            cells[target++] = cells[row * columns + column];
    current.cells.resize(target);
    current.rows = rows;
    current.columns = width;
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
    const std::array<bool, 8> allowed = allowedImages(group, rows, columns);

    // Each candidate walks its image row by row: `next` is the table cell it reads next.
    std::array<int, 8> candidates{};
    std::array<TableImage, 8> images{};
    std::array<int, 8> next{};
    int count = 0;
    for (int number = 0; number < 8; ++number) {
        if (!allowed[number])
            continue;
        candidates[count] = number;
        images[count] = TableImage(number, rows, columns);
        ++count;
    }
    const unsigned char* const cells = reinterpret_cast<const unsigned char*>(current.cells.data());
    const int imageRows = images[0].rows;
    const int imageColumns = images[0].columns;
    for (int i = 0; i < imageRows && count > 1; ++i) {
        for (int k = 0; k < count; ++k)
            next[k] = images[k].source(i, 0);
        for (int j = 0; j < imageColumns && count > 1; ++j) {
            std::array<unsigned char, 8> bytes{};
            unsigned char smallest = 255;
            for (int k = 0; k < count; ++k) {
                bytes[k] = cells[next[k]];
                smallest = std::min(smallest, bytes[k]);
            }
            int kept = 0;
            for (int k = 0; k < count; ++k) {
                if (bytes[k] != smallest)
                    continue;
                candidates[kept] = candidates[k];
                images[kept] = images[k];
                next[kept] = next[k] + images[k].columnStep;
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
    std::string& imageCells = imageBuffer();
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
    std::vector<std::string>& normalized = normalizedBuffer();
    keepTexts(normalized, 0);
    const int count = static_cast<int>(components.size());
    for (int index = 0; index < count; ++index) {
        // The component's text is read already: its buffer takes the new text.
        std::string& text = components[index];
        const bool isLast = index + 1 == count;
        CellMask mask;
        bool canonical = false;
        if (CellMask::fromText(text, mask, canonical)) {
            if (!canonical) {
                appendNormalParts(mask, text, normalized, isLast);
                continue;
            }
            if (isLast)
                mask.writeTable(current, true);
            normalized.emplace_back(std::move(text));
            continue;
        }
        // A canonical table reads back as written; the last one is parsed all the same, so
        // that `current` holds it as the general path leaves it.
        if (!isLast && text.size() > 2 && text.back() == 'F' && text.find('*') != std::string::npos) {
            normalized.emplace_back(std::move(text));
            continue;
        }
        loadComponent(index);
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
            current.writeString(newText(normalized));
            restoreTable();
        }
    }
    components.swap(normalized);
    afterSplit();
    std::sort(components.begin(), components.end());
}

// The fast form of the split of one component not known canonical: the same parts, crops
// and images, with `current` left after the last component as the general path leaves it
// (the canonical part when there is only one, the parsed component otherwise).
void SplitBoard::appendNormalParts(const CellMask& mask, std::string& text, std::vector<std::string>& normalized,
                                   bool isLast)
{
    if (mask.empty == 0) {
        if (isLast)
            mask.writeTable(current, false);
        return;
    }
    const int group = symmetryKind();
    const std::uint64_t first = mask.partOf(mask.empty);
    if (first == mask.empty) {
        const CellMask part = mask.cropped(first).canonical(group);
        part.writeText(normalized.emplace_back(std::move(text)), true);
        if (isLast)
            part.writeTable(current, true);
        return;
    }
    if (isLast)
        mask.writeTable(current, false);
    mask.cropped(first).canonical(group).writeText(newText(normalized), true);
    for (std::uint64_t remaining = mask.empty & ~first; remaining != 0;) {
        const std::uint64_t part = mask.partOf(remaining);
        remaining &= ~part;
        mask.cropped(part).canonical(group).writeText(newText(normalized), true);
    }
}
