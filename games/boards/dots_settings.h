#ifndef VINX_GAMES_BOARDS_DOTS_SETTINGS_H
#define VINX_GAMES_BOARDS_DOTS_SETTINGS_H

#include <string>

// The variables linked to the "Dots and Boxes" tab; the window writes them before each start.
struct DotsSettings {
    int boxRows = 3;
    int boxColumns = 3;
    bool isAmerican = true;
    bool isSwedish = false;
    bool isIcelandic = false;
    std::string givenPosition = "ALBLA*LGLGLBLCLBLGLGLALBLAE";
    bool ultraWeak = true;
    bool chainOpening = true;
};

DotsSettings& dotsSettings();

#endif
