/*
 * Exercises Board as a list of table texts plus one working table parsed from that list. Setting a
 * position from a text or a non-empty line splits it at the table letters and loads the first
 * component. After that currentString, cellColor and symmetryDegree look at the working table,
 * while toString, toLine and draw cover the whole list. Painting is observed through a
 * RecordingPainter, which lists its calls. boardSettings() and startPosition() are shared between
 * tests, so the tests that use them first set the values they depend on.
 */
#include "games/boards/board.h"

#include "board_test_helpers.h"
#include "games/start_position.h"

#include <gtest/gtest.h>

namespace {

// Parsing a bad table prints a message, so a test that expects one calls this inside printedBy.
Board board(const std::string& text)
{
    Board game;
    game.setFromString(text);
    return game;
}

// Names the drawing of its cells after their letter, as a game with its own colours does.
class LetteredBoard : public Board {
public:
    // The caller gets a raw pointer to a new object. A clone has to be of this type to keep the
    // cellColor below.
    BaseGame* clone() const override { return new LetteredBoard(*this); }
    std::string cellColor(int row, int column) const override
    {
        // A negative row asks for the backdrop behind the cells, so it is answered before the
        // table is read with it.
        if (row < 0)
            return "lightgray";
        // The middle names make draw put a line in the cell and the Dot names a small square,
        // instead of filling it; green fills it as usual.
        switch (current.cell(row, column)) {
        case 'h':
            return "middleHor";
        case 'v':
            return "middleVert";
        case 'b':
            return "blackDot";
        case 'y':
            return "yellowDot";
        case 'r':
            return "redDot";
        default:
            return "green";
        }
    }
};

}

TEST(Board, SplitsItsStringIntoComponents)
{
    // components is the expected split and string the text rebuilt from it, so a tail without a
    // final letter and a prefix up to "K" are missing from both.
    struct Case {
        std::string text;
        std::vector<std::string> components;
        std::string string;
    };
    const std::vector<Case> cases = {
        {"000*0GG000000E", {"000*0GG000000E"}, "000*0GG000000E"},
        {"00*00E0*F0*0E", {"00*00E", "0*F", "0*0E"}, "00*00E0*F0*0E"},
        // Text after the last table letter is no table.
        {"00*00E0*0", {"00*00E"}, "00*00E"},
        {"abc", {}, ""},
        {"", {}, ""},
        // A board keeps no prefix of its own.
        {"J3K00*00E", {"00*00E"}, "00*00E"},
    };
    for (const Case& position : cases) {
        SCOPED_TRACE(position.text);
        const Board game = board(position.text);
        EXPECT_EQ(game.getComponents(), position.components);
        EXPECT_EQ(game.toString(), position.string);
    }
}

TEST(Board, ParsingLoadsTheFirstComponent)
{
    const Board game = board("000*0GG000000E00*F");
    // Three cells before the star give 3 columns, and 12 cells in all make 4 rows.
    EXPECT_EQ(game.currentTable().rows, 4);
    EXPECT_EQ(game.currentTable().columns, 3);
    EXPECT_FALSE(game.isCanonical());
    EXPECT_EQ(game.currentString(), "000*0GG000000E");
    EXPECT_EQ(game.currentLine(), lineOf("000*0GG000000E"));
}

TEST(Board, LoadComponentOutsideTheListEmptiesTheTable)
{
    Board game = board("00*00E0*F");
    game.loadComponent(1);
    EXPECT_EQ(game.currentString(), "0*F");
    EXPECT_TRUE(game.isCanonical());
    // With two components the valid indexes are 0 and 1, so these are the nearest ones outside on
    // either side.
    for (int index : {2, -1}) {
        game.loadComponent(index);
        EXPECT_EQ(game.currentTable().rows, 0);
        EXPECT_EQ(game.currentTable().columns, 0);
        EXPECT_EQ(game.currentTable().cells, "");
    }
}

TEST(Board, SaveAndRestoreTheWorkingTable)
{
    Board game = board("00*00E");
    game.saveTable();
    game.loadComponent(5);
    // The table has been emptied and its flag is now set too, so the "E" in the restored text
    // shows that cells and flag both come back.
    game.setCanonical(true);
    game.restoreTable();
    EXPECT_EQ(game.currentString(), "00*00E");
}

