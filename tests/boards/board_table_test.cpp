/*
 * Pins down how BoardTable turns one table text into rows, columns, cells and a canonical flag,
 * and how it writes the text back. A text of some length that gives no usable size leaves rows at
 * 0, keeps its cells and prints one message, which printedBy captures. The writing tests cover
 * strings and character codes, and also targets that already hold something.
 */
#include "games/boards/board_table.h"

#include "board_test_helpers.h"

#include <gtest/gtest.h>

namespace {

// columns is the index of the last star even when rows is 0: "0*0*0E" gives 3 and "0*0*0*E" gives
// 5. canonical is set by a final F on a text long enough to be parsed.
struct ParseCase {
    std::string text;
    int rows;
    int columns;
    std::string cells;
    bool canonical;
    bool complains;
};

}

TEST(BoardTable, ParsesTextsIntoTheirSizeAndCells)
{
    const std::vector<ParseCase> cases = {
        {"000*0GG000000E", 4, 3, "0000GG000000", false, false},
        {"0000*00G000G0F", 3, 4, "000000G000G0", true, false},
        {"0*E", 1, 1, "0", false, false},
        {"000*E", 1, 3, "000", false, false},
        // No usable "*": the table keeps its cells but has no row.
        {"000E", 0, 0, "000", false, true},
        {"*00E", 0, 0, "00", false, true},
        {"00*0E", 0, 2, "000", false, true},
        // Cells that do not fill the size the "*" promises give no row either.
        {"0*0*0E", 0, 3, "000", false, true},
        {"0*EE", 0, 1, "0", false, true},
        {"0*0*0*E", 0, 5, "000", false, true},
        {"E*00F", 0, 1, "00", true, true},
        {"0*0", 0, 1, "00", false, true},
        // Too short to be a table: empty, silently.
        {"", 0, 0, "", false, false},
        {"0", 0, 0, "", false, false},
        {"F", 0, 0, "", false, false},
    };
    for (const ParseCase& parse : cases) {
        SCOPED_TRACE(parse.text);
        BoardTable table;
        const std::string printed = printedBy([&] { table = BoardTable(parse.text); });
        EXPECT_EQ(table.rows, parse.rows);
        EXPECT_EQ(table.columns, parse.columns);
        EXPECT_EQ(table.cells, parse.cells);
        EXPECT_EQ(table.canonical, parse.canonical);
        EXPECT_EQ(printed, parse.complains ? "incorrect Size in BoardTable::BoardTable : " + parse.text + "\n" : "");
    }
}

TEST(BoardTable, GetStringPrintsAValidTableBackUnchanged)
{
    for (const std::string text : {"000*0GG000000E", "0000*00G000G0F", "0*E", "000*F", "0*00E"}) {
        SCOPED_TRACE(text);
        const BoardTable table(text);
        // The comparison sits inside the capture, so one call to getString yields both its result
        // and its output.
        EXPECT_EQ(printedBy([&] { EXPECT_EQ(table.getString(), text); }), "");
        Line line;
        table.appendLine(line);
        EXPECT_EQ(line, lineOf(text));
    }
}

TEST(BoardTable, GetStringWithoutAFirstRowComplainsAndWritesTheCells)
{
    BoardTable table;
    printedBy([&] { table = BoardTable("000E"); });
    // With columns at 0 there is no place for the star, so getString reports the table and writes
    // just the cells and the final letter.
    EXPECT_EQ(printedBy([&] { EXPECT_EQ(table.getString(), "000E"); }), "getString error - Rows : 0 Columns : 0 000\n");
    EXPECT_EQ(printedBy([&] { EXPECT_EQ(BoardTable().getString(), "E"); }), "getString error - Rows : 0 Columns : 0 \n");

    // Here rows is 0 but columns is 2, which is enough to place the star, so nothing is printed.
    printedBy([&] { table = BoardTable("00*0E"); });
    EXPECT_EQ(printedBy([&] { EXPECT_EQ(table.getString(), "00*0E"); }), "");
}

TEST(BoardTable, WriteStringReplacesTheTextAndParseReplacesTheTable)
{
    BoardTable table("000*0GG000000E");
    std::string text = "old text";
    table.writeString(text);
    EXPECT_EQ(text, "000*0GG000000E");

    // The table held 12 cells and a false flag, so anything left over from it would show in the
    // checks below.
    table.parse("00*F");
    EXPECT_EQ(table.rows, 1);
    EXPECT_EQ(table.columns, 2);
    EXPECT_EQ(table.cells, "00");
    EXPECT_TRUE(table.canonical);
}
