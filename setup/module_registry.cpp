#include "setup/module_registry.h"

#include "engine/base_node.h"
#include "engine/automatic_traversal.h"
#include "engine/base_traversal.h"
#include "engine/classic_pn.h"
#include "engine/depth_first_pn.h"
#include "engine/no_traversal.h"
#include "games/base_game.h"
#include "games/boards/cram.h"
#include "games/boards/dots_and_boxes.h"
#include "games/start_position.h"
#include "games/sprouts/sprouts.h"
#include "kinds/full_tree_node.h"
#include "kinds/grundy_node.h"
#include "kinds/nimber_node.h"
#include "kinds/score_node.h"
#include "kinds/rct_misere_node.h"
#include "kinds/unbuilt_kind.h"
#include "kinds/win_loss_node.h"

#include <cassert>

namespace {

void registerGames()
{
    [[maybe_unused]] const int dots = registerGame(std::make_unique<DotsAndBoxes>());
    [[maybe_unused]] const int cram = registerGame(std::make_unique<Cram>());
    [[maybe_unused]] const int sprouts = registerGame(std::make_unique<Sprouts>());
    assert(dots == DotsAndBoxesGame && cram == CramGame && sprouts == SproutsGame);
}

// The kinds register in the order of the computation tabs.
void registerNodeKinds()
{
    registerNodeKind(std::make_unique<RctMisereNode>());
    registerNodeKind(std::make_unique<FullTreeNode>());
    registerNodeKind(std::make_unique<ScoreNode>());
    registerNodeKind(std::make_unique<NimberNode>());
    [[maybe_unused]] const int winLoss = registerNodeKind(std::make_unique<WinLossNode>());
    assert(winLoss == WinLossKind);
    [[maybe_unused]] const int grundy = registerNodeKind(std::make_unique<GrundyNode>());
    assert(grundy == GrundyKind);
}

void registerTraversals()
{
    [[maybe_unused]] const int pn = registerTraversal(std::make_unique<ClassicPN>());
    [[maybe_unused]] const int alphaBeta = registerTraversal(std::make_unique<NoTraversal>());
    [[maybe_unused]] const int depthFirstPn = registerTraversal(std::make_unique<DepthFirstPN>());
    [[maybe_unused]] const int automatic = registerTraversal(std::make_unique<AutomaticTraversal>());
    assert(pn == PnSearchTraversal && alphaBeta == AlphaBetaTraversal && depthFirstPn == DepthFirstPnTraversal
           && automatic == AutomaticChoice);
}

std::string chosenGameTitle()
{
    return BaseGame(chosenGame).startPositionTitle();
}

}

void registerAllModules()
{
    static const bool registered = [] {
        registerGames();
        registerNodeKinds();
        registerTraversals();
        startPositionTitleSource = chosenGameTitle;
        return true;
    }();
    (void)registered;
}
