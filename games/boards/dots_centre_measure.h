#ifndef VINX_GAMES_BOARDS_DOTS_CENTRE_MEASURE_H
#define VINX_GAMES_BOARDS_DOTS_CENTRE_MEASURE_H

#include <algorithm>
#include <utility>

// The last move-ordering value of a Strings-and-Coins table: how its cells gather near its
// centre lines, smaller when they do. cellAt(row, column) gives a cell's letter; the text form
// and the packed form of a position share it, so that both order their children alike.
template <typename CellAt>
int dotsCentreMeasure(int rows, int columns, const CellAt& cellAt)
{
    const int h = columns / 2;
    const auto rowCount = [&](int row) {
        if (row < 0 || row >= rows)
            return 0;
        int count = 0;
        for (int column = 0; column < columns; ++column)
            count += cellAt(row, column) != 'G';
        return count;
    };
    const auto columnCount = [&](int column) {
        if (column < 0 || column >= columns)
            return 0;
        int count = 0;
        for (int row = 0; row < rows; ++row)
            count += cellAt(row, column) != 'G';
        return count;
    };
    int c = 0;
    int n = 0;
    int p = 0;
    int q = 0;
    if (h % 2 == 1) {
        c = columnCount(h);
        n = rows == columns ? rowCount(h) : 0;
    } else {
        c = columnCount(h - 1);
        n = columnCount(h + 1);
        if (rows == columns) {
            p = rowCount(h - 1);
            q = rowCount(h + 1);
        }
        if (q < p)
            std::swap(p, q);
    }
    if (p < n)
        std::swap(n, p);
    if (q < p)
        std::swap(p, q);
    const int m1 = std::max(n, c);
    const int m2 = std::max(p, m1);
    int measure = 1000 * (512 * std::min(n, c) + 64 * std::min(p, m1) + 8 * std::min(q, m2) + std::max(q, m2));
    int f = 0;
    int e = 0;
    for (int i = 0; i < rows; ++i) {
        f += i <= rows / 2 ? 1 : -1;
        for (int j = 0; j < columns; ++j) {
            e += j <= columns / 2 ? 1 : -1;
            if (cellAt(i, j) != 'G')
                measure += f * e;
        }
    }
    return measure;
}

#endif
