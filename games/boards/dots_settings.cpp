/*
 * Keeps one settings object, built on the first call and shared by reference.
 */
#include "games/boards/dots_settings.h"

DotsSettings& dotsSettings()
{
    static DotsSettings settings;
    return settings;
}
