#ifndef VINX_GAMES_BOARDS_PACKED_DOTS_H
#define VINX_GAMES_BOARDS_PACKED_DOTS_H

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct MoveOrdering;
class PackedDots;

// What receives the children of a packed position, one after another; answering true
// ends the walk.
class PackedChildVisitor {
public:
    virtual bool visit(const PackedDots& child) = 0;

protected:
    ~PackedChildVisitor() = default;
};

// A Strings-and-Coins position as one fixed-size value: its tables, each a few bytes of
// cells in a shared pool, with the letters of the text form. The moves, the chain opening,
// the normal form and the simplifications run on it as DotsAndBoxes runs them on its
// texts, and give the same positions, so that the text written from it is the key the
// text path would write. Nothing here allocates.
class PackedDots {
public:
    static constexpr int maxTables = 48;
    static constexpr int maxCells = 480;

    // Coins the player to move takes before moving: those a move hands over for a child,
    // those the simplifications credit for a normal form.
    int freeCoins = 0;

    // Reads a board text without prefix; false when it is no plain table list or does not
    // fit, and the text path is to be used.
    bool read(std::string_view board);
    // The board text, without prefix, as DotsAndBoxes writes it.
    void write(std::string& text) const;

    int tableCount() const { return count; }
    int coinCount() const;
    // As DotsAndBoxes::scoreRange(false): the coins in the high byte, the ultra-weak
    // minimum in the low byte.
    int scoreRange() const;
    // The four ordering values of DotsAndBoxes::fillMoveOrdering, appended to param.
    void fillMoveOrdering(MoveOrdering& ordering) const;

    // The normal form of DotsAndBoxes::normalize, written into normal; false when it does
    // not fit. normal.freeCoins holds the coins the simplifications credit.
    bool normalizeInto(PackedDots& normal) const;
    // The children of DotsAndBoxes::computeStringChildren with chain opening, each with the
    // coins it hands over in freeCoins, not normalised and possibly repeated; false when a
    // child does not fit.
    bool visitChildren(PackedChildVisitor& visitor) const;

private:
    struct Table {
        std::uint16_t offset = 0;
        std::uint8_t rows = 0;
        std::uint8_t columns = 0;
        bool canonical = false;

        int cellCount() const { return rows * columns; }
    };

    std::array<Table, maxTables> tables{};
    std::array<char, maxCells> cells;
    int count = 0;
    int used = 0;

    char* cellsOf(int index) { return cells.data() + tables[index].offset; }
    const char* cellsOf(int index) const { return cells.data() + tables[index].offset; }
    bool isPendingShape(int index) const;
    // Room for one more table of that many cells; its cells follow the last table's.
    bool appendTable(int rows, int columns, bool canonical);
    void dropLastTable();
    // The texts of two tables compared as std::string compares them.
    bool textBefore(int first, int second) const;

    // Steps of normalizeInto: the parts of table index appended to normal, each then
    // simplified; the smallest image of a table appended as a canonical table; the
    // caterpillar or the right angles of the last table.
    bool appendParts(int index, PackedDots& normal) const;
    bool appendSmallParts(int index, PackedDots& normal) const;
    bool appendCanonical(const char* source, int rows, int columns);
    bool simplifyLast();
    void dropLonePairs();
    void sortTables();

    // Steps of visitChildren.
    bool takePendingPairs(PackedChildVisitor& visitor, bool& stop);
    bool visitCuts(int index, PackedChildVisitor& visitor, int& cuts, bool& stop);
};

// A node's position is read into one and each child is normalised into another: a few
// hundred bytes, copied once per node.
static_assert(sizeof(PackedDots) <= 800);

#endif
