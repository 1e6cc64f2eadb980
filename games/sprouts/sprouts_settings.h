#ifndef VINX_GAMES_SPROUTS_SPROUTS_SETTINGS_H
#define VINX_GAMES_SPROUTS_SPROUTS_SETTINGS_H

#include <string>

// The values of the "Sprouts" tab, which the window copies in before every start.
// The tab shows these values until the user changes them.
struct SproutsSettings {
    static constexpr int defaultStartingSpots = 12;
    static constexpr int defaultTopology = 0;
    static constexpr const char* defaultGivenPosition = "0*3+0.A|0.A";

    int startingSpots = defaultStartingSpots;
    int topology = defaultTopology;
    bool isGivenPosition = false;
    std::string givenPosition = defaultGivenPosition;
    bool useExtendedConjecture = false;
};

SproutsSettings& sproutsSettings();

#endif
