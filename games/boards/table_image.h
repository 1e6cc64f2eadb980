#ifndef VINX_GAMES_BOARDS_TABLE_IMAGE_H
#define VINX_GAMES_BOARDS_TABLE_IMAGE_H

#include <array>

// How one of the eight symmetric images of a rows × columns table reads the table:
// image cell (i, j) is the table's cell start + i × rowStep + j × columnStep.
// Images 0 to 3 keep the dimensions, images 4 to 7 exchange rows and columns:
//   0 (i, j)  1 (rows-1-i, j)  2 (i, columns-1-j)  3 (rows-1-i, columns-1-j)
//   4 (j, i)  5 (rows-1-j, i)  6 (j, columns-1-i)  7 (rows-1-j, columns-1-i)
struct TableImage {
    int start = 0;
    int rowStep = 0;
    int columnStep = 0;
    int rows = 0;
    int columns = 0;

    TableImage() = default;
    // Inline: the canonical forms build the images of every table they meet.
    TableImage(int number, int tableRows, int tableColumns)
    {
        const bool lastRow = number == 1 || number == 3 || number == 5 || number == 7;
        const bool lastColumn = number == 2 || number == 3 || number == 6 || number == 7;
        const int down = lastRow ? -tableColumns : tableColumns;
        const int across = lastColumn ? -1 : 1;
        start = (lastRow ? (tableRows - 1) * tableColumns : 0) + (lastColumn ? tableColumns - 1 : 0);
        if (number < 4) {
            rowStep = down;
            columnStep = across;
            rows = tableRows;
            columns = tableColumns;
        } else {
            rowStep = across;
            columnStep = down;
            rows = tableColumns;
            columns = tableRows;
        }
    }

    int source(int row, int column) const { return start + row * rowStep + column * columnStep; }
};

// Which of the eight images a canonical form may take under the symmetry group (0 mirror,
// 1 upside-down, 2 both and the half turn, 3 and more the whole group): the full group never
// lets the canonical table have more rows than columns.
inline std::array<bool, 8> allowedImages(int group, int rows, int columns)
{
    std::array<bool, 8> allowed{};
    allowed[0] = true;
    allowed[1] = group >= 1;
    allowed[2] = group == 0 || group >= 2;
    allowed[3] = group >= 2;
    for (int number = 4; number < 8; ++number)
        allowed[number] = group >= 3 && rows >= columns;
    if (rows > columns && group >= 3)
        for (int number = 0; number < 4; ++number)
            allowed[number] = false;
    return allowed;
}

#endif
