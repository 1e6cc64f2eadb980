/*
 * Gives a child the base value of its outcome's band, plus a random offset in random check mode.
 */
#include "kinds/check_priority.h"

#include "engine/computation_settings.h"
#include "vocabulary/move_ordering.h"
#include "vocabulary/outcome.h"

#include <cstdlib>

unsigned char checkPriority(signed char outcomeInNormalBase)
{
    const bool random = isRandomCheckMode();
    auto value = [random](int fixed, int spread) {
        // The offset runs from 0 to spread - 1; fixed + spread - 1 must not exceed 255, or the
        // cast wraps.
        return static_cast<unsigned char>(random ? fixed + std::rand() % spread : fixed);
    };
    if (outcomeInNormalBase == Outcome::Loss)
        return value(CheckPriority::LosingBand, CheckPriority::LosingSpread);
    if (outcomeInNormalBase == Outcome::Win)
        return value(CheckPriority::WinningBand, CheckPriority::WinningSpread);
    return value(CheckPriority::OtherBand, CheckPriority::OtherSpread);
}
