#include "games/sprouts/sprouts_text.h"

#include "games/sprouts/sprouts_codes.h"

#include <algorithm>
#include <array>

using namespace spr;

namespace {

// A typed run "0*x" is held to this many spots, so that a mistyped count cannot
// exhaust the memory.
constexpr std::uint32_t MaxZeroRun = 1000;

// Decimal numbers in a text saturate here instead of overflowing.
constexpr std::uint32_t NumberCeiling = 1000000;

bool isDigitChar(char character) { return character >= '0' && character <= '9'; }

void appendDigit(std::uint32_t& number, char digit)
{
    number = std::min(NumberCeiling, number * 10 + static_cast<std::uint32_t>(digit - '0'));
}

// The short forms of the letters, one character each: "a" to "l" for the first 1-boundary
// letters, "z" down to "o" for the first 2-boundary letters, "A" to "Y" for the first
// 2-region letters. The long forms "m(n)", "n(n)" and "Z(n)" number the letters of a class
// from 1.
constexpr std::uint32_t LastShortOneBoundaryLetter = FirstOneBoundaryLetter + ('l' - 'a');
constexpr std::uint32_t LastShortTwoBoundaryLetter = FirstTwoBoundaryLetter + ('z' - 'o');
constexpr std::uint32_t LastShortTwoRegionLetter = FirstTwoRegionLetter + ('Y' - 'A');

constexpr char oneBoundaryShortForm(std::uint32_t code) { return static_cast<char>('a' + (code - FirstOneBoundaryLetter)); }
constexpr char twoBoundaryShortForm(std::uint32_t code) { return static_cast<char>('z' - (code - FirstTwoBoundaryLetter)); }
constexpr char twoRegionShortForm(std::uint32_t code) { return static_cast<char>('A' + (code - FirstTwoRegionLetter)); }

// The code that comes before the first letter of a class, so that letter n of the class
// is this code plus n.
constexpr std::uint32_t OneBoundaryNumberBase = FirstOneBoundaryLetter - 1;
constexpr std::uint32_t TwoBoundaryNumberBase = FirstTwoBoundaryLetter - 1;
constexpr std::uint32_t TwoRegionNumberBase = FirstTwoRegionLetter - 1;
constexpr std::uint32_t LettersPerClass = LastOneBoundaryLetter - OneBoundaryNumberBase;

// Short forms fit a letter class when no letter of it goes beyond the last short letter.
struct LetterForms {
    bool shortOneBoundary = true;
    bool shortTwoBoundary = true;
    bool shortTwoRegion = true;
};

LetterForms letterForms(const Line& line)
{
    LetterForms forms;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const std::uint32_t code = line[i];
        if (code == SurfaceMark) {
            ++i;
            continue;
        }
        if (isOneBoundaryLetter(code) && code > LastShortOneBoundaryLetter)
            forms.shortOneBoundary = false;
        else if (isTwoBoundaryLetter(code) && code > LastShortTwoBoundaryLetter)
            forms.shortTwoBoundary = false;
        else if (isTwoRegionLetter(code) && code > LastShortTwoRegionLetter)
            forms.shortTwoRegion = false;
    }
    return forms;
}

// Characters of the text of one code at most: "Z(100)", or "@" and a surface number of
// ten digits and its sign.
constexpr std::size_t MaxCharactersPerCode = 12;

// Writes characters through a pointer into room sized beforehand, so that writing a text
// costs no capacity checks.
class TextWriter {
public:
    explicit TextWriter(char* to) : to(to), first(to) {}
    void put(char character) { *to++ = character; }
    void put(const std::string& characters)
    {
        for (char character : characters)
            *to++ = character;
    }
    void dropLast()
    {
        if (to != first)
            --to;
    }
    std::size_t written() const { return static_cast<std::size_t>(to - first); }

private:
    char* to;
    char* const first;
};

// A letter in its short form, one character, or in its long form "m(n)", "n(n)" or "Z(n)".
void putLetter(TextWriter& text, std::uint32_t code, const LetterForms& forms)
{
    if (code == NewEnd) {
        text.put('-');
    } else if (code == NewSecondEnd) {
        text.put('=');
    } else if (code == NewMiddle) {
        text.put('#');
    } else if (isOneBoundaryLetter(code)) {
        if (forms.shortOneBoundary)
            text.put(oneBoundaryShortForm(code));
        else
            text.put("m(" + std::to_string(code - OneBoundaryNumberBase) + ")");
    } else if (isTwoBoundaryLetter(code)) {
        if (forms.shortTwoBoundary)
            text.put(twoBoundaryShortForm(code));
        else
            text.put("n(" + std::to_string(code - TwoBoundaryNumberBase) + ")");
    } else if (forms.shortTwoRegion) {
        text.put(twoRegionShortForm(code));
    } else {
        text.put("Z(" + std::to_string(code - TwoRegionNumberBase) + ")");
    }
}

void putSurfaceNumber(TextWriter& text, std::uint32_t surface)
{
    if (surface < Plane) {
        text.put('-');
        text.put(std::to_string(Plane - surface));
    } else {
        text.put(std::to_string(surface - Plane));
    }
}

