/*
 * Feeds typed, malformed and random texts to the Cram game and to cramTextFault, and checks what
 * is parsed, printed and normalised. Complaints about a bad table are printed rather than
 * returned, so printedBy captures them. randomText builds partly valid texts, and exercise runs a
 * game through its operations, leaving it in normal form. Both sides meet in the last test: a text
 * that cramTextFault accepts must be computed without any output, and the normal forms it leads to
 * must be empty or accepted in turn.
 */
#include "games/boards/cram.h"
#include "games/boards/cram_text_check.h"

#include "board_test_helpers.h"
#include "vocabulary/move_ordering.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Runs every operation a typed or stored position goes through.
void exercise(Cram& game)
{
    MoveOrdering ordering;
    game.fillMoveOrdering(ordering);
    EXPECT_EQ(ordering.param.size(), 5u);
    game.isTerminal();
    game.sizeText();
    game.toLine();
    game.lineComponents();
    game.symmetryDegree(2);
    DrawingRecord record;
    record.painter = std::make_unique<RecordingPainter>();
    game.draw(record);
    // The same record is drawn a second time in measuring mode, so that painting and measuring
    // both run.
    record.measuring = true;
    game.draw(record);
    game.computeStringChildren();
    // normalize rewrites the position, so it comes last: the calls above see the text as it was
    // set, and the caller can read the normal form from toString.
    game.normalize();
}

// A few tables, well formed or not, then a few random edits: cells changed, punctuation
// moved, bytes from outside the board alphabet.
std::string randomText(std::mt19937& random)
{
    static const std::string letters = "0000GGX\xff**EFK";
    const auto below = [&random](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); };
    // Three times in four the character comes from letters, where repetition gives some characters
    // more weight; otherwise it is any of the 256 byte values, zero included.
    const auto anyCharacter = [&] { return below(4) ? letters[below(static_cast<int>(letters.size()))] : static_cast<char>(below(256)); };
    std::string text;
    for (int tables = below(4); tables > 0; --tables) {
        const int rows = 1 + below(4);
        const int columns = 1 + below(5);
        for (int cell = 0; cell < rows * columns; ++cell) {
            if (cell == columns)
                text += '*';
            text += "00000GGX"[below(8)];
        }
        text += rows == 1 ? "*" : "";
        text += below(4) ? 'E' : 'F';
    }
    // Half of the texts skip the edits and a quarter of the others draw 0 of them, so five in
    // eight stay as built.
    for (int edits = below(2) ? below(4) : 0; edits > 0; --edits) {
        // at may equal the length. That is a valid place to insert, and the only one in an empty
        // text, but not to erase or overwrite, so those two cases test it again.
        const int at = below(static_cast<int>(text.size()) + 1);
        switch (below(3)) {
        case 0:
            text.insert(text.begin() + at, anyCharacter());
            break;
        case 1:
            if (at < static_cast<int>(text.size()))
                text.erase(text.begin() + at);
            break;
        default:
            if (at < static_cast<int>(text.size()))
                text[at] = anyCharacter();
            break;
        }
    }
    return text;
}

}

TEST(BoardInput, TypedTextsParseToWhatTheyHold)
{
    // printed is what setFromString writes out, string is the position read back, and normal is
    // the position after normalize. A bad table is still present in string but gone from normal.
    struct Case {
        std::string text;
        std::string printed;
        std::string string;
        std::string normal;
    };
    const std::string incorrect = "incorrect Size in BoardTable::BoardTable : ";
    // Some literals are split because a hex escape takes in every hex digit that follows it:
    // without the split, "\x01" and "0E" would read as one escape. In the last case the normal
    // form has the two rows of the 2 by 2 table exchanged.
    const std::vector<Case> cases = {
        {"", "", "", ""},
        {"0000", "", "", ""},
        {"0000*000", "", "", ""},
        // Rows of unequal length, or no "*": the table has no row and disappears.
        {"0000*000E", incorrect + "0000*000E\n", "0000*000E", ""},
        {"000E", incorrect + "000E\n", "000E", ""},
        {"0*0*0E", incorrect + "0*0*0E\n", "0*0*0E", ""},
        {"*E00*00E", incorrect + "*E\n", "*E00*00E", "00*00F"},
        // Characters outside the board alphabet are cells like any other.
        {"0\xff*\x01" "0E", "", "0\xff*\x01" "0E", "\x01" "0*0\xff" "F"},
    };
    for (const Case& position : cases) {
        SCOPED_TRACE(position.text);
        Cram game;
        EXPECT_EQ(printedBy([&] { game.setFromString(position.text); }), position.printed);
        EXPECT_EQ(game.toString(), position.string);
        // Whatever normalize prints is captured and dropped; only the resulting text is part of
        // the case.
        printedBy([&] { game.normalize(); });
        EXPECT_EQ(game.toString(), position.normal);
    }
}

TEST(BoardInput, ABadComponentHasNoMove)
{
    Cram game;
    printedBy([&] {
        game.setFromString("0000*000E");
        game.computeStringChildren();
        EXPECT_TRUE(game.isTerminal());
    });
    EXPECT_TRUE(game.getStringChildren().empty());
    // The size still counts the cells of the bad table, 4 + 3 = 7, although it has no row to play
    // on.
    EXPECT_EQ(game.sizeText(), "7");
}

