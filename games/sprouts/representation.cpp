#include "games/sprouts/representation.h"

#include "foundation/error_slot.h"
#include "games/sprouts/sprouts_codes.h"

#include <algorithm>
#include <array>

using namespace spr;

namespace {

struct LetterClass {
    std::uint32_t first;
    std::uint32_t last;      // last code of the input range
    std::uint32_t capacity;  // last code that may be given
    const char* overflow;
};

constexpr std::array<LetterClass, 3> letterClasses = {{
    {FirstOneBoundaryLetter, LastOneBoundaryLetter, LastOneBoundaryLetter,
     "Representation::rename_in_order : 1-boundary letters capacity overflow"},
    {FirstTwoBoundaryLetter, LastTwoBoundaryLetter, LastTwoBoundaryLetter,
     "Representation::rename_in_order : 2-boundary letters capacity overflow"},
    {FirstTwoRegionLetter, LastLetter, LastTwoRegionLetter,
     "Representation::rename_in_order : 2-region letters capacity overflow"},
}};

// New code of each letter during one renaming, 0 when it has none yet; all 0
// between renamings. One per thread, so that two threads may normalise at once.
thread_local std::array<std::uint32_t, LetterTableSize> renamingTable {};

// Occurrences of each letter in one line while letters are distinguished; all 0 between uses.
thread_local std::array<std::uint32_t, LetterTableSize> occurrences {};

}

void Representation::setLine(const Line& line)
{
    r_vtx = line;
    vertexUpToDate = true;
    structureUpToDate = false;
}

void Representation::rename_in_order(int kind)
{
    const LetterClass& letters = letterClasses[kind];
    std::array<std::uint32_t, LetterTableSize> renamedCodes;
    std::uint32_t next = letters.first;
    for (std::uint32_t& code : r_vtx) {
        if (code < letters.first || code > letters.last)
            continue;
        std::uint32_t& renamed = renamingTable[code];
        if (renamed == 0) {
            renamedCodes[next - letters.first] = code;
            renamed = next++;
        }
        code = renamed;
    }
    for (std::uint32_t given = letters.first; given < next; ++given)
        renamingTable[renamedCodes[given - letters.first]] = 0;
    if (next - 1 > letters.capacity)
        reportError(letters.overflow, true);
}

void Representation::distinguishLettersSeenTwice(std::uint32_t first, std::uint32_t capacity, const char* overflow)
{
    // Letters of the class already present keep their codes: new codes start after them.
    std::uint32_t next = first;
    for (std::uint32_t code : r_vtx) {
        if (isUnclassifiedLetter(code))
            ++occurrences[code];
        else if (code >= first && code <= capacity && code >= next)
            next = code + 1;
    }
    for (auto position = r_vtx.begin(); position != r_vtx.end(); ++position) {
        const std::uint32_t letter = *position;
        if (!isUnclassifiedLetter(letter))
            continue;
        // The first visit of a letter clears its count, so the table is clean afterwards.
        const bool seenTwice = occurrences[letter] == 2;
        occurrences[letter] = 0;
        if (!seenTwice)
            continue;
        std::replace(position, r_vtx.end(), letter, next);
        ++next;
    }
    if (next - 1 > capacity)
        reportError(overflow, true);
}
