/*
 * Fills the game, node-kind and traversal registries with one prototype each, and lists beside
 * them the functions that put run state back. The number a registry returns depends on the order
 * of the calls, so that order has to agree with the module constants used elsewhere. Resetters go
 * into the list kept by setup/process_reset.cpp, in the order they are added here.
 * registerAllModules runs the steps once, games first and engine state last, and then installs the
 * source of the start position title.
 */
#include "setup/module_registry.h"

#include "engine/base_node.h"
#include "engine/automatic_traversal.h"
#include "engine/base_traversal.h"
#include "engine/classic_pn.h"
#include "engine/computation_control.h"
#include "engine/computation_settings.h"
#include "engine/depth_first_pn.h"
#include "engine/no_traversal.h"
#include "engine/node_store.h"
#include "games/base_game.h"
#include "games/boards/board.h"
#include "games/boards/cram.h"
#include "games/boards/dots_and_boxes.h"
#include "games/start_position.h"
#include "games/sprouts/sprouts.h"
#include "games/sprouts/sprouts_settings.h"
#include "kinds/children_cache.h"
#include "kinds/cram_grundy_search.h"
#include "kinds/full_tree_node.h"
#include "kinds/grundy_node.h"
#include "kinds/nimber_node.h"
#include "kinds/score_node.h"
#include "kinds/rct_misere_node.h"
#include "kinds/reused_game.h"
#include "kinds/tree_builder.h"
#include "kinds/unbuilt_kind.h"
#include "kinds/win_loss_node.h"
#include "setup/process_reset.h"

#include <cassert>

namespace {

// Each module's resetters stand beside its registration: they put back what its Interface
// does not hold, and a game's whole settings as a fresh process builds them.
void registerGames()
{
    // The registration stands outside the assertion because a build with NDEBUG drops the
    // assertion with everything in it; the number is then read nowhere, hence maybe_unused.
    [[maybe_unused]] const int dots = registerGame(std::make_unique<DotsAndBoxes>());
    // A resetter is a plain function pointer, so the lambda can capture nothing and has to reach
    // the settings through their global accessor.
    registerResetter("dotsSettings()", [] { dotsSettings() = DotsSettings(); });
    [[maybe_unused]] const int cram = registerGame(std::make_unique<Cram>());
    registerResetter("boardSettings()", [] { boardSettings() = BoardSettings(); });
    [[maybe_unused]] const int sprouts = registerGame(std::make_unique<Sprouts>());
    registerResetter("sproutsSettings()", [] { sproutsSettings() = SproutsSettings(); });
    // A game inserted between the others shifts the numbers of those after it, so its constant
    // must take the same place.
    assert(dots == DotsAndBoxesGame && cram == CramGame && sprouts == SproutsGame);
    registerResetter("chosenGame, startPosition()", [] {
        chosenGame = 0;
        startPosition() = StartPosition();
    });
}

// The kinds register in the order of the computation tabs, which their numbers follow.
void registerNodeKinds()
{
    [[maybe_unused]] const int rctMisere = registerNodeKind(std::make_unique<RctMisereNode>());
    registerResetter("RctMisereNode run state", [] {
        RctMisereNode::computation = 0;
        RctMisereNode::misereGrundyCandidate = 0;
        RctMisereNode::treeBuildSize = 0;
        TreeBuilder::resetOfThread();
    });
    [[maybe_unused]] const int fullTree = registerNodeKind(std::make_unique<FullTreeNode>());
    [[maybe_unused]] const int score = registerNodeKind(std::make_unique<ScoreNode>());
    // A static member function with no arguments fits the resetter's pointer type directly,
    // without a lambda around it.
    registerResetter("ScoreNode run state, its kept games", ScoreNode::resetRunState);
    [[maybe_unused]] const int nimber = registerNodeKind(std::make_unique<NimberNode>());
    registerResetter("NimberNode::computation", [] { NimberNode::computation = 0; });
    [[maybe_unused]] const int winLoss = registerNodeKind(std::make_unique<WinLossNode>());
    [[maybe_unused]] const int grundy = registerNodeKind(std::make_unique<GrundyNode>());
    assert(rctMisere == RctMisereKind && fullTree == FullTreeKind && score == ScoreKind && nimber == NimberKind
           && winLoss == WinLossKind && grundy == GrundyKind);
    // The flag goes back to true, not to false as a plain clearing would leave it.
    registerResetter("GrundyNode::useBitBoards, GrundyNode::computation, the bit-board searches", [] {
        GrundyNode::useBitBoards = true;
        GrundyNode::computation = 0;
        resetBitBoardSearches();
    });
    registerResetter("the kinds' reused games", forgetReusedGames);
    registerResetter("the children caches", ChildrenCache::resetOfThread);
}

void registerTraversals()
{
    [[maybe_unused]] const int pn = registerTraversal(std::make_unique<ClassicPN>());
    registerResetter("ClassicPN::requestedPNNode", ClassicPN::resetSettings);
    // The Alpha-beta number belongs to NoTraversal, as the assertion below ties the two together.
    [[maybe_unused]] const int alphaBeta = registerTraversal(std::make_unique<NoTraversal>());
    [[maybe_unused]] const int depthFirstPn = registerTraversal(std::make_unique<DepthFirstPN>());
    registerResetter("the DF-PN table", DepthFirstPN::resetSettings);
    [[maybe_unused]] const int automatic = registerTraversal(std::make_unique<AutomaticTraversal>());
    assert(pn == PnSearchTraversal && alphaBeta == AlphaBetaTraversal && depthFirstPn == DepthFirstPnTraversal
           && automatic == AutomaticChoice);
}

// What the engine holds for the run: the chosen modules, the store, the control block,
// the root and its texts.
void registerEngineResetters()
{
    registerResetter("computation settings", resetComputationSettings);
    // reset is called on an instance, which a plain function pointer cannot carry, so the lambda
    // fetches the singleton when it runs.
    registerResetter("NodeStore", [] { NodeStore::instance().reset(); });
    registerResetter("ComputationControl", [] { ComputationControl::instance().resetControl(); });
    // The root and its two texts go together, so that no text is left describing a root that is
    // gone.
    registerResetter("rootNode(), initPositionText, resultText", [] {
        rootNode() = BaseNode();
        initPositionText.clear();
        resultText.clear();
    });
}

// Reads chosenGame at each call, so the title follows the game chosen at that moment.
std::string chosenGameTitle()
{
    return BaseGame(chosenGame).startPositionTitle();
}

}

void registerAllModules()
{
    // The language runs the initialiser of a local static once and makes concurrent first callers
    // wait for it, so the registries are filled before any caller returns.
    static const bool registered = [] {
        registerGames();
        registerNodeKinds();
        registerTraversals();
        registerEngineResetters();
        // Hands over the function, not its text, since no start position has been chosen yet at
        // this point.
        startPositionTitleSource = chosenGameTitle;
        return true;
    }();
    (void)registered;
}
