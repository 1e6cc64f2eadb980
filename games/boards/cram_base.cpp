#include "games/boards/cram_base.h"

#include <algorithm>

BaseGame* CramBase::clone() const
{
    return new CramBase(*this);
}

// A component's cells are its characters but "*" and the final letter.
std::string CramBase::sizeText() const
{
    long long cells = 0;
    for (const std::string& component : components)
        cells += std::count_if(component.begin(), component.end(), [](char character) {
            return character != 'G' && character != '*' && character != 'E' && character != 'F';
        });
    return std::to_string(cells);
}