TEST(Board, LineIsTheCharacterCodesOfTheComponents)
{
    const Board game = board("00*00E0*F");
    EXPECT_EQ(game.toLine(), lineOf("00*00E0*F"));
    // toLine covers both components and yet leaves the first one as the working table.
    EXPECT_EQ(game.currentString(), "00*00E");

    Board fromLine;
    fromLine.setFromLine(lineOf("0*0E000*F"));
    EXPECT_EQ(fromLine.getComponents(), (std::vector<std::string>{"0*0E", "000*F"}));
    EXPECT_EQ(fromLine.currentString(), "0*0E");

    // A line has no prefix: "K" is a cell like any other.
    fromLine.setFromLine(lineOf("0K*00E"));
    EXPECT_EQ(fromLine.toString(), "0K*00E");
}

TEST(Board, AnEmptyLineLeavesTheWorkingTable)
{
    Board game = board("00*00E");
    game.setFromLine(Line{});
    // The list is emptied but nothing is loaded in its place, so currentString alone does not tell
    // whether the board holds a position.
    EXPECT_TRUE(game.getComponents().empty());
    EXPECT_EQ(game.currentString(), "00*00E");
}

TEST(Board, EmptyBoardString)
{
    // A 4 by 4 board is a first row of 4, the star and the other 12 cells; with one row the star
    // is followed directly by the letter.
    EXPECT_EQ(Board::emptyBoardString(4, 4), "0000*000000000000E");
    EXPECT_EQ(Board::emptyBoardString(1, 3), "000*E");
    EXPECT_EQ(Board::emptyBoardString(2, 1), "0*0E");
}

TEST(Board, SymmetryDegree)
{
    // The degree grades the share of cells that match their counterpart, summed over the images of
    // the group. For "0G0*000E" in group 2, the left-right flip matches 6 cells, the top-bottom
    // flip 4 and the half-turn 4, which makes 14 of 18 and degree 2. A full match gives 3.
    struct Case {
        std::string text;
        int group;
        int degree;
    };
    // In group 2, "0G*G0E" matches under the half-turn only, 4 cells of 12, and falls to degree 1.
    const std::vector<Case> cases = {
        {Board::emptyBoardString(4, 4), 0, 3},
        {Board::emptyBoardString(4, 4), 2, 3},
        {Board::emptyBoardString(4, 4), 4, 3},
        {Board::emptyBoardString(2, 5), 4, 3},
        // 14 matching cells out of 18.
        {"0G0*000E", 2, 2},
        {"0G0*000E", 0, 3},
        {"0G0*000E", 1, 2},
        {"0G0*000E", 3, 3},
        // 30 out of 42.
        {"0G0*000E", 4, 2},
        // 26 out of 36.
        {"000*0GG000000E", 2, 2},
        {"0G*G0E", 2, 1},
        {"0G*GGE", 1, 1},
    };
    for (const Case& position : cases) {
        SCOPED_TRACE(position.text + " group " + std::to_string(position.group));
        const Board game = board(position.text);
        EXPECT_EQ(printedBy([&] { EXPECT_EQ(game.symmetryDegree(position.group), position.degree); }), "");
    }
}

TEST(Board, SymmetryDegreeOfAnEmptyTableWarns)
{
    const std::string warning = "Warning : call of Board::symmetryDegree with an incorrect board\nboarlist.size : ";
    EXPECT_EQ(printedBy([] { EXPECT_EQ(Board().symmetryDegree(2), 0); }), warning + "0\n");
    // The warning depends on the working table, not on the list: the first component has no usable
    // size, so the degree is 0 although the second is valid. Parsing happens inside the capture,
    // which puts its message first.
    EXPECT_EQ(printedBy([&] { EXPECT_EQ(board("0000E0*F").symmetryDegree(2), 0); }),
              "incorrect Size in BoardTable::BoardTable : 0000E\n" + warning + "2\n");
    // A group without images compares nothing.
    const Board square = board("00*00E");
    EXPECT_EQ(printedBy([&] { EXPECT_EQ(square.symmetryDegree(5), 0); }), warning + "1\n");
}

