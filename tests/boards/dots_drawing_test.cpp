#include "games/boards/dots_and_boxes.h"
#include "games/boards/dots_drawing.h"

#include "board_test_helpers.h"
#include "games/drawing_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

struct DrawingCase {
    const char* position;
    int boxRows;
    int boxColumns;
    int takenBoxes;
};

std::size_t countStartingWith(const std::vector<std::string>& calls, const std::string& start)
{
    return static_cast<std::size_t>(
        std::count_if(calls.begin(), calls.end(), [&](const std::string& call) { return call.rfind(start, 0) == 0; }));
}

std::vector<std::string> drawingCalls(const std::string& position)
{
    DotsAndBoxes game;
    game.setFromString(position);
    DrawingRecord record;
    auto painter = std::make_unique<RecordingPainter>();
    RecordingPainter* recording = painter.get();
    record.painter = std::move(painter);
    game.draw(record);
    return recording->calls;
}

}

// A player reads the board: every line that no longer stands for a string or an arrow is
// drawn, every dot stands, and each taken box is shaded.
TEST(DotsDrawingTest, DrawsWholeBoardsAsAPlayerSeesThem)
{
    const DrawingCase cases[] = {
        {"ALA*LGLALAE", 2, 2, 0},                  // American: no line drawn
        {"CLC*LGLCLCE", 2, 2, 0},                  // Swedish: the border drawn
        {"BLA*LGLCLBE", 2, 2, 0},                  // Icelandic: left and bottom drawn
        {"GGBLA*GGLGLBLCLBLGLGLALBLAE", 3, 3, 1},  // the top-left box taken
        {"ALBGA*LGLGLALBLAE", 2, 3, 0},
    };
    for (const DrawingCase& example : cases) {
        SCOPED_TRACE(example.position);
        DotsAndBoxes game;
        game.setFromString(example.position);
        const std::vector<std::string> calls = drawingCalls(example.position);
        const int lines = example.boxRows * (example.boxColumns + 1) + example.boxColumns * (example.boxRows + 1);
        EXPECT_EQ(countStartingWith(calls, "line "), static_cast<std::size_t>(lines - std::stoi(game.sizeText())));
        EXPECT_EQ(countStartingWith(calls, "fill ") - countStartingWith(calls, "fill 0 0 "),
                  static_cast<std::size_t>((example.boxRows + 1) * (example.boxColumns + 1) + example.takenBoxes));
        EXPECT_EQ(static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                                 [](const std::string& call) { return call.ends_with(" silver"); })),
                  example.takenBoxes);

        DrawingRecord measure;
        measure.measuring = true;
        game.draw(measure);
        EXPECT_EQ(measure.height, example.boxRows * 20 + 10);
    }
}

// The Icelandic start has its left and bottom sides drawn, where its arrows are missing.
TEST(DotsDrawingTest, PutsTheDrawnBorderLinesWhereTheArrowsAreMissing)
{
    const std::vector<std::string> calls = drawingCalls("BLA*LGLCLBE");
    const std::string left = "line 5 5 5 25 black 2";
    const std::string bottom = "line 5 45 25 45 black 2";
    const std::string top = "line 5 5 25 5 black 2";
    EXPECT_NE(std::find(calls.begin(), calls.end(), left), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), bottom), calls.end());
    EXPECT_EQ(std::find(calls.begin(), calls.end(), top), calls.end());
}

// Chains and coins that the simplifications left keep the coin drawing of their table.
TEST(DotsDrawingTest, KeepsTheCoinDrawingForOtherShapes)
{
    for (const char* shape : {"BLCLCLB*E", "ALA*LGLALAEALA*LGLALAE", "BLC*F"}) {
        SCOPED_TRACE(shape);
        const std::vector<std::string> calls = drawingCalls(shape);
        EXPECT_GT(countStartingWith(calls, "rect "), 0u);
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& call) { return call.ends_with(" white"); }),
                  0);
    }
}

// A pending pair beside a board leaves the board drawn as one, the same as without the pair.
TEST(DotsDrawingTest, DrawsTheBoardBesideItsPendingPair)
{
    for (const char* pending : {"BLC*F", "CLCLCLC*F"}) {
        SCOPED_TRACE(pending);
        EXPECT_EQ(drawingCalls(std::string("J2KGGBLA*GGLGLBLCLBLGLGLALBLAE") + pending),
                  drawingCalls("GGBLA*GGLGLBLCLBLGLGLALBLAE"));
    }
}

// What the picture cannot show: the prefix's boxes, the pending coins, and that a
// position is drawn as coins because it is no board.
TEST(DotsDrawingTest, NotesWhatThePictureCannotShow)
{
    struct NotesCase {
        const char* position;
        int wonBoxes;
        int pendingBoxes;
        bool coinDrawing;
        std::vector<std::string> lines;
    };
    const NotesCase cases[] = {
        {"ALBLA*LGLGLBLCLBLGLGLALBLAE", 0, 0, false, {}},
        {"J3KGGBLA*GGLGLBLCLBLGLGLALBLAE", 3, 0, false, {"player to move has won 3"}},
        {"J2KGGG*GGGGGGEBLC*F", 2, 2, false, {"player to move has won 2", "pending pair: 2 boxes"}},
        {"ALA*LGLALAECLCLCLC*F", 0, 4, false, {"pending pairs: 4 boxes"}},
        {"J1KBLCLCLB*E", 1, 0, true, {"player to move has won 1", "simplified: chains and coins"}},
        {"ALA*LGLALAEALA*LGLALAE", 0, 0, true, {"simplified: chains and coins"}},
        {"J4K", 4, 0, false, {"player to move has won 4"}},
    };
    for (const NotesCase& example : cases) {
        SCOPED_TRACE(example.position);
        const DotsDrawingNotes notes = dotsDrawingNotes(example.position);
        EXPECT_EQ(notes.wonBoxes, example.wonBoxes);
        EXPECT_EQ(notes.pendingBoxes, example.pendingBoxes);
        EXPECT_EQ(notes.coinDrawing, example.coinDrawing);
        EXPECT_EQ(notes.lines(), example.lines);
        EXPECT_EQ(notes.explanation().empty(), example.lines.empty());
    }
}
