/*
 * Checks the two rewrites of a SplitBoard, into normal form and by trimming covered edges, with
 * each table row parsed into a fresh board, changed in place and compared as text.
 */
#include "app/self_test_output.h"
#include "app/self_tests.h"
#include "games/boards/split_board.h"

#include <string>

namespace {

SplitBoard parsed(const std::string& text)
{
    SplitBoard board;
    board.setFromString(text);
    return board;
}

void checkNormalForms()
{
    testSection("Normal forms");
    // The star ends the first row and so gives the width; later rows follow without a separator.
    // 000*0GG000000E is thus four rows of three, and its normal form three rows of four. Parts
    // come out in text order: 0*F precedes 000*F because a star sorts before a zero.
    const struct {
        const char* board;
        const char* normal;
        const char* why;
    } cases[] = {
        {"000*0GG000000E", "0000*00G000G0F", "the smallest image under the symmetries, rows never above columns"},
        {"0G0*000E", "000*0G0F", "one part, turned upside down"},
        {"0*0E", "00*F", "a column becomes a row"},
        {"0G*00E", "00*0GF", "a corner covered, turned"},
        {"0G0*GGG0G0E", "0*F0*F0*F0*F", "four single cells, split apart"},
        {"00G0*00G000G0E", "000*000F000*F", "two parts, each cropped and turned, sorted"},
        {"000*E0*F", "0*F000*F", "the components of a sum, sorted"},
        {"0*0E00*00E0*F", "0*F00*00F00*F", "three tables, each in its normal form"},
        {"GGGG*G00GG0GGGGGGE", "00*0GF", "a part cropped out of its covered frame"},
        {"GG*GGE", "", "a covered board, which is no position"},
        {"0G*G0F", "0G*G0F", "a component ending in F, kept as written"},
    };
    for (const auto& example : cases) {
        testComment(std::string("Normal form of ") + example.board + ": " + example.why);
        SplitBoard board = parsed(example.board);
        board.normalize();
        testCompare(board.toString(), example.normal);
    }
}

void checkCropping()
{
    testSection("Cropping");
    // Cropping alone keeps the direction and the end letter: G0G*G0GE gives the column 0*0E, which
    // normalising would turn into 00*F.
    const struct {
        const char* board;
        const char* cropped;
    } cases[] = {
        {"GGGG*G00GG0GGGGGGE", "00*0GE"},
        {"GGG*G0GF", "0*F"},
        {"G0G*G0GE", "0*0E"},
        {"00*00F", "00*00F"},
    };
    for (const auto& example : cases) {
        testComment(std::string("Covered rows and columns around ") + example.board);
        SplitBoard board = parsed(example.board);
        board.crop();
        testCompare(board.currentString(), example.cropped);
    }
}

}

void testBoard()
{
    testTitle("Board");
    checkNormalForms();
    checkCropping();
}