TEST(Board, CellColors)
{
    const Board game = board("0B*WGE");
    // Row and column both at -1 stand for the backdrop. The other places outside the table tried
    // below come out gray, the same as a "G" cell.
    EXPECT_EQ(game.cellColor(-1, -1), "black");
    EXPECT_EQ(game.cellColor(0, 0), "white");
    EXPECT_EQ(game.cellColor(0, 1), "red");
    EXPECT_EQ(game.cellColor(1, 0), "blue");
    EXPECT_EQ(game.cellColor(1, 1), "gray");
    EXPECT_EQ(game.cellColor(2, 0), "gray");
    EXPECT_EQ(game.cellColor(-1, 3), "gray");
}

TEST(Board, MeasuringGivesTheTallestComponent)
{
    // Components stand side by side, so the tallest one decides: "0*00E" has 3 rows of 12 and
    // gives 36. No painter is set, as measuring needs none.
    for (const auto& [text, height] : std::vector<std::pair<std::string, int>>{
             {"0*00E00*F", 36}, {"00*F", 12}, {"", 0}}) {
        SCOPED_TRACE(text);
        DrawingRecord record;
        record.cellSize = 12;
        record.measuring = true;
        board(text).draw(record);
        EXPECT_EQ(record.height, height);
    }
}

TEST(Board, PaintsComponentsFromLeftToRight)
{
    DrawingRecord record;
    auto painter = std::make_unique<RecordingPainter>();
    // The reference is taken before the painter moves into record, which owns it from then on, so
    // calls may be used only while record holds that painter.
    RecordingPainter& calls = *painter;
    record.painter = std::move(painter);
    const Board game = board("0B*WGE0*F");
    game.draw(record);
    // A cell is 10 wide here and filled as 9 by 9 starting 1 inside, so the backdrop shows through
    // as grid lines. The second component starts at 30, after a width of 20 and a gap of 10.
    EXPECT_EQ(calls.calls, (std::vector<std::string>{
                               "rect 0 0 20 20",
                               "fill 0 0 20 20 black",
                               "fill 1 1 9 9 white",
                               "fill 11 1 9 9 red",
                               "fill 1 11 9 9 blue",
                               "fill 11 11 9 9 gray",
                               "rect 30 0 10 10",
                               "fill 30 0 10 10 black",
                               "fill 31 1 9 9 white",
                           }));
    EXPECT_EQ(record.height, 0);
    // Painting works on a copy: the game still sees its first component.
    EXPECT_EQ(game.currentString(), "0B*WGE");
}

TEST(Board, PaintsLinesAndDotsOfDerivedGames)
{
    DrawingRecord record;
    auto painter = std::make_unique<RecordingPainter>();
    RecordingPainter& calls = *painter;
    record.painter = std::move(painter);
    LetteredBoard game;
    // The two adjacent literals are one string to the compiler; the split marks where the second
    // component begins.
    game.setFromString("0*0F" "hvr*byhE");
    game.draw(record);
    // With x and y the corner of a cell, "h" draws from (x + 1, y + 7) to (x + 12, y + 7), "v"
    // from (x + 6, y + 1) to (x + 6, y + 12), and a dot fills 7 by 7 from 3 inside. The second
    // component starts at 20, so "r" in its third column has x = 40 and is filled at 43 3.
    EXPECT_EQ(calls.calls, (std::vector<std::string>{
                               "rect 0 0 10 20",
                               "fill 0 0 10 20 lightgray",
                               "fill 1 1 9 9 green",
                               "fill 1 11 9 9 green",
                               "rect 20 0 30 20",
                               "fill 20 0 30 20 lightgray",
                               "line 21 7 32 7 black 2",
                               "line 36 1 36 12 black 2",
                               "fill 43 3 7 7 red",
                               "fill 23 13 7 7 black",
                               "fill 33 13 7 7 yellow",
                               "line 41 17 52 17 black 2",
                           }));
}

