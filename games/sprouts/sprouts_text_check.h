#ifndef VINX_GAMES_SPROUTS_SPROUTS_TEXT_CHECK_H
#define VINX_GAMES_SPROUTS_SPROUTS_TEXT_CHECK_H

#include <string>
#include <string_view>

// Why a text is not a Sprouts position as the game writes it, or an empty text. A
// position is "!" (no land) or lands joined by "+", regions by "|" (a region may end
// with "@" and its surface number), boundaries by "."; a boundary holds spots "0" to
// "3" and letters, and is never empty; a "0" (no line yet) is a boundary alone, and
// "0*x" stands for x such boundaries. Every letter appears twice, where its class says:
// twice in one boundary, in two boundaries of one region, or in two regions of one
// land. Letters of a move not yet named by the normal form are refused. The fault says
// where.
std::string sproutsTextFault(std::string_view text);

#endif
