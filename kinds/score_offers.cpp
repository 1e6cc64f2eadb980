/*
 * Remembers the children that hand coins over outright and finds the children that merely offer
 * those coins. A child's offer is cut out of its text, and the rest is compared with the noted
 * siblings. Siblings must therefore be noted before a child is tested.
 */
#include "kinds/score_offers.h"

#include <string_view>

namespace {

struct Offer {
    std::string_view component;
    int coins;
};

constexpr Offer offers[] = {{"BLC*F", 2}, {"CLCLCLC*F", 4}};

}

void ScoreOffers::noteHanded(const std::string& text, int handed)
{
    if (!mayPrune(handed))
        return;
    // Slots outlive clear, which only resets count, so later rounds reuse them.
    if (count == texts.size()) {
        texts.emplace_back();
        handedCounts.emplace_back();
    }
    texts[count] = text;
    handedCounts[count] = handed;
    ++count;
}

bool ScoreOffers::isNoted(const std::string& text, int handed) const
{
    for (std::size_t i = 0; i < count; ++i)
        if (handedCounts[i] == handed && texts[i] == text)
            return true;
    return false;
}

bool ScoreOffers::isDominated(const std::string& text, int handed) const
{
    if (count == 0)
        return false;
    thread_local std::string rest;
    for (const Offer& offer : offers) {
        for (std::size_t at = text.find(offer.component); at != std::string::npos;
             at = text.find(offer.component, at + 1)) {
            // A component starts the text or follows the end of another.
            if (at != 0 && text[at - 1] != 'E' && text[at - 1] != 'F')
                continue;
            rest.assign(text, 0, at);
            rest.append(text, at + offer.component.size());
            // With handed 1, "BLC*F" beside Y needs Y noted at 1 + 2 = 3.
            if (isNoted(rest, handed + offer.coins))
                return true;
        }
    }
    return false;
}
