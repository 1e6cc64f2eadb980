/*
 * Turns outcomes into display names and into priorities for check runs.
 */
#include "kinds/outcome.h"

#include "engine/computation_settings.h"

#include <cstdlib>

std::string outcomeName(signed char outcome)
{
    switch (outcome) {
    case Outcome::Loss: return "Loss";
    case Outcome::Win: return "Win";
    case Outcome::Draw: return "Draw";
    // Unknown also ends here.
    default: return "WinOrDraw";
    }
}

unsigned char checkPriority(signed char outcomeInNormalBase)
{
    const bool random = isRandomCheckMode();
    // The spreads keep the groups apart: 101 to 200 for Loss, 51 to 100 for Win and 1 to 50 for
    // the rest.
    auto value = [random](int fixed, int spread) {
        return static_cast<unsigned char>(random ? fixed + std::rand() % spread : fixed);
    };
    if (outcomeInNormalBase == Outcome::Loss)
        return value(101, 100);
    if (outcomeInNormalBase == Outcome::Win)
        return value(51, 50);
    return value(1, 50);
}
