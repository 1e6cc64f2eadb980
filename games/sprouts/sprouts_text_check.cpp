/*
 * Scans a Sprouts text from left to right and gives the first fault it meets as a sentence, or an
 * empty text. TextCheck reads an item at a time, counts what the current boundary holds, and
 * records each letter as an Occurrence with the boundary, region and land it stands in. Once the
 * scan passes, the recorded letters are sorted into groups of one code and one scope, and a group
 * must be a legal pair. A fault of layout is therefore told before a fault of letters, even one
 * that stands earlier in the text.
 */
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
    // Its place among the live spots and letters of its boundary, and how many they are;
    // dead spots ("3") are left out, as the normal form drops them.
    int place;
    // Stays 0 until closeBoundary fills it in, because the count is known only at the boundary's
    // end.
    int boundaryPlaces;
};

bool isDigit(char character) { return character >= '0' && character <= '9'; }

// The codes meet those of longLetter: 'a' and m(1) both give 4, 'z' and n(1) both give 104, 'A'
// and Z(1) both give 204. The range 'o' to 'z' runs backwards, so 'o' gives 115. Thus a letter may
// pair with its long writing.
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
        // Stopping at limit + 1 keeps a long row of digits from wrapping round to a small number,
        // and still shows the caller that the limit was passed: with limit 1000, "99999" goes 9,
        // 99, 999, 1001, 1001.
        number = std::min<std::uint32_t>(limit + 1, number * 10 + static_cast<std::uint32_t>(text[index] - '0'));
        ++index;
    }
    return index > first;
}

// Serves for one call of fault(): the counters start at zero and are not reset. Two checks must
// not be interleaved on one thread, as they would share the occurrences buffer. The text is a
// view, so its characters must outlive the object.
class TextCheck {
public:
    // Letters left by the thread's last check would otherwise be paired with those of this text.
    explicit TextCheck(std::string_view text) : text(text) { occurrences.clear(); }

    std::string fault()
    {
        if (text == "!")
            return {};
        if (text.empty())
            return "the position is empty (the position without land is written \"!\")";
        for (std::size_t i = 0; i < text.size(); ++i) {
            // Both readers see the character at i. item may move i, and leaves it on the last
            // character it used, so that ++i reaches the next one.
            std::string problem = afterSurface ? closeSurfacedRegion(i) : item(i);
            if (!problem.empty())
                return problem;
        }
        // The last boundary has no separator to close it. After a surface number it is already
        // closed, and closing again would report an empty boundary.
        if (!afterSurface) {
            std::string problem = closeBoundary(text.size());
            if (!problem.empty())
                return problem;
        }
        return letterFault();
    }

private:
    std::string_view text;
    // Boundaries, regions and lands are numbered through the whole text and do not restart inside
    // their parent, so equal numbers mean the same one.
    int boundary = 0;
    int region = 0;
    int land = 0;
    // Counts dead spots too, since a boundary of "3" alone is not empty; places leaves them out.
    int items = 0;
    int places = 0;
    bool lonelySpot = false;
    bool afterSurface = false;
    // One buffer per thread: a file load checks a key per line.
    static thread_local std::vector<Occurrence> occurrences;

    std::string item(std::size_t& i)
    {
        const char character = text[i];
        std::uint32_t code = 0;
        // Tested before the plain digits, which would take the '0' as a spot and then refuse the
        // '*'.
        if (character == '0' && i + 1 < text.size() && text[i + 1] == '*')
            return zeroRun(i);
        if (character >= '0' && character <= '3') {
            ++items;
            places += character != '3';
            lonelySpot = lonelySpot || character == '0';
            return {};
        }
        if (shortLetterCode(character, code)) {
            // Here places is still the number of places before this letter, which is its own place
            // counted from 0.
            occurrences.push_back({code, i, 1, boundary, region, land, places, 0});
            ++items;
            ++places;
            return {};
        }
        if (character == 'm' || character == 'n' || character == 'Z')
            return longLetter(i);
        if (character == '.' || character == '|' || character == '+')
            return separator(i);
        if (character == '@')
            return surface(i);
        if (character == '-' || character == '=' || character == '#')
            return "the letter " + shownCharacter(character) + atCharacter(i)
                + " is a letter of a move, which the normal form names";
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
            return "the run \"0*\"" + atCharacter(start) + " counts "
                + std::string(text.substr(start + 2, index - start - 2))
                + " spots; it may count 1 to " + std::to_string(maxZeroRun);
        if (index < text.size() && std::string_view(".|+@").find(text[index]) == std::string_view::npos)
            return "the run \"0*\"" + atCharacter(start) + " does not end its boundary";
        // However many spots it counts, the run passes closeBoundary as a single lone spot: not
        // empty, and with nothing beside it.
        items = 1;
        lonelySpot = true;
        // In "0*5.1" the number ends at index 3, so i becomes 2 and the loop goes on with the '.'.
        i = index - 1;
        return {};
    }

    std::string longLetter(std::size_t& i)
    {
        const std::size_t start = i;
        const char kind = text[i];
        std::size_t index = i + 1;
        std::uint32_t number = 0;
        // The tests run in this order: index steps past '(' only once that character is seen, and
        // the bounds are tested before each read. A number above 100 comes back as 101 and is
        // refused.
        if (index >= text.size() || text[index] != '(' || !readNumber(text, ++index, 100, number)
            || index >= text.size() || text[index] != ')' || number < 1 || number > 100)
            return "the letter starting" + atCharacter(start) + " is not written " + kind + "(1) to " + kind + "(100)";
        const std::uint32_t base = kind == 'm' ? 3 : kind == 'n' ? 103 : 203;
        occurrences.push_back({base + number, start, index + 1 - start, boundary, region, land, places, 0});
        ++items;
        ++places;
        i = index;
        return {};
    }

