#ifndef VINX_KINDS_SCORE_OFFERS_H
#define VINX_KINDS_SCORE_OFFERS_H

#include <cstddef>
#include <string>
#include <vector>

// Prunes the children that offer coins when a sibling hands the same coins over outright.
// A child that leaves the opponent a pending pair ("BLC*F") or a pending double pair
// ("CLCLCLC*F") beside the rest Y lets the opponent take them and move in Y, which is the
// sibling "Y with 2 (or 4) more coins handed over", or decline them: the offer only adds
// a choice for the opponent, so it is never better for the player who makes it.
class ScoreOffers {
public:
    void clear() { count = 0; }
    // Whether a child that hands over that many coins may be the sibling that prunes an offer.
    static bool mayPrune(int handed) { return handed >= fewestHanded; }
    // Notes a child, in normal form without its prefix, that hands over that many coins and
    // does not lose for the opponent at once.
    void noteHanded(const std::string& text, int handed);
    // Whether a child that hands over that many coins is an offer beside a noted sibling
    // that hands the offered coins over outright.
    bool isDominated(const std::string& text, int handed) const;

private:
    // Only siblings that hand over at least a pair are ever needed.
    static constexpr int fewestHanded = 2;

    bool isNoted(const std::string& text, int handed) const;

    std::vector<std::string> texts;
    std::vector<int> handedCounts;
    std::size_t count = 0;
};

#endif
