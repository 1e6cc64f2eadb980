/*
 * Folds the records of a position's children into the record of the position itself, and turns
 * such a record into a one-line text and back. The fold works bottom-up: the children's records
 * must be finished first, and a position without moves takes the header's defaults. Writer and
 * reader share one layout, fields parted by '-' and set members each ended by '.', so a change to
 * one needs the same change to the other. The two outcomes are left out of the text and derived
 * again from the Grundy values.
 */
#include "kinds/full_tree_info.h"

#include "kinds/padded_number.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace {

void appendNumber(std::string& text, int value)
{
    // Room enough for the callers here, whose values have at most three digits.
    char digits[8];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, result.ptr);
}

// An unknown length is -2, whose minus sign would read as a separator, so '?' stands for it.
void appendLength(std::string& text, signed char length)
{
    if (length == FullTreeInfo::unknownLength)
        text += '?';
    else
        appendNumber(text, length);
}

// Ascending, with a dot after the last member too: {1, 3} gives "1.3.". An empty set adds nothing,
// which readSet takes back as empty.
void appendSet(std::string& text, const FullTreeInfo::Lengths& lengths)
{
    for (int length = 0; length < static_cast<int>(lengths.size()); ++length)
        if (lengths[length]) {
            appendNumber(text, length);
            text += '.';
        }
}

// Reads a number up to the separator and consumes both; false when there is none.
bool readItem(std::string_view& text, char separator, int limit, int& value)
{
    const std::size_t end = text.find(separator);
    if (end == std::string_view::npos || end == 0)
        return false;
    const auto [last, error] = std::from_chars(text.data(), text.data() + end, value);
    // The number must fill the whole item, so "3x-" fails. On failure the text is not consumed,
    // though value may have changed.
    if (error != std::errc() || last != text.data() + end || value < 0 || value > limit)
        return false;
    text.remove_prefix(end + 1);
    return true;
}

bool readLength(std::string_view& text, signed char& length)
{
    if (text.substr(0, 2) == "?-") {
        length = FullTreeInfo::unknownLength;
        text.remove_prefix(2);
        return true;
    }
    int value = 0;
    if (!readItem(text, '-', 127, value))
        return false;
    length = static_cast<signed char>(value);
    return true;
}

bool readByte(std::string_view& text, unsigned char& byte)
{
    int value = 0;
    if (!readItem(text, '-', 255, value))
        return false;
    byte = static_cast<unsigned char>(value);
    return true;
}

// The limit of 255 is the highest bit of the set; a larger number would make set() throw.
bool readSet(std::string_view text, FullTreeInfo::Lengths& lengths)
{
    lengths.reset();
    int value = 0;
    while (!text.empty())
        if (!readItem(text, '.', 255, value))
            return false;
        else
            lengths.set(value);
    return true;
}

// The perfect-play length of a position from those of the children its player would
// choose: all of them when it loses, its winning moves when it wins.
signed char perfectLength(const std::vector<const FullTreeInfo*>& children, bool win, bool misere)
{
    // Distinct lengths only: children of 3 and 3 agree and give 4, while 3 and 5 give unknown. An
    // unknown child counts as a value of its own, so it spoils the agreement too.
    std::set<signed char> gathered;
    for (const FullTreeInfo* child : children) {
        const bool childWins = misere ? child->misereWin : child->normalWin;
        if (!win || !childWins)
            gathered.insert(misere ? child->perfectMisere : child->perfectNormal);
    }
    // 127 is the most a signed char holds, so one more move could not be stored.
    if (gathered.size() != 1 || *gathered.begin() == FullTreeInfo::unknownLength || *gathered.begin() >= 127)
        return FullTreeInfo::unknownLength;
    return static_cast<signed char>(*gathered.begin() + 1);
}

// The smallest value no child has, capped at 255: children of 0, 1 and 3 give 2.
unsigned char mexOf(const std::vector<const FullTreeInfo*>& children, unsigned char FullTreeInfo::*field)
{
    std::bitset<257> seen;
    for (const FullTreeInfo* child : children)
        seen.set(child->*field);
    unsigned value = 0;
    while (value < 255 && seen[value])
        ++value;
    return static_cast<unsigned char>(value);
}

std::string paddedLength(signed char length)
{
    return length == FullTreeInfo::unknownLength ? std::string(" ?") : paddedNumber(length);
}

}