    std::string closeBoundary(std::size_t end)
    {
        if (items == 0)
            return end == text.size() ? "the text ends with an empty boundary"
                                      : "an empty boundary ends" + atCharacter(end);
        if (lonelySpot && items > 1)
            return "the boundary ending" + atCharacter(end - 1)
                + " holds a spot \"0\" with other spots, but a spot without line is a boundary alone";
        // Occurrences are still in text order here, so those of this boundary are the last ones
        // and the walk can stop at the first from another. The sort in letterFault must come after
        // every boundary is closed.
        for (auto occurrence = occurrences.rbegin();
             occurrence != occurrences.rend() && occurrence->boundary == boundary; ++occurrence)
            occurrence->boundaryPlaces = places;
        ++boundary;
        items = 0;
        places = 0;
        lonelySpot = false;
        return {};
    }

    std::string separator(std::size_t i)
    {
        std::string problem = closeBoundary(i);
        if (!problem.empty())
            return problem;
        // A '+' moves on both the region and the land, since a new land also starts a new region.
        if (text[i] != '.')
            ++region;
        if (text[i] == '+')
            ++land;
        return {};
    }

    std::string surface(std::size_t& i)
    {
        // The '@' ends the boundary before it, so a surface number cannot follow a separator
        // directly.
        std::string problem = closeBoundary(i);
        if (!problem.empty())
            return problem;
        std::size_t index = i + 1;
        // One minus sign is accepted; the limit below applies to the digits after it.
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
            return "unexpected " + shownCharacter(character) + atCharacter(i)
                + " after a surface number, which ends its region";
        // The boundary was closed and its number moved on by surface, so only the region and land
        // are left to advance.
        afterSurface = false;
        ++region;
        if (character == '+')
            ++land;
        return {};
    }

    // Letter names are local: a letter of one boundary is known in its boundary only, a
    // letter of two boundaries in its region, a letter of two regions in its land.
    static int scopeOf(const Occurrence& occurrence)
    {
        if (isOneBoundaryLetter(occurrence.code))
            return occurrence.boundary;
        return isTwoBoundaryLetter(occurrence.code) ? occurrence.region : occurrence.land;
    }

    std::string letterFault() const
    {
        // Puts equal codes of one scope side by side, in text order, so that the first of a group
        // is also its earliest in the text. The same letter in two scopes makes two groups, judged
        // apart.
        std::sort(occurrences.begin(), occurrences.end(), [](const Occurrence& a, const Occurrence& b) {
            if (a.code != b.code)
                return a.code < b.code;
            return scopeOf(a) != scopeOf(b) ? scopeOf(a) < scopeOf(b) : a.index < b.index;
        });
        std::string fault;
        std::size_t firstIndex = std::string::npos;
        for (std::size_t first = 0; first < occurrences.size();) {
            std::size_t last = first;
            while (last < occurrences.size() && occurrences[last].code == occurrences[first].code
                   && scopeOf(occurrences[last]) == scopeOf(occurrences[first]))
                ++last;
            // The fault nearest the start of the text is the one to show.
            if (occurrences[first].index < firstIndex) {
                std::string problem = pairFault(first, last - first);
                if (!problem.empty()) {
                    fault = std::move(problem);
                    firstIndex = occurrences[first].index;
                }
            }
            first = last;
        }
        return fault;
    }

    std::string pairFault(std::size_t first, std::size_t count) const
    {
        const Occurrence& one = occurrences[first];
        const char* const scope = isOneBoundaryLetter(one.code)   ? "boundary"
                                  : isTwoBoundaryLetter(one.code) ? "region"
                                                                  : "land";
        const std::string letter = "the letter '" + std::string(text.substr(one.index, one.length)) + "'"
            + atCharacter(one.index);
        if (count != 2)
            return letter + " appears " + (count == 1 ? std::string("once") : std::to_string(count) + " times")
                + " in its " + scope + "; a letter is one spot seen in two places";
        const Occurrence& two = occurrences[first + 1];
        // A boundary is a cycle: its last place neighbours its first.
        const int apart = two.place - one.place;
        // In a boundary of 4 places, places 0 and 3 are 3 apart, which is 4 - 1, so they touch
        // across the end; places 0 and 2 do not touch. A "3" between two places does not separate
        // them, as it has no place.
        if (isOneBoundaryLetter(one.code) && (apart == 1 || apart == one.boundaryPlaces - 1))
            return letter + " has its two places side by side in its boundary";
        // The group was formed by region, so two places inside one boundary still count as a pair
        // and must be told apart here.
        if (isTwoBoundaryLetter(one.code) && one.boundary == two.boundary)
            return letter + " appears twice in one boundary, but names a spot in two boundaries of its region";
        if (isTwoRegionLetter(one.code) && one.region == two.region)
            return letter + " appears twice in one region, but names a spot in two regions of its land";
        return {};
    }
};

thread_local std::vector<Occurrence> TextCheck::occurrences;

}

std::string sproutsTextFault(std::string_view text)
{
    return TextCheck(text).fault();
}
