// Prints partly played Dots-and-Boxes boards, the American start of rows x columns boxes
// with a number of lines already drawn, as the Score kind's position texts, one a line.
// The line sets are drawn at random by a fixed seed among those that leave no box with
// three or four lines drawn (no box completed, none to take), so that each run prints
// the same boards.
//
//   dots_steps ROWS COLUMNS DRAWN COUNT [SEED]

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace {

// Lines first horizontal, row by row of lines, then vertical.
class LineSet {
public:
    LineSet(int rows, int columns) : rows(rows), columns(columns) {}

    int lineCount() const { return (rows + 1) * columns + rows * (columns + 1); }

    // The number of drawn lines around the box.
    int drawnAround(const std::vector<bool>& drawn, int row, int column) const
    {
        return drawn[horizontal(row, column)] + drawn[horizontal(row + 1, column)] + drawn[vertical(row, column)]
            + drawn[vertical(row, column + 1)];
    }

    bool leavesNoBoxToTake(const std::vector<bool>& drawn) const
    {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                if (drawnAround(drawn, r, c) >= 3)
                    return false;
        return true;
    }

    // The board as the game's table: coins by their undrawn border lines, strings
    // between boxes, "G" for drawn lines and dots.
    std::string table(const std::vector<bool>& drawn) const
    {
        const int tableColumns = 2 * columns - 1;
        std::string cells((2 * rows - 1) * tableColumns, 'G');
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                int arrows = 0;
                arrows += r == 0 && !drawn[horizontal(0, c)];
                arrows += r == rows - 1 && !drawn[horizontal(rows, c)];
                arrows += c == 0 && !drawn[vertical(r, 0)];
                arrows += c == columns - 1 && !drawn[vertical(r, columns)];
                cells[2 * r * tableColumns + 2 * c] = "CBA"[arrows];
                if (c + 1 < columns && !drawn[vertical(r, c + 1)])
                    cells[2 * r * tableColumns + 2 * c + 1] = 'L';
                if (r + 1 < rows && !drawn[horizontal(r + 1, c)])
                    cells[(2 * r + 1) * tableColumns + 2 * c] = 'L';
            }
        }
        return cells.substr(0, tableColumns) + "*" + cells.substr(tableColumns) + "E";
    }

private:
    int horizontal(int lineRow, int column) const { return lineRow * columns + column; }
    int vertical(int row, int lineColumn) const { return (rows + 1) * columns + row * (columns + 1) + lineColumn; }

    int rows;
    int columns;
};

}

int main(int argc, char** argv)
{
    if (argc < 5 || argc > 6) {
        std::cerr << "usage: dots_steps ROWS COLUMNS DRAWN COUNT [SEED]\n";
        return 2;
    }
    const int rows = std::atoi(argv[1]);
    const int columns = std::atoi(argv[2]);
    const int drawnCount = std::atoi(argv[3]);
    const int count = std::atoi(argv[4]);
    const unsigned seed = argc == 6 ? static_cast<unsigned>(std::atoi(argv[5])) : 2027u;
    const LineSet lines(rows, columns);
    if (rows < 2 || columns < 2 || drawnCount < 0 || drawnCount > lines.lineCount() || count < 0) {
        std::cerr << "dots_steps: no such boards\n";
        return 2;
    }
    std::mt19937 random(seed);
    std::vector<int> order(lines.lineCount());
    for (int printed = 0, tries = 0; printed < count; ++tries) {
        if (tries > 1000000) {
            std::cerr << "dots_steps: too few line sets leave no box to take\n";
            return 1;
        }
        // The first lines of a random shuffle: every set of that size is as likely.
        for (int i = 0; i < lines.lineCount(); ++i)
            order[i] = i;
        for (int i = lines.lineCount() - 1; i > 0; --i)
            std::swap(order[i], order[std::uniform_int_distribution<int>(0, i)(random)]);
        std::vector<bool> drawn(lines.lineCount(), false);
        for (int i = 0; i < drawnCount; ++i)
            drawn[order[i]] = true;
        if (!lines.leavesNoBoxToTake(drawn))
            continue;
        std::cout << lines.table(drawn) << "\n";
        ++printed;
    }
    return 0;
}
