#ifndef VINX_GAMES_SPROUTS_LAND_H
#define VINX_GAMES_SPROUTS_LAND_H

#include "games/sprouts/region.h"
#include "games/sprouts/structure.h"

#include <type_traits>

// A land: regions joined by the spots they share (2-region letters), a component of
// the position that is played independently of the others; ended by 310.
class Land : public Structure<Region_spr> {
public:
    static constexpr std::uint32_t marker = spr::LandEnd;
    static constexpr bool hasParts = true;

    std::uint32_t endMarker() const override { return marker; }

    // Removes what can no longer be played and classifies the letters of the moves.
    void simplifyLand();

    // Groups the regions by the letters they share; when there are two groups or more
    // the line becomes the groups, each ended by 310, and the answer is true.
    bool splitLand();

    // Renames every letter in a fixed order and puts the regions in canonical order.
    void renameLand();

    // Children of the land: one line per move in one of its regions.
    void compute_children();

private:
    bool rewriteInnerLetters();
};

static_assert(std::is_nothrow_move_constructible_v<Boundary> && std::is_nothrow_move_constructible_v<Region_spr>
                  && std::is_nothrow_move_constructible_v<Land>,
              "parts move without copying their lines");

#endif