TEST(Board, DrawingWithoutPainterPaintsNothing)
{
    // The record has no painter and is not measuring, so draw has to return with the height
    // unchanged.
    DrawingRecord record;
    board("00*00E").draw(record);
    EXPECT_EQ(record.height, 0);
}

TEST(BoardSettingsTest, TabHoldsTheBoardParameters)
{
    // The number fields are expected at 4 and 7, not at the 3 and 2 set here, which reach the text
    // field as the empty board "00*0000E".
    boardSettings().rows = 3;
    boardSettings().columns = 2;
    const Interface tab = Board().interface();
    EXPECT_EQ(tab.name, "Board");
    // A wrong count ends the test, because the loop below indexes the parameters directly and
    // would read past the end of a shorter list.
    ASSERT_EQ(tab.parameters.size(), 7u);
    struct Entry {
        int kind;
        int row;
        int column;
        int columnSpan;
        std::string text;
        std::string linkName;
    };
    // Entries follow the order of the parameters in the tab. An empty linkName marks one without a
    // link: of the two radio buttons only the first carries isClassicPosition.
    const std::vector<Entry> entries = {
        {Parameter::Label, 0, 0, 1, "Board rows :", ""},
        {Parameter::Integer, 0, 1, 1, "", "BoardRows"},
        {Parameter::Label, 0, 2, 1, "Board columns :", ""},
        {Parameter::Integer, 0, 3, 1, "", "BoardColumns"},
        {Parameter::Radio, 1, 0, 1, "Classic empty position", "isClassicPosition"},
        {Parameter::Radio, 2, 0, 1, "Given start position", ""},
        {Parameter::TextField, 2, 1, 3, "00*0000E", "GivenPosition"},
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        const Parameter& parameter = tab.parameters[i];
        EXPECT_EQ(parameter.kind, entries[i].kind);
        EXPECT_EQ(parameter.row, entries[i].row);
        EXPECT_EQ(parameter.column, entries[i].column);
        EXPECT_EQ(parameter.rowSpan, 1);
        EXPECT_EQ(parameter.columnSpan, entries[i].columnSpan);
        EXPECT_EQ(parameter.text, entries[i].text);
        EXPECT_EQ(parameter.linkName, entries[i].linkName);
    }
    EXPECT_EQ(tab.parameters[1].minimum, 1);
    EXPECT_EQ(tab.parameters[1].maximum, 30);
    EXPECT_EQ(tab.parameters[1].intValue, 4);
    EXPECT_EQ(tab.parameters[3].intValue, 7);
    EXPECT_TRUE(tab.parameters[4].boolValue);
    EXPECT_FALSE(tab.parameters[5].boolValue);

    // Applying writes the parameter values into the settings they link to, so rows and columns go
    // from 3 and 2 to 4 and 7.
    tab.applyToLinks();
    EXPECT_EQ(boardSettings().rows, 4);
    EXPECT_EQ(boardSettings().columns, 7);
    EXPECT_TRUE(boardSettings().isClassicPosition);
    EXPECT_EQ(boardSettings().givenPosition, "00*0000E");
}

TEST(BoardSettingsTest, StartUpTextFieldIsTheEmptyFourByFourBoard)
{
    // A new BoardSettings is built for each check, because the shared one keeps what other tests
    // have written to it.
    EXPECT_EQ(BoardSettings().givenPosition, "0000*000000000000E");
    EXPECT_EQ(Board::emptyBoardString(BoardSettings().rows, BoardSettings().columns), "0000*000000000000E");
}

TEST(BoardSettingsTest, PublishesTheClassicOrTheFirstGivenComponent)
{
    // isString starts out true so that the check below shows publishing clears it.
    startPosition().isString = true;
    boardSettings().rows = 2;
    boardSettings().columns = 3;
    boardSettings().isClassicPosition = true;
    Board().publishStartPosition();
    EXPECT_EQ(startPosition().line, lineOf("000*000E"));
    EXPECT_FALSE(startPosition().isString);

    boardSettings().isClassicPosition = false;
    // Two components are given, and "0*F" must not reach the published line.
    boardSettings().givenPosition = "0G*00E0*F";
    Board().publishStartPosition();
    EXPECT_EQ(startPosition().line, lineOf("0G*00E"));
}