// The short form of every spot and letter code; a line uses them when all its letters
// have one.
constexpr std::array<char, LetterTableSize> shortForms = [] {
    std::array<char, LetterTableSize> forms {};
    for (std::uint32_t code = ThreeLives; code <= Dead; ++code)
        forms[code] = static_cast<char>('0' + code);
    for (std::uint32_t code = FirstOneBoundaryLetter; code <= LastShortOneBoundaryLetter; ++code)
        forms[code] = oneBoundaryShortForm(code);
    for (std::uint32_t code = FirstTwoBoundaryLetter; code <= LastShortTwoBoundaryLetter; ++code)
        forms[code] = twoBoundaryShortForm(code);
    for (std::uint32_t code = FirstTwoRegionLetter; code <= LastShortTwoRegionLetter; ++code)
        forms[code] = twoRegionShortForm(code);
    forms[NewEnd] = '-';
    forms[NewSecondEnd] = '=';
    forms[NewMiddle] = '#';
    return forms;
}();

// Writes the text of a line before the runs of lone zeros are compressed into the front
// of a buffer, which only grows; the answer is the length of the text.
std::size_t writeUncompressedText(const Line& line, std::string& buffer)
{
    const std::size_t bound = std::max<std::size_t>(1, MaxCharactersPerCode * line.size());
    if (buffer.size() < bound)
        buffer.resize(bound);
    if (!line.empty() && line.front() == PositionEnd) {
        buffer[0] = '!';
        return 1;
    }
    TextWriter writer(buffer.data());
    const LetterForms forms = letterForms(line);
    const bool allShort = forms.shortOneBoundary && forms.shortTwoBoundary && forms.shortTwoRegion;
    bool surfaceJustWritten = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const std::uint32_t code = line[i];
        const bool afterSurface = surfaceJustWritten;
        surfaceJustWritten = false;
        if (code <= LastLetter) {
            if (isSpotDigit(code) || allShort)
                writer.put(shortForms[code]);
            else
                putLetter(writer, code, forms);
        } else if (code == BoundaryEnd) {
            writer.put('.');
        } else if (code == SurfaceMark) {
            writer.dropLast();
            writer.put('@');
            if (i + 1 < line.size()) {
                putSurfaceNumber(writer, line[++i]);
                surfaceJustWritten = true;
            }
        } else if (code == RegionEnd) {
            if (!afterSurface)
                writer.dropLast();
            writer.put('|');
        } else if (code == LandEnd) {
            writer.dropLast();
            writer.put('+');
        } else if (code == PositionEnd) {
            writer.dropLast();
        }
    }
    return writer.written();
}

bool endsBoundary(char character)
{
    return character == '.' || character == '|' || character == '+' || character == '@';
}

bool startsBoundary(char before)
{
    return before == '.' || before == '|' || before == '+';
}

// Whether the character at index, with the given character before it, is a boundary
// made of a lone "0".
bool loneZeroAt(const char* text, std::size_t size, std::size_t index, char before)
{
    return (index == 0 || startsBoundary(before)) && text[index] == '0'
           && (index + 1 == size || endsBoundary(text[index + 1]));
}

// Writes every run of two or more lone "0" boundaries as "0*x", in place: a run of x
// zeros takes 2x - 1 characters and never comes out longer, so nothing is overwritten
// before it is read. The answer is the new length.
std::size_t compressZerosInPlace(char* text, std::size_t size)
{
    std::size_t written = 0;
    char before = '\0';
    std::size_t i = 0;
    while (i < size) {
        if (!loneZeroAt(text, size, i, before)) {
            before = text[i];
            text[written++] = text[i++];
            continue;
        }
        std::uint32_t run = 1;
        while (i + 2 < size && text[i + 1] == '.' && loneZeroAt(text, size, i + 2, '.')) {
            ++run;
            i += 2;
        }
        TextWriter writer(text + written);
        writer.put('0');
        if (run > 1) {
            writer.put('*');
            writer.put(std::to_string(run));
        }
        written += writer.written();
        before = '0';
        ++i;
    }
    return written;
}

// The number written at index, saturated; index moves past its digits.
std::uint32_t readNumber(const std::string& text, std::size_t& index)
{
    std::uint32_t number = 0;
    while (index < text.size() && isDigitChar(text[index]))
        appendDigit(number, text[index++]);
    return number;
}

// The code of a long letter "m(n)", "n(n)" or "Z(n)" starting at index, or none when n
// is not one of the 100 letters of the class; index moves to its closing parenthesis.
bool readLongLetter(const std::string& text, std::size_t& index, std::uint32_t& code)
{
    const char kind = text[index];
    std::uint32_t number = 0;
    for (++index; index < text.size() && text[index] != ')'; ++index)
        if (isDigitChar(text[index]))
            appendDigit(number, text[index]);
    const std::uint32_t base = kind == 'm' ? OneBoundaryNumberBase : kind == 'n' ? TwoBoundaryNumberBase : TwoRegionNumberBase;
    code = base + number;
    return number >= 1 && number <= LettersPerClass;
}

