#include "games/sprouts/sprouts_text_check.h"

#include "games/sprouts/sprouts_codes.h"
#include "games/text_fault.h"

#include <algorithm>
#include <vector>

using namespace spr;

namespace {

// A typed run "0*x" holds 1 to this many spots.
constexpr std::uint32_t maxZeroRun = 1000;

struct Occurrence {
    std::uint32_t code;
    std::size_t index;
    std::size_t length;
    int boundary;
    int region;
    int land;
};

bool isDigit(char character) { return character >= '0' && character <= '9'; }

bool shortLetterCode(char character, std::uint32_t& code)
{
    if (character >= 'A' && character <= 'Y')
        code = static_cast<std::uint32_t>(character) + 139;
    else if (character >= 'a' && character <= 'l')
        code = static_cast<std::uint32_t>(character) - 93;
    else if (character >= 'o' && character <= 'z')
        code = 226 - static_cast<std::uint32_t>(character);
    else
        return false;
    return true;
}

// Reads the decimal number at index, saturated above limit; index moves past its digits.
// False when there is no digit.
bool readNumber(std::string_view text, std::size_t& index, std::uint32_t limit, std::uint32_t& number)
{
    const std::size_t first = index;
    number = 0;
    while (index < text.size() && isDigit(text[index])) {
        number = std::min<std::uint32_t>(limit + 1, number * 10 + static_cast<std::uint32_t>(text[index] - '0'));
        ++index;
    }
    return index > first;
}

class TextCheck {
public:
    explicit TextCheck(std::string_view text) : text(text) { occurrences.clear(); }

    std::string fault()
    {
        if (text == "!")
            return {};
        if (text.empty())
            return "the position is empty (the position without land is written \"!\")";
        for (std::size_t i = 0; i < text.size(); ++i) {
            std::string problem = afterSurface ? closeSurfacedRegion(i) : item(i);
            if (!problem.empty())
                return problem;
        }
        if (!afterSurface) {
            std::string problem = closeBoundary(text.size());
            if (!problem.empty())
                return problem;
        }
        return letterFault();
    }

private:
    std::string_view text;
    int boundary = 0;
    int region = 0;
    int land = 0;
    int items = 0;
    bool lonelySpot = false;
    bool afterSurface = false;
    // One buffer per thread: a file load checks a key per line.
    static thread_local std::vector<Occurrence> occurrences;

    std::string item(std::size_t& i)
    {
        const char character = text[i];
        std::uint32_t code = 0;
        if (character == '0' && i + 1 < text.size() && text[i + 1] == '*')
            return zeroRun(i);
        if (character >= '0' && character <= '3') {
            ++items;
            lonelySpot = lonelySpot || character == '0';
            return {};
        }
        if (shortLetterCode(character, code)) {
            occurrences.push_back({code, i, 1, boundary, region, land});
            ++items;
            return {};
        }
        if (character == 'm' || character == 'n' || character == 'Z')
            return longLetter(i);
        if (character == '.' || character == '|' || character == '+')
            return separator(i);
        if (character == '@')
            return surface(i);
        if (character == '-' || character == '=' || character == '#')
            return "the letter " + shownCharacter(character) + atCharacter(i) + " is a letter of a move, which the normal form names";
        if (character == '!')
            return "'!'" + atCharacter(i) + ": the position without land is \"!\" alone";
        return "unexpected " + shownCharacter(character) + atCharacter(i);
    }

    std::string zeroRun(std::size_t& i)
    {
        const std::size_t start = i;
        if (items > 0)
            return "the run \"0*\"" + atCharacter(start) + " does not start its boundary";
        std::size_t index = i + 2;
        std::uint32_t count = 0;
        if (!readNumber(text, index, maxZeroRun, count))
            return "the run \"0*\"" + atCharacter(start) + " has no count of spots";
        if (count < 1 || count > maxZeroRun)
            return "the run \"0*\"" + atCharacter(start) + " counts " + std::string(text.substr(start + 2, index - start - 2))
                + " spots; it may count 1 to " + std::to_string(maxZeroRun);
        if (index < text.size() && std::string_view(".|+@").find(text[index]) == std::string_view::npos)
            return "the run \"0*\"" + atCharacter(start) + " does not end its boundary";
        items = 1;
        lonelySpot = true;
        i = index - 1;
        return {};
    }