FullTreeInfo FullTreeInfo::fromChildren(const std::vector<const FullTreeInfo*>& children)
{
    FullTreeInfo info;
    // Without this return the folds below would keep their starting values, such as a smallest
    // maximum of 255.
    if (children.empty())
        return info;
    info.normalWin = std::any_of(children.begin(), children.end(), [](const FullTreeInfo* c) { return !c->normalWin; });
    info.misereWin = std::any_of(children.begin(), children.end(), [](const FullTreeInfo* c) { return !c->misereWin; });
    info.nimber = mexOf(children, &FullTreeInfo::nimber);
    info.misereGrundy = mexOf(children, &FullTreeInfo::misereGrundy);
    unsigned height = 0;
    unsigned smallestMax = 255;
    unsigned largestMin = 0;
    // The defaults hold length 0, so both sets are restarted: empty for the union, full for the
    // intersection.
    info.moverLengths.reset();
    info.opponentLengths.set();
    for (const FullTreeInfo* child : children) {
        height = std::max<unsigned>(height, child->height);
        // The players change roles with each move, so the minimum here comes from the children's
        // maxima and the maximum from their minima. Children of 2/4 and 3/3 give 4/4.
        smallestMax = std::min<unsigned>(smallestMax, child->maxLength);
        largestMin = std::max<unsigned>(largestMin, child->minLength);
        // The mover needs one child where it, now the opponent, can force a length; the opponent
        // needs every child to allow it. The shift counts the move made, and a length of 255 drops
        // out.
        info.moverLengths |= child->opponentLengths << 1;
        info.opponentLengths &= child->moverLengths << 1;
    }
    info.height = static_cast<unsigned char>(std::min(255u, height + 1));
    info.minLength = static_cast<unsigned char>(std::min(255u, smallestMax + 1));
    info.maxLength = static_cast<unsigned char>(std::min(255u, largestMin + 1));
    info.perfectNormal = perfectLength(children, info.normalWin, false);
    info.perfectMisere = perfectLength(children, info.misereWin, true);
    return info;
}

std::string FullTreeInfo::text() const
{
    std::string text;
    for (const unsigned char value : {nimber, misereGrundy, height}) {
        appendNumber(text, value);
        text += '-';
    }
    appendLength(text, perfectNormal);
    text += '-';
    appendLength(text, perfectMisere);
    text += '-';
    for (const unsigned char value : {minLength, maxLength}) {
        appendNumber(text, value);
        text += '-';
    }
    appendSet(text, moverLengths);
    text += '-';
    appendSet(text, opponentLengths);
    return text;
}

bool FullTreeInfo::parse(std::string_view text)
{
    // Filled apart from this record, which stays as it was when any field fails.
    FullTreeInfo read;
    if (!readByte(text, read.nimber) || !readByte(text, read.misereGrundy) || !readByte(text, read.height)
        || !readLength(text, read.perfectNormal) || !readLength(text, read.perfectMisere)
        || !readByte(text, read.minLength) || !readByte(text, read.maxLength))
        return false;
    const std::size_t end = text.find('-');
    if (end == std::string_view::npos || !readSet(text.substr(0, end), read.moverLengths)
        || !readSet(text.substr(end + 1), read.opponentLengths))
        return false;
    // A Grundy value of 0 is a loss for the player to move in both forms of play, matching
    // fromChildren, where a value is nonzero just when some child has 0.
    read.normalWin = read.nimber != 0;
    read.misereWin = read.misereGrundy != 0;
    *this = read;
    return true;
}

std::string FullTreeInfo::summary() const
{
    return std::string(normalWin ? "W" : "L") + (misereWin ? "/W" : "/L") + " perfect:" + paddedLength(perfectNormal)
        + "/" + paddedLength(perfectMisere) + " min-max:" + paddedNumber(minLength) + "/" + paddedNumber(maxLength);
}

bool FullTreeInfo::operator==(const FullTreeInfo& other) const
{
    return normalWin == other.normalWin && misereWin == other.misereWin && nimber == other.nimber
        && misereGrundy == other.misereGrundy && height == other.height && perfectNormal == other.perfectNormal
        && perfectMisere == other.perfectMisere && minLength == other.minLength && maxLength == other.maxLength
        && moverLengths == other.moverLengths && opponentLengths == other.opponentLengths;
}