bool spotOrLetterCode(char character, std::uint32_t& code)
{
    if (character >= '0' && character <= '3')
        code = static_cast<std::uint32_t>(character - '0');
    else if (character >= 'A' && character <= 'Y')
        code = FirstTwoRegionLetter + static_cast<std::uint32_t>(character - 'A');
    else if (character >= 'a' && character <= 'l')
        code = FirstOneBoundaryLetter + static_cast<std::uint32_t>(character - 'a');
    else if (character >= 'o' && character <= 'z')
        code = FirstTwoBoundaryLetter + static_cast<std::uint32_t>('z' - character);
    else if (character == '-')
        code = NewEnd;
    else if (character == '=')
        code = NewSecondEnd;
    else if (character == '#')
        code = NewMiddle;
    else
        return false;
    return true;
}

}

std::string lineToText(const Line& line)
{
    // The uncompressed text is the thread's, so that only the result is allocated.
    thread_local std::string buffer;
    const std::size_t length = writeUncompressedText(line, buffer);
    return std::string(buffer.data(), compressZerosInPlace(buffer.data(), length));
}

void lineToText(const Line& line, std::string& text)
{
    const std::size_t length = writeUncompressedText(line, text);
    text.resize(compressZerosInPlace(text.data(), length));
}

std::string compressZeros(const std::string& text)
{
    std::string result = text;
    result.resize(compressZerosInPlace(result.data(), result.size()));
    return result;
}

std::string expandZeros(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '0' && i + 2 < text.size() && text[i + 1] == '*' && isDigitChar(text[i + 2])) {
            i += 2;
            const std::uint32_t run = std::min(MaxZeroRun, readNumber(text, i));
            for (std::uint32_t zero = 0; zero < run; ++zero)
                result += zero == 0 ? "0" : ".0";
            continue;
        }
        result += text[i++];
    }
    return result;
}

Line textToLine(const std::string& text)
{
    Line line;
    textToLine(text, line);
    return line;
}

void textToLine(const std::string& text, Line& line)
{
    line.clear();
    if (text == "!") {
        line.push_back(PositionEnd);
        return;
    }
    // Only a text with a run "0*x" needs expanding; others are read as they are.
    thread_local std::string expandedRuns;
    const bool hasRuns = text.find('*') != std::string::npos;
    if (hasRuns)
        expandedRuns = expandZeros(text);
    const std::string& expanded = hasRuns ? expandedRuns : text;
    line.reserve(expanded.size() + 4);
    bool readingSurface = false;
    bool surfaceStarted = false;
    bool negative = false;
    std::uint32_t count = 0;
    const auto surfaceValue = [&] {
        return surfaceNumber(!negative, std::min(count, MaxSurfaceCount));
    };
    for (std::size_t i = 0; i < expanded.size(); ++i) {
        const char character = expanded[i];
        if (readingSurface) {
            if (character == '-' && !surfaceStarted) {
                negative = true;
                surfaceStarted = true;
            } else if (isDigitChar(character)) {
                appendDigit(count, character);
                surfaceStarted = true;
            } else {
                line.push_back(surfaceValue());
                line.push_back(RegionEnd);
                if (character == '+')
                    line.push_back(LandEnd);
                readingSurface = false;
            }
            continue;
        }
        std::uint32_t code = 0;
        if (spotOrLetterCode(character, code)) {
            line.push_back(code);
        } else if (character == 'Z' || character == 'm' || character == 'n') {
            if (readLongLetter(expanded, i, code))
                line.push_back(code);
        } else if (character == '.') {
            line.push_back(BoundaryEnd);
        } else if (character == '|') {
            line.insert(line.end(), {BoundaryEnd, RegionEnd});
        } else if (character == '+') {
            line.insert(line.end(), {BoundaryEnd, RegionEnd, LandEnd});
        } else if (character == '@') {
            line.insert(line.end(), {BoundaryEnd, SurfaceMark});
            readingSurface = true;
            surfaceStarted = false;
            negative = false;
            count = 0;
        }
    }
    line.push_back(readingSurface ? surfaceValue() : BoundaryEnd);
    line.insert(line.end(), {RegionEnd, LandEnd, PositionEnd});
}

int lives(const Line& line)
{
    int spotLives = 0;
    int letters = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const std::uint32_t code = line[i];
        if (code == SurfaceMark)
            ++i;
        else if (code < Dead)
            spotLives += 3 - static_cast<int>(code);
        else if (isLetter(code))
            ++letters;
    }
    return spotLives + letters / 2;
}

Line startLine(int spots, int topology)
{
    Line line;
    for (int spot = 0; spot < spots; ++spot)
        line.insert(line.end(), {ThreeLives, BoundaryEnd});
    if (topology != 0)
        line.insert(line.end(), {SurfaceMark, static_cast<std::uint32_t>(static_cast<int>(Plane) + topology)});
    line.insert(line.end(), {RegionEnd, LandEnd, PositionEnd});
    return line;
}
