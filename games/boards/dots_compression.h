#ifndef VINX_GAMES_BOARDS_DOTS_COMPRESSION_H
#define VINX_GAMES_BOARDS_DOTS_COMPRESSION_H

#include <string>
#include <string_view>

// The compact text of a Dots-and-Boxes position: pairs of cells become one letter, runs of
// a letter its count, and the closing letter of the last table is left out.
std::string compressDots(std::string_view position);
// The same into compact, reusing its buffer.
void compressDotsInto(std::string_view position, std::string& compact);
// The position text back from its compact text; a missing closing letter comes back as "F".
std::string uncompressDots(std::string_view compressed);
// Whether a stored key is in the compact form: only it holds lower-case letters.
bool isCompressedDots(std::string_view position);

#endif
