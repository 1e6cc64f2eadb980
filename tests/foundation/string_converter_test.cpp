/*
 * Checks the text form of values: writing with << appends to internalString, and reading with >>
 * takes values off its front in the same order. Codes wrapped in CvCd change the format of what
 * follows, so they are given before the values. A reader needs the same codes as the writer, and
 * the round trips therefore build both from one list.
 */
#include "foundation/string_converter.h"
#include "foundation/diagnostic.h"

#include <gtest/gtest.h>

#include <list>
#include <set>
#include <string>
#include <vector>

namespace {

// The set sorts its elements, so the text starts with 5 7 8 whatever the order here.
const std::set<int> numbers = {5, 120, 7, 8};
const std::list<bool> flags = {true, false, true, true, false};

struct Codes {
    std::vector<std::string> codes;
    std::string text;
};

StringConverter withCodes(const std::vector<std::string>& codes)
{
    StringConverter converter;
    for (const std::string& code : codes)
        converter << CvCd(code);
    return converter;
}

}

TEST(StringConverter, SetsRoundTripUnderEachSeparatorSetting)
{
    // S* makes the star the separator, LF drops the separator after the last element, and UT
    // closes the container with a dash. U- gives the same text as no code at all.
    const std::vector<Codes> cases = {
        {{}, "5 7 8 120 "},
        {{"S*"}, "5*7*8*120*"},
        {{"S*", "LF"}, "5*7*8*120"},
        {{"U-"}, "5 7 8 120 "},
        {{"UT"}, "5 7 8 120 -"},
    };
    for (const Codes& c : cases) {
        StringConverter writer = withCodes(c.codes);
        writer << numbers;
        EXPECT_EQ(writer.internalString, c.text);

        StringConverter reader = withCodes(c.codes);
        reader.internalString = c.text;
        std::set<int> read;
        reader >> read;
        EXPECT_EQ(read, numbers) << c.text;
        // Reading must use up the whole text, a closing dash included.
        EXPECT_TRUE(reader.internalString.empty()) << c.text;
    }
}

TEST(StringConverter, BoolListsRoundTripIncludingDashAsBothSeparators)
{
    // B10 and Btf choose the two characters for true and false. In the last case the elements are
    // separated by a dash, the character that elsewhere closes a container, and the list must
    // still come back whole.
    const std::vector<Codes> cases = {
        {{}, "T F T T F "},
        {{"S."}, "T.F.T.T.F."},
        {{"B10", "S."}, "1.0.1.1.0."},
        {{"Btf", "LF", "S-"}, "t-f-t-t-f"},
    };
    for (const Codes& c : cases) {
        StringConverter converter = withCodes(c.codes);
        converter << flags;
        ASSERT_EQ(converter.internalString, c.text);
        std::list<bool> read;
        converter >> read;
        EXPECT_EQ(read, flags) << c.text;
    }
}

TEST(StringConverter, EndSeparatorsDelimitConsecutiveContainers)
{
    StringConverter converter;
    converter << CvCd("UT") << std::vector<int>{1, 2} << std::vector<int>{} << std::vector<int>{3};
    // The empty vector leaves nothing but its closing dash, hence two dashes in a row.
    EXPECT_EQ(converter.internalString, "1 2 --3 -");

    std::vector<int> first, empty, last;
    converter >> first >> empty >> last;
    EXPECT_EQ(first, (std::vector<int>{1, 2}));
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(last, std::vector<int>{3});
}

TEST(StringConverter, ScalarsAndTextsSplitAtTheEndSeparator)
{
    StringConverter converter;
    converter << CvCd("UT") << 42 << std::string("word") << true << static_cast<unsigned char>(200) << -7.5;
    // The unsigned char is written as a number. In 200--7.5 the first dash closes the 200 and the
    // second is the minus sign.
    EXPECT_EQ(converter.internalString, "42-word-T-200--7.5-");

    int number = 0;
    std::string word;
    bool flag = false;
    unsigned char byte = 0;
    converter >> number >> word >> flag >> byte;
    EXPECT_EQ(number, 42);
    EXPECT_EQ(word, "word");
    EXPECT_TRUE(flag);
    EXPECT_EQ(byte, 200);
}

TEST(StringConverter, CharactersAsSymbolsWhenNotNumbers)
{
    StringConverter converter;
    // CF has characters written as symbols instead of numbers, and UT closes each with a dash.
    converter << CvCd("CF") << CvCd("UT") << 'x' << 'y';
    EXPECT_EQ(converter.internalString, "x-y-");
    char a = 0, b = 0;
    converter >> a >> b;
    EXPECT_EQ(a, 'x');
    EXPECT_EQ(b, 'y');
}

TEST(StringConverter, EmptyBufferGivesEmptyContainersSilentlyButWarnsForTokens)
{
    StringConverter converter;
    // Both containers start filled, so finding them empty shows that reading replaces the old
    // contents.
    std::set<int> set = {1};
    std::list<bool> list = {true};
    DiagnosticCapture capture;
    converter >> set >> list;
    EXPECT_EQ(capture.text(), "");
    EXPECT_TRUE(set.empty());
    EXPECT_TRUE(list.empty());

    // A second capture starts with an empty text of its own.
    DiagnosticCapture capture2;
    EXPECT_EQ(converter.getFirstToken(), "");
    EXPECT_EQ(capture2.text(), "empty internalString in getFirstToken\n");
}

TEST(StringConverter, MalformedCodesChangeNothing)
{
    // S and B1 are too short, SAB and B1234 too long, X is no known letter, and the last code has
    // no letter at all. Each must leave the default format in force.
    for (const std::string code : {"S", "X*", "SAB", "B1", "B1234", ""}) {
        StringConverter converter;
        converter << CvCd(code) << numbers;
        EXPECT_EQ(converter.internalString, "5 7 8 120 ") << code;
    }
}