    std::string longLetter(std::size_t& i)
    {
        const std::size_t start = i;
        const char kind = text[i];
        std::size_t index = i + 1;
        std::uint32_t number = 0;
        if (index >= text.size() || text[index] != '(' || !readNumber(text, ++index, 100, number) || index >= text.size()
            || text[index] != ')' || number < 1 || number > 100)
            return "the letter starting" + atCharacter(start) + " is not written " + kind + "(1) to " + kind + "(100)";
        const std::uint32_t base = kind == 'm' ? 3 : kind == 'n' ? 103 : 203;
        occurrences.push_back({base + number, start, index + 1 - start, boundary, region, land});
        ++items;
        i = index;
        return {};
    }

    std::string closeBoundary(std::size_t end)
    {
        if (items == 0)
            return end == text.size() ? "the text ends with an empty boundary" : "an empty boundary ends" + atCharacter(end);
        if (lonelySpot && items > 1)
            return "the boundary ending" + atCharacter(end - 1)
                + " holds a spot \"0\" with other spots, but a spot without line is a boundary alone";
        ++boundary;
        items = 0;
        lonelySpot = false;
        return {};
    }

    std::string separator(std::size_t i)
    {
        std::string problem = closeBoundary(i);
        if (!problem.empty())
            return problem;
        if (text[i] != '.')
            ++region;
        if (text[i] == '+')
            ++land;
        return {};
    }

    std::string surface(std::size_t& i)
    {
        std::string problem = closeBoundary(i);
        if (!problem.empty())
            return problem;
        std::size_t index = i + 1;
        if (index < text.size() && text[index] == '-')
            ++index;
        std::uint32_t count = 0;
        if (!readNumber(text, index, MaxSurfaceCount, count))
            return "the surface number after '@'" + atCharacter(i) + " has no digits";
        if (count > MaxSurfaceCount)
            return "the surface number after '@'" + atCharacter(i) + " is above " + std::to_string(MaxSurfaceCount);
        afterSurface = true;
        i = index - 1;
        return {};
    }

    std::string closeSurfacedRegion(std::size_t i)
    {
        const char character = text[i];
        if (character != '|' && character != '+')
            return "unexpected " + shownCharacter(character) + atCharacter(i) + " after a surface number, which ends its region";
        afterSurface = false;
        ++region;
        if (character == '+')
            ++land;
        return {};
    }

    std::string letterFault() const
    {
        std::sort(occurrences.begin(), occurrences.end(), [](const Occurrence& a, const Occurrence& b) {
            return a.code != b.code ? a.code < b.code : a.index < b.index;
        });
        for (std::size_t first = 0; first < occurrences.size();) {
            std::size_t last = first;
            while (last < occurrences.size() && occurrences[last].code == occurrences[first].code)
                ++last;
            std::string problem = pairFault(first, last - first);
            if (!problem.empty())
                return problem;
            first = last;
        }
        return {};
    }

    std::string pairFault(std::size_t first, std::size_t count) const
    {
        const Occurrence& one = occurrences[first];
        const std::string letter = "the letter '" + std::string(text.substr(one.index, one.length)) + "'" + atCharacter(one.index);
        if (count != 2)
            return letter + " appears " + (count == 1 ? std::string("once") : std::to_string(count) + " times")
                + "; a letter is one spot seen in two places";
        const Occurrence& two = occurrences[first + 1];
        if (isOneBoundaryLetter(one.code) && one.boundary != two.boundary)
            return letter + " names a spot seen twice in one boundary, but appears in two";
        if (isTwoBoundaryLetter(one.code) && (one.region != two.region || one.boundary == two.boundary))
            return letter + " names a spot in two boundaries of one region";
        if (isTwoRegionLetter(one.code) && (one.land != two.land || one.region == two.region))
            return letter + " names a spot in two regions of one land";
        return {};
    }
};

thread_local std::vector<Occurrence> TextCheck::occurrences;

}

std::string sproutsTextFault(std::string_view text)
{
    return TextCheck(text).fault();
}
