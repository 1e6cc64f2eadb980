#ifndef VINX_GAMES_SPROUTS_SPROUTS_TEXT_H
#define VINX_GAMES_SPROUTS_SPROUTS_TEXT_H

#include "games/line.h"

#include <string>

// The text of a Sprouts line, with runs of isolated spots compressed ("0*5").
std::string lineToText(const Line& line);
// The same, written into a text whose capacity is kept.
void lineToText(const Line& line, std::string& text);

// Writes every run of two or more boundaries made of a lone "0" as "0*x".
std::string compressZeros(const std::string& text);

// Writes every "0*x" back as x lone "0" boundaries.
std::string expandZeros(const std::string& text);

// Reads a Sprouts text; never rejects it: unknown characters are skipped and
// unterminated boundaries, regions and lands are closed.
Line textToLine(const std::string& text);

// The same, written into a line whose capacity is kept.
void textToLine(const std::string& text, Line& line);

// Lives left in a line: 3, 2, 1 for the digits 0, 1, 2, and one per letter seen twice.
int lives(const Line& line);

// The line of the classic start: isolated spots in one region of the given surface.
Line startLine(int spots, int topology);

#endif
