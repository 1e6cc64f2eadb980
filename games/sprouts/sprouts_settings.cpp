/*
 * Gives all callers one shared settings object, built on the first call.
 */
#include "games/sprouts/sprouts_settings.h"

SproutsSettings& sproutsSettings()
{
    static SproutsSettings settings;
    return settings;
}
