/*
 * Lets the board tests build a position from text in one call and compare results as plain
 * strings. Printed output and painter calls are recorded instead of shown, so a test can check
 * them like any other value.
 */
#ifndef VINX_TESTS_BOARDS_BOARD_TEST_HELPERS_H
#define VINX_TESTS_BOARDS_BOARD_TEST_HELPERS_H

#include "games/boards/cram.h"
#include "games/line.h"
#include "games/painter.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

// Runs the action with standard output captured and returns what it printed.
template <class Action>
std::string printedBy(Action action)
{
    std::ostringstream captured;
    std::streambuf* const previous = std::cout.rdbuf(captured.rdbuf());
    action();
    // The old buffer must be back before captured is destroyed, or std::cout would go on pointing
    // at a dead buffer.
    std::cout.rdbuf(previous);
    return captured.str();
}

inline Cram cram(const std::string& text)
{
    Cram game;
    game.setFromString(text);
    return game;
}

inline std::string normalForm(const std::string& text)
{
    Cram game = cram(text);
    game.normalize();
    return game.toString();
}

inline Line lineOf(const std::string& text)
{
    Line line;
    // Going through unsigned char keeps characters above 127 from turning negative where char is
    // signed.
    for (char character : text)
        line.push_back(static_cast<unsigned char>(character));
    return line;
}

// Writes every painting call as one text line, so that a drawing reads as a list.
class RecordingPainter : public Painter {
public:
    std::vector<std::string> calls;

    void drawRect(int x, int y, int width, int height) override
    {
        calls.push_back("rect " + numbers({x, y, width, height}));
    }
    void fillRect(int x, int y, int width, int height, const PaintColour& colour) override
    {
        calls.push_back("fill " + numbers({x, y, width, height}) + " " + colour.name);
    }
    void drawLine(int x1, int y1, int x2, int y2, const PaintColour& colour, int width) override
    {
        calls.push_back("line " + numbers({x1, y1, x2, y2}) + " " + colour.name + " " + std::to_string(width));
    }

private:
    static std::string numbers(std::initializer_list<int> values)
    {
        std::string text;
        // A blank goes before each number but the first, so {0, 0, 30, 10} becomes "0 0 30 10".
        for (int value : values)
            text += (text.empty() ? "" : " ") + std::to_string(value);
        return text;
    }
};

#endif
