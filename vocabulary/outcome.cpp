/*
 * Turns an outcome code into its name; codes without a case, Unknown included, give WinOrDraw.
 */
#include "vocabulary/outcome.h"

std::string outcomeName(signed char outcome)
{
    switch (outcome) {
    case Outcome::Loss: return "Loss";
    case Outcome::Win: return "Win";
    case Outcome::Draw: return "Draw";
    default: return "WinOrDraw";
    }
}
