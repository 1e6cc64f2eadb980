#ifndef VINX_GAMES_BOARDS_CRAM_TEXT_CHECK_H
#define VINX_GAMES_BOARDS_CRAM_TEXT_CHECK_H

#include <string>
#include <string_view>

// Why a text is not a Cram position as the game writes it, or an empty text: one or
// more tables, each its first row of empty ("0") and covered ("G") cells, "*", the
// further rows, each as long as the first, and "E" or "F". The fault says where.
std::string cramTextFault(std::string_view text);

#endif
