/*
 * Searches for the outcome of a position through the KindNode steps. tryImmediateResult settles
 * what the rules or the database already tell; otherwise computeChildren creates the undecided
 * children, updateWithChild turns the first losing child into a win, and computeResultFromChildren
 * records a loss when no child gave a win. The variant flag and base numbers are static and so
 * shared by all nodes, and the flag picks the base for every lookup and store. The game objects
 * are reused too, with separate slots for a position and its children.
 */
#include "kinds/win_loss_node.h"

#include "bases/base_registry.h"
#include "bases/position_map.h"
#include "engine/computation_settings.h"
#include "games/base_game.h"
#include "games/start_position.h"
#include "kinds/check_pair.h"
#include "kinds/child_walk.h"
#include "kinds/check_priority.h"
#include "kinds/reused_game.h"
#include "vocabulary/outcome.h"

bool WinLossNode::isMisere = false;
// Both numbers stay at -1 until createBases has registered the pairs.
int WinLossNode::normalBase = -1;
int WinLossNode::misereBase = -1;

WinLossNode::WinLossNode() : result(Outcome::Unknown) {}

void WinLossNode::createBases()
{
    BaseRegistry& registry = BaseRegistry::instance();
    normalBase = registry.createBasePair(PositionMap::PositionSet, "WinLoss", "winloss", "[WinLoss:Losing_Position]", WinLossKind);
    misereBase = registry.createBasePair(PositionMap::PositionSet, "WinLoss Misere", "winloss misere", "[WinLoss_Misere:Losing_Position]",
                                         WinLossKind);
}

signed char WinLossNode::immediateResultOf(const BaseGame& game, const std::string& text, bool check)
{
    // The player to move has no move left, which loses in normal play and wins in misère play.
    if (game.isTerminal())
        return isMisere ? Outcome::Win : Outcome::Loss;
    // The game's own shortcut is consulted for normal play only; misère play goes straight to the
    // database.
    if (!isMisere) {
        const signed char outcome = game.immediateOutcome();
        if (outcome != Outcome::Unknown)
            return outcome;
    }
    // The bases hold losing positions only, so a hit means a loss, while a miss proves nothing and
    // leaves the outcome unknown.
    if (BaseRegistry::instance().findPosition(text, variantBase(), check))
        return Outcome::Loss;
    return Outcome::Unknown;
}

bool WinLossNode::tryImmediateResult()
{
    BaseGame& game = reusedGame(GameSlot::Position);
    game.setFromLine(position);
    result = immediateResultOf(game, game.toString(), isCheck);
    return result != Outcome::Unknown;
}

// Children are normalised and looked up once; their ordering records are filled
// from the same game, so sorting needs no game of its own.
bool WinLossNode::computeChildren(std::vector<BaseNode>& children)
{
    BaseGame& game = reusedGame(GameSlot::Position);
    game.setFromLine(position);
    const auto judge = [](const BaseGame& child, const std::string& text) {
        return verdictOf(immediateResultOf(child, text, isCheck));
    };
    // Setting moveOrdering.pos marks the record as filled, so computeMoveOrdering does not have to
    // rebuild the game.
    const auto keep = [this, &children](const BaseGame& child, const std::string& text) {
        WinLossNode& node = static_cast<WinLossNode&>(*children.emplace_back(WinLossKind, getPart()).concrete());
        node.position = child.toLine();
        child.fillMoveOrdering(node.moveOrdering);
        node.moveOrdering.pos = text;
    };
    // The walk ends with true when a child is already known to be lost, which wins this position
    // at once. The children kept until then are no longer needed; they are handed to recycle
    // before the vector is cleared.
    if (walkNormalChildren(game, reusedGame(GameSlot::Child), judge, keep)) {
        result = Outcome::Win;
        for (BaseNode& child : children)
            recycle(child);
        children.clear();
        return true;
    }
    sortChildren(children, true);
    return false;
}

// Reached when no child turned out to be lost, so every move leads to a win for the opponent. This
// is the only place where the search stores a position; wins are not stored.
void WinLossNode::computeResultFromChildren(const std::vector<BaseNode>&)
{
    result = Outcome::Loss;
    BaseRegistry::instance().storePosition(BaseGame(position).toString(), variantBase(), isCheck, true);
}

// One losing child is enough for a win. False leaves the question open for the remaining children.
bool WinLossNode::updateWithChild(const BaseNode& child)
{
    const auto* node = static_cast<const WinLossNode*>(child.concrete());
    if (node && node->result == Outcome::Loss) {
        result = Outcome::Win;
        return true;
    }
    return false;
}

// Called by the sort once the children are made, so the children's game is free.
void WinLossNode::computeMoveOrdering()
{
    const bool filled = !moveOrdering.pos.empty();
    if (filled && !isCheck)
        return;
    BaseGame& game = reusedGame(GameSlot::Child);
    game.setFromLine(position);
    if (!filled) {
        game.fillMoveOrdering(moveOrdering);
        moveOrdering.pos = game.toString();
    }
    if (!isCheck)
        return;
    // In a check run this looks into the normal base, not the twin, for an outcome found earlier.
    // It changes only the sort key, never the result, so the check still has to prove the position
    // itself.
    const signed char known = immediateResultOf(game, moveOrdering.pos, false);
    if (known != Outcome::Unknown)
        moveOrdering.key = checkPriority(known);
}

Interface WinLossNode::getInterface()
{
    Interface interface;
    interface.name = "WinLoss";
    addDatabasePair(interface, normalBase, 0, "WinLoss");
    addDatabasePair(interface, misereBase, 1, "WinLossMisere");
    addCheckParameters(interface);
    interface.addLabel("Game version :", 2, 0);
    interface.addRadio("normal", true, 2, 1);
    interface.addRadio("misere", false, 2, 2);
    interface.linkBool(isMisere, "isMisere");
    return interface;
}

void WinLossNode::initStartPosition()
{
    position = startPosition().line;
}

std::string WinLossNode::resultString()
{
    return (isMisere ? "misere=" : "outcome=") + outcomeName(result);
}

// Looks up the outcome without searching. The text is passed through the game first, so that the
// lookup uses the game's own spelling. An unknown outcome gives an empty list, and a loss adds a
// colour as second element.
std::vector<std::string> WinLossNode::positionInfo(const std::string& positionText)
{
    BaseGame game(chosenGame);
    game.setFromString(positionText);
    const signed char outcome = immediateResultOf(game, game.toString(), isCheck);
    if (outcome == Outcome::Unknown)
        return {};
    if (outcome == Outcome::Loss)
        return {outcomeName(outcome), "red"};
    return {outcomeName(outcome)};
}

std::vector<std::string> WinLossNode::displayStrings()
{
    const BaseGame game(position);
    return {game.sizeText(), game.toString()};
}

std::string WinLossNode::positionString()
{
    // Uses the text kept by the move ordering when there is one and builds a game only otherwise.
    return moveOrdering.pos.empty() ? BaseGame(position).toString() : moveOrdering.pos;
}

std::string WinLossNode::resultLetter()
{
    return result == Outcome::Loss ? "L" : "W";
}

void WinLossNode::promoteCheckBases()
{
    // Hands over the twin of the variant being played; the other variant's pair is left alone.
    handOverCheckTwin(variantBase());
}
