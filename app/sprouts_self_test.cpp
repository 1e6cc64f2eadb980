/*
 * Tests the Sprouts text conversions and the reversal of a boundary. Positions go from text to
 * codes and back and must come out unchanged; boundaries lose their closing codes, are reversed,
 * closed again and compared as text.
 */
#include "app/self_test_output.h"
#include "app/self_tests.h"
#include "games/sprouts/boundary.h"
#include "games/sprouts/sprouts_codes.h"
#include "games/sprouts/sprouts_text.h"

#include <string>

namespace {

// The line of one boundary: the text's line without the closing 309, 310 and 311.
Line boundaryLine(const std::string& boundary)
{
    Line line = textToLine(boundary);
    line.resize(line.size() - 3);
    return line;
}

// Undoes boundaryLine on its own copy: the three closing codes go back in the order in which they
// were cut off.
std::string boundaryText(Line line)
{
    line.insert(line.end(), {spr::RegionEnd, spr::LandEnd, spr::PositionEnd});
    return lineToText(line);
}

}

void testSprouts()
{
    testTitle("Sprouts");

    testSection("Representation");
    testComment("Check that string -> Line -> string = Identity for various positions");
    for (const char* position : {"0*4", "0*2.1a1a", "0.1a1a.AB|AB", "0*22.1a1a.ABC.DE|0*9.DE|0*2.1abABCba"})
        testCompare(lineToText(textToLine(position)), position);

    testSection("Boundary");
    // Each expected text is the boundary read backwards, character by character.
    const struct {
        const char* boundary;
        const char* reversed;
    } boundaries[] = {{"DE", "ED"}, {"1abABCba", "abCBAba1"}, {"GBEa1a2", "2a1aEBG"}};
    for (const auto& example : boundaries) {
        testComment(std::string("Reverse boundary ") + example.boundary);
        testCompare(boundaryText(reverseBoundary(boundaryLine(example.boundary))), example.reversed);
    }
}
