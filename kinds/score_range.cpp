/*
 * Converts a range of scores to and from its stored text and tightens its two byte bounds. A
 * minimum of 0 is left out of the text: 0 to 7 is "7", 3 to 7 is "3;7".
 */
#include "kinds/score_range.h"

#include <algorithm>
#include <charconv>

namespace {

// Sets bound only when the whole piece is a number up to 255; an empty piece, trailing characters
// or 256 fail.
bool readBound(const std::string& text, std::size_t begin, std::size_t end, unsigned char& bound)
{
    unsigned value = 0;
    const char* const first = text.data() + begin;
    const char* const last = text.data() + end;
    const auto [stop, error] = std::from_chars(first, last, value);
    if (first == last || error != std::errc() || stop != last || value > 255)
        return false;
    bound = static_cast<unsigned char>(value);
    return true;
}

}

std::string ScoreRange::text() const
{
    if (minimum == 0)
        return std::to_string(maximum);
    return std::to_string(minimum) + ";" + std::to_string(maximum);
}

bool ScoreRange::read(const std::string& text)
{
    const std::size_t semicolon = text.find(';');
    // A lone number sets the maximum and keeps the minimum the range had.
    if (semicolon == std::string::npos)
        return readBound(text, 0, text.size(), maximum);
    // Locals take both halves, so a bad one leaves the range unchanged.
    unsigned char low = 0;
    unsigned char high = 0;
    if (!readBound(text, 0, semicolon, low) || !readBound(text, semicolon + 1, text.size(), high))
        return false;
    minimum = low;
    maximum = high;
    return true;
}

void ScoreRange::merge(const ScoreRange& other)
{
    minimum = std::max(minimum, other.minimum);
    maximum = std::min(maximum, other.maximum);
}

void ScoreRange::raiseMinimum(int value)
{
    if (value > minimum)
        minimum = static_cast<unsigned char>(std::min(value, 255));
}

void ScoreRange::lowerMaximum(int value)
{
    if (value < maximum)
        maximum = static_cast<unsigned char>(std::max(value, 0));
}
