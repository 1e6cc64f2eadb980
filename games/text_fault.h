#ifndef VINX_GAMES_TEXT_FAULT_H
#define VINX_GAMES_TEXT_FAULT_H

#include <cstdio>
#include <string>

// Pieces of the messages that say where a position text goes wrong.

// A character as a reader can see it: 'x', "blank", or the byte's code.
inline std::string shownCharacter(char character)
{
    const unsigned char code = static_cast<unsigned char>(character);
    if (code > ' ' && code < 127)
        return std::string("'") + character + "'";
    if (code == ' ')
        return "blank";
    char text[16];
    std::snprintf(text, sizeof text, "byte 0x%02x", code);
    return text;
}

// " at character N", counting from 1.
inline std::string atCharacter(std::size_t index)
{
    return " at character " + std::to_string(index + 1);
}

#endif
