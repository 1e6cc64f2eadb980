#ifndef VINX_GAMES_SPROUTS_SPROUTS_SETTINGS_H
#define VINX_GAMES_SPROUTS_SPROUTS_SETTINGS_H

#include <string>

// The values of the "Sprouts" tab, which the window copies in before every start.
struct SproutsSettings {
    int startingSpots = 12;
    int topology = 0;
    bool isGivenPosition = false;
    std::string givenPosition = "0*3+0.A|0.A";
    bool useExtendedConjecture = false;
};

SproutsSettings& sproutsSettings();

#endif
