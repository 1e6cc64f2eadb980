#ifndef VINX_KINDS_OUTCOME_H
#define VINX_KINDS_OUTCOME_H

#include <string>

// The outcome for the player to move.
namespace Outcome {
constexpr signed char Unknown = -2;
constexpr signed char Loss = 0;
constexpr signed char Win = 1;
constexpr signed char Draw = -4;
}

std::string outcomeName(signed char outcome);

// The priority of a child in a check computation, from the outcome the normal
// databases hold for it: losing children first, then winning ones, then the rest;
// random within each group while the check cycles shuffle the children.
unsigned char checkPriority(signed char outcomeInNormalBase);

#endif
