#include "games/boards/table_image.h"

TableImage::TableImage(int number, int tableRows, int tableColumns)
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

std::array<bool, 8> allowedImages(int group, int rows, int columns)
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
