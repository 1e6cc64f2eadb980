#ifndef VINX_VOCABULARY_OUTCOME_H
#define VINX_VOCABULARY_OUTCOME_H

#include <string>

// The outcome for the player to move.
namespace Outcome {
constexpr signed char Unknown = -2;
constexpr signed char Loss = 0;
constexpr signed char Win = 1;
constexpr signed char Draw = -4;
}

std::string outcomeName(signed char outcome);

#endif
