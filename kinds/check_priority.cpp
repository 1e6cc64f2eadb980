#include "kinds/check_priority.h"

#include "engine/computation_settings.h"
#include "vocabulary/outcome.h"

#include <cstdlib>

unsigned char checkPriority(signed char outcomeInNormalBase)
{
    const bool random = isRandomCheckMode();
    auto value = [random](int fixed, int spread) {
        return static_cast<unsigned char>(random ? fixed + std::rand() % spread : fixed);
    };
    if (outcomeInNormalBase == Outcome::Loss)
        return value(101, 100);
    if (outcomeInNormalBase == Outcome::Win)
        return value(51, 50);
    return value(1, 50);
}
