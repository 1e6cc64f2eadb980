/*
 * Checks a Cram position text in one pass from left to right. The entry function calls tableFault
 * once per table, and each successful call hands back where the next table begins; the first fault
 * found ends the scan and becomes the result.
 */
#include "games/boards/cram_text_check.h"

#include "games/text_fault.h"

namespace {

bool isCell(char character) { return character == '0' || character == 'G'; }
bool isTableEnd(char character) { return character == 'E' || character == 'F'; }

std::size_t skipCells(std::string_view text, std::size_t index)
{
    while (index < text.size() && isCell(text[index]))
        ++index;
    return index;
}

// The fault of the table starting at start, or an empty text; next is left after it.
std::string tableFault(std::string_view text, std::size_t start, std::size_t& next)
{
    const std::size_t star = skipCells(text, start);
    if (star == text.size())
        return "the table starting" + atCharacter(start) + " has no \"*\" after its first row";
    if (text[star] != '*') {
        if (isTableEnd(text[star]))
            return "the table starting" + atCharacter(start) + " has no \"*\" after its first row";
        return "unexpected " + shownCharacter(text[star]) + atCharacter(star) + " (a cell is \"0\" or \"G\")";
    }
    const std::size_t columns = star - start;
    // An empty first row is refused here, before columns serves as the divisor below.
    if (columns == 0)
        return "the first row of the table starting" + atCharacter(start) + " has no cell";
    const std::size_t end = skipCells(text, star + 1);
    if (end == text.size())
        return "the table starting" + atCharacter(start) + " has no final \"E\"";
    if (!isTableEnd(text[end]))
        return "unexpected " + shownCharacter(text[end]) + atCharacter(end) + " (a cell is \"0\" or \"G\")";
    // Zero further cells pass, so a one-row table is valid: "00*E" gives columns 2 and further 0,
    // while "00*0E" gives 1 % 2 and is a fault.
    const std::size_t further = end - star - 1;
    if (further % columns != 0)
        return "the table starting" + atCharacter(start) + " has " + std::to_string(further)
            + " cells after its first row of " + std::to_string(columns) + ", not whole rows";
    // After a success next lies beyond start, so the caller's loop advances with each table.
    next = end + 1;
    return {};
}

}

std::string cramTextFault(std::string_view text)
{
    // The loop below would accept an empty text, since it does not run for one.
    if (text.empty())
        return "the position is empty";
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t next = start;
        std::string fault = tableFault(text, start, next);
        if (!fault.empty())
            return fault;
        start = next;
    }
    return {};
}
