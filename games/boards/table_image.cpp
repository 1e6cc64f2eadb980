/*
 * Turns an image number into a start cell and two signed strides for walking the table in that
 * image's order.
 */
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
        // Image 5 of a 2 × 3 table has start 3, rowStep 1 and columnStep -3, so its first row
        // reads cells 3, 0.
        rowStep = across;
        columnStep = down;
        rows = tableColumns;
        columns = tableRows;
    }
}
