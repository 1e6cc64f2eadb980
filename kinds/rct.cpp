/*
 * Builds tree records, keeps them in sorted vectors and converts them to and from text. Writing
 * and reading must agree on the mode, since RCT texts carry a suffix that CT texts lack. An
 * identifier of 0 marks a nim-heap throughout, and such records are written as a bare level.
 */
#include "kinds/rct.h"

#include <algorithm>
#include <charconv>

// The odd unit goes into plusOne: 5 becomes depth 4 with plusOne, 1 becomes depth 0 with plusOne.
// Only the heap of size 1 is lost in misère play.
Rct Rct::nimHeap(int n)
{
    Rct heap;
    heap.depth = static_cast<unsigned char>(n - n % 2);
    heap.plusOne = n % 2 == 1;
    heap.misereWin = n != 1;
    return heap;
}

Rct Rct::withPlusOneInverted() const
{
    Rct inverted = *this;
    inverted.plusOne = !plusOne;
    // A nim-heap changes its size and so perhaps its outcome: *0, a Win, becomes *1, a Loss. Other
    // trees keep their misereWin.
    if (isNimHeap())
        inverted.misereWin = inverted.level() != 1;
    return inverted;
}

void makeSet(RctSet& records)
{
    // Sorting comes first because unique removes only neighbouring equals. Records that differ in
    // misereWin alone count as equal, and one of them stays.
    std::sort(records.begin(), records.end());
    records.erase(std::unique(records.begin(), records.end()), records.end());
}

// The set must be in ascending order, as makeSet leaves it; the search halves it at each step.
bool setContains(const RctSet& set, const Rct& record)
{
    return std::binary_search(set.begin(), set.end(), record);
}

namespace {

void appendNumber(std::string& text, unsigned value)
{
    char digits[12];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, result.ptr);
}

// Reads the decimal number at the front of text, at most limit; false when there is none.
bool readNumber(std::string_view& text, std::uint32_t limit, std::uint32_t& value)
{
    // The first character must be a digit, and text is shortened only on success.
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || value > limit)
        return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

bool consume(std::string_view& text, std::string_view expected)
{
    if (text.substr(0, expected.size()) != expected)
        return false;
    text.remove_prefix(expected.size());
    return true;
}

}

void appendRctText(std::string& text, const Rct& record, bool rctMode)
{
    if (record.isNimHeap()) {
        appendNumber(text, static_cast<unsigned>(record.level()));
        return;
    }
    appendNumber(text, record.depth);
    text += '-';
    appendNumber(text, record.identifier);
    if (!rctMode)
        return;
    if (record.plusOne)
        text += "+1";
    text += record.misereWin ? "-W" : "-L";
}

std::string rctText(const Rct& record, bool rctMode)
{
    std::string text;
    appendRctText(text, record, rctMode);
    return text;
}

bool misereLoses(const Rct& record)
{
    // A nim-heap is judged by its level, so its misereWin need not be set.
    return record.isNimHeap() ? record.level() == 1 : !record.misereWin;
}

std::string treeDescription(const Rct& record, bool rctMode)
{
    std::string text = "tree " + (record.isNimHeap() ? "*" + std::to_string(record.level()) : rctText(record, rctMode));
    if (rctMode)
        text += misereLoses(record) ? ", misère Loss" : ", misère Win";
    return text;
}

bool parseRct(std::string_view text, bool rctMode, Rct& record)
{
    const std::size_t dash = text.find('-');
    std::uint32_t number = 0;
    // Without anything after a dash the text is a nim-heap: "5" gives depth 4 with plusOne.
    if (dash == std::string_view::npos || dash + 1 == text.size()) {
        std::string_view heap = text.substr(0, dash);
        if (!readNumber(heap, Rct::maxDepth, number) || !heap.empty())
            return false;
        record = Rct::nimHeap(static_cast<int>(number));
        return true;
    }
    record = Rct();
    if (!readNumber(text, Rct::maxDepth, number) || !consume(text, "-"))
        return false;
    record.depth = static_cast<unsigned char>(number);
    // Identifier 0 is refused because it would turn the record into a nim-heap.
    if (!readNumber(text, UINT32_MAX, record.identifier) || record.identifier == 0)
        return false;
    if (!rctMode)
        return text.empty();
    // "+1" may be absent, but one of -W and -L must follow and end the text.
    record.plusOne = consume(text, "+1");
    if (consume(text, "-W"))
        record.misereWin = true;
    else if (!consume(text, "-L"))
        return false;
    return text.empty();
}

Rct parseRct(std::string_view text, bool rctMode)
{
    Rct record;
    if (!parseRct(text, rctMode, record))
        return Rct();
    return record;
}

void appendChildrenText(std::string& text, const RctSet& children, bool rctMode)
{
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (i > 0)
            text += ' ';
        appendRctText(text, children[i], rctMode);
    }
}

std::string childrenText(const RctSet& children, bool rctMode)
{
    std::string text;
    appendChildrenText(text, children, rctMode);
    return text;
}

// An empty text is the empty set. The order of the text is kept without sorting, and after a
// failure children holds the records read so far.
bool parseChildren(std::string_view text, bool rctMode, RctSet& children)
{
    children.clear();
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        Rct record;
        if (!parseRct(text.substr(0, blank), rctMode, record))
            return false;
        children.push_back(record);
        if (blank == std::string_view::npos)
            break;
        text.remove_prefix(blank + 1);
        // A blank must be followed by another record, so "3 " is refused.
        if (text.empty())
            return false;
    }
    return true;
}
