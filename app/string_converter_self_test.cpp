/*
 * Tests that StringConverter writes sets of integers and lists of booleans in the expected form
 * and reads them back. Each converter first receives its format codes, then the values, and its
 * text is compared with a fixed string. The same converters then read their own text, so each
 * reads with the codes it wrote with, and the result must equal the initial container.
 */
#include "app/self_test_output.h"
#include "app/self_tests.h"
#include "foundation/string_converter.h"

#include <list>
#include <set>
#include <string>

namespace {

// Uses a new converter without codes, so that a set is shown in the plain form whatever format it
// was read from.
std::string setText(const std::set<int>& values)
{
    StringConverter converter;
    converter << values;
    return converter.internalString;
}

std::string boolListText(const std::list<bool>& values)
{
    StringConverter converter;
    converter << values;
    return converter.internalString;
}

}

void testStringConverter()
{
    testTitle("StringConverter");

    testSection("set<int> -> string");
    testComment("Insert 5, 120, 7, 8");
    // Given out of order on purpose of the expected texts: std::set iterates in ascending order,
    // hence 5 7 8 120.
    const std::set<int> initialSet = {5, 120, 7, 8};

    StringConverter plainSet;
    plainSet << initialSet;
    testComment("Normal output");
    testCompare(plainSet.internalString, "5 7 8 120 ");

    StringConverter starSet;
    starSet << CvCd("S*") << initialSet;
    testComment("Using * separator with CvCd(S*)");
    testCompare(starSet.internalString, "5*7*8*120*");

    StringConverter starNoTerminalSet;
    starNoTerminalSet << CvCd("S*") << CvCd("LF") << initialSet;
    testComment("Using * separator but no terminal separator with CvCd(LF)");
    // Unlike testCompare, this shows only the text obtained when the check fails.
    testOutput(starNoTerminalSet.internalString, starNoTerminalSet.internalString == "5*7*8*120");

    testSection("string -> set<int>");
    testComment("Read the strings and compare to the initial set");
    for (StringConverter* converter : {&plainSet, &starSet, &starNoTerminalSet}) {
        // Copied before the read, so that the line printed shows the text as it was, whatever
        // reading does to the converter.
        const std::string text = converter->internalString;
        std::set<int> readSet;
        *converter >> readSet;
        testOutput(text + " -> " + setText(readSet), readSet == initialSet);
    }

    testSection("list<bool> -> string");
    testComment("Create list : true, false, true, true, false");
    // A list keeps order and duplicates, so the texts below must show all five values in this
    // sequence.
    const std::list<bool> initialList = {true, false, true, true, false};

    StringConverter plainList;
    plainList << initialList;
    testComment("Normal output");
    testCompare(plainList.internalString, "T F T T F ");

    StringConverter dotList;
    dotList << CvCd("S.") << initialList;
    testComment("Using . separator with CvCd(S.)");
    testCompare(dotList.internalString, "T.F.T.T.F.");

    StringConverter binaryList;
    binaryList << CvCd("B10") << CvCd("S.") << initialList;
    testComment("Using . separator and 0/1 symbol with CvCd(B10)");
    testCompare(binaryList.internalString, "1.0.1.1.0.");

    StringConverter dashList;
    // Three codes combined: t and f as symbols, no separator after the last value, and a dash
    // between values.
    dashList << CvCd("Btf") << CvCd("LF") << CvCd("S-") << initialList;
    testComment("Using - separator, no terminal character, and t/f symbol");
    testCompare(dashList.internalString, "t-f-t-t-f");

    testSection("string -> list<bool>");
    testComment("Read the strings and compare to the initial list");
    for (StringConverter* converter : {&plainList, &dotList, &binaryList, &dashList}) {
        const std::string text = converter->internalString;
        std::list<bool> readList;
        *converter >> readList;
        testOutput(text + " -> " + boolListText(readList), readList == initialList);
    }
}
