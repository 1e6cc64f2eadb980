/*
 * Pads through snprintf, which widens but never cuts the number.
 */
#include "kinds/padded_number.h"

#include <cstdio>

std::string paddedNumber(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%2d", value);
    return text;
}
