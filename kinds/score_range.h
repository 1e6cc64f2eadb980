#ifndef VINX_KINDS_SCORE_RANGE_H
#define VINX_KINDS_SCORE_RANGE_H

#include <string>

// Bounds of the coins the player to move can be sure of from a position. A maximum of
// 251 means no bound yet.
struct ScoreRange {
    static constexpr unsigned char noBound = 251;

    unsigned char minimum = 0;
    unsigned char maximum = noBound;

    // The maximum alone when the minimum is 0, else "minimum;maximum".
    std::string text() const;
    // A text with ";" sets both bounds, one without sets the maximum only; false (range
    // unchanged) for a text that is neither.
    bool read(const std::string& text);
    void merge(const ScoreRange& other);
    void raiseMinimum(int value);
    void lowerMaximum(int value);
};

#endif
