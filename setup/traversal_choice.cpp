#include "setup/traversal_choice.h"

#include "engine/base_node.h"
#include "engine/base_traversal.h"
#include "games/base_game.h"

namespace {

// From 12 spots, DF-PN proves a Sprouts outcome in seconds where the depth-first
// search runs for minutes; below, the depth-first search is as fast or faster.
constexpr int sproutsProofNumberSpots = 12;

bool provesAnOutcome(const TraversalQuestion& question)
{
    if (question.misere)
        return false;
    return question.kind == WinLossKind || (question.kind == NimberKind && question.outcome);
}

}

// A check computation always re-proves depth first; every other case measured fastest
// with Alpha-beta keeps it.
int automaticTraversal(const TraversalQuestion& question)
{
    if (question.check)
        return AlphaBetaTraversal;
    if (question.game == SproutsGame && provesAnOutcome(question) && question.spots >= sproutsProofNumberSpots)
        return DepthFirstPnTraversal;
    return AlphaBetaTraversal;
}
