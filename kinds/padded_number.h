#ifndef VINX_KINDS_PADDED_NUMBER_H
#define VINX_KINDS_PADDED_NUMBER_H

#include <string>

// The number right-aligned on two characters, as the views and keys show nimbers,
// contracts and game lengths: " 3", "12", "250".
std::string paddedNumber(int value);

#endif