TEST(BoardInput, ALongPartDoesNotExhaustTheStack)
{
    // All 200000 open cells form one part, so labelling them with one nested call per cell would
    // go 200000 levels deep.
    const std::string row(200000, '0');
    Cram game = cram(row + "*E");
    EXPECT_EQ(game.labelParts(), 1);
    game.normalize();
    // Flips leave a uniform row unchanged, so only the final letter differs, F in place of E.
    EXPECT_EQ(game.toString(), row + "*F");
}

TEST(BoardInput, RandomTextsNeverBreakTheBoardAndNormalizeIsStable)
{
    std::mt19937 random(12345);
    int stable = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        const std::string text = randomText(random);
        // PrintToString escapes unprintable bytes, which these texts may contain.
        SCOPED_TRACE(testing::PrintToString(text));
        Cram game;
        const std::string complaints = printedBy([&] {
            game.setFromString(text);
            exercise(game);
        });
        printedBy([&] {
            Line line = lineOf(text);
            // The added code runs from 4096 to 7095, above any byte value, so the line holds
            // something that no text could. Its output is dropped: the game has to get through
            // exercise.
            line.push_back(0x1000 + trial);
            Cram fromLine;
            fromLine.setFromLine(line);
            exercise(fromLine);
        });
        // A table without a usable size keeps its "F" as typed, so only what parses is stable.
        if (!complaints.empty())
            continue;
        // exercise has already normalised game, so this is a normal form, and normalising it once
        // more must change nothing.
        const std::string normal = game.toString();
        EXPECT_EQ(normalForm(normal), normal);
        // An empty result is stable trivially and is not counted.
        stable += !normal.empty();
    }
    // The texts must reach the interesting paths, not only the empty position.
    EXPECT_GT(stable, 1000);
}

TEST(BoardInput, TheCramTextCheckRefusesWhatTheGameDoesNotWrite)
{
    // fault is the expected beginning of the message. Positions count from 1 over the whole text:
    // in "0*0E0" the second table starts at index 4 and is reported as character 5.
    struct Case {
        std::string text;
        std::string fault;
    };
    // The text with a zero byte is built with an explicit length, because a plain literal would be
    // cut at that byte.
    const Case cases[] = {
        {"", "the position is empty"},
        {"0*", "the table starting at character 1 has no final \"E\""},
        {"00*00", "the table starting at character 1 has no final \"E\""},
        {"*", "the first row of the table starting at character 1 has no cell"},
        {"*E00*00E", "the first row of the table starting at character 1 has no cell"},
        {"E", "the table starting at character 1 has no \"*\" after its first row"},
        {"000E", "the table starting at character 1 has no \"*\" after its first row"},
        {"0E0", "the table starting at character 1 has no \"*\" after its first row"},
        {"0*0E0", "the table starting at character 5 has no \"*\" after its first row"},
        {"00*0xE", "unexpected 'x' at character 5 (a cell is \"0\" or \"G\")"},
        {"00 *00E", "unexpected blank at character 3"},
        {"0*0*0E", "unexpected '*' at character 4"},
        {"K00*00E", "unexpected 'K' at character 1"},
        {"00*00E\n", "unexpected byte 0x0a at character 7"},
        {std::string("0*\0E", 4), "unexpected byte 0x00 at character 3"},
        {"0\xff*00E", "unexpected byte 0xff at character 2"},
        {"00*000E", "the table starting at character 1 has 3 cells after its first row of 2, not whole rows"},
        {"0*0E000*0E", "the table starting at character 5 has 1 cells after its first row of 3, not whole rows"},
    };
    // rfind with position 0 can match only at the start, so it returns 0 when the message begins
    // with fault and npos otherwise.
    for (const Case& c : cases)
        EXPECT_EQ(cramTextFault(c.text).rfind(c.fault, 0), 0u)
            << testing::PrintToString(c.text) << " gives: " << cramTextFault(c.text);
    // Accepted texts give an empty fault. Both final letters are among them, as are tables of one
    // row and of one column.
    for (const char* text : {"00*00E", "00*00F", "000*E", "0*E", "G*E", "0*0E00*00F", "0000*000000000000E",
                             "000*0GG000000E", "0G0*GGG0G0E"})
        EXPECT_EQ(cramTextFault(text), "") << text;
}

TEST(BoardInput, RandomTextsAreRefusedOrComputedWithoutAMessage)
{
    std::mt19937 random(2718);
    int accepted = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        const std::string text = randomText(random);
        if (!cramTextFault(text).empty())
            continue;
        ++accepted;
        SCOPED_TRACE(text);
        std::vector<std::string> normalForms;
        // Parsing, normalising and the children all run inside one capture, so a complaint at any
        // of these stages shows in printed. The children are those of the normalised position.
        const std::string printed = printedBy([&] {
            Cram game = cram(text);
            game.normalize();
            normalForms.push_back(game.toString());
            game.computeStringChildren();
            for (const std::string_view child : game.getStringChildren())
                normalForms.push_back(normalForm(std::string(child)));
        });
        EXPECT_EQ(printed, "");
        // What the databases store reads back as a position; no component is the empty one.
        for (const std::string& normal : normalForms)
            EXPECT_TRUE(normal.empty() || cramTextFault(normal).empty()) << normal;
    }
    // More than a tenth of the 20000 texts must pass the check, or the loop would show little.
    EXPECT_GT(accepted, 2000);
}
