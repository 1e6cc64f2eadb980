/*
 * Plays a position as the sum of a line, a sorted list of trees and one parity bit for *1, under
 * the rule that a player who cannot move wins. evaluate normalises the node's own complex and
 * those of its line children, makes their text and looks it up among the stored losses.
 * computeChildren plays in the line first and in the trees after, stopping at a losing child; a
 * node left without one is stored as a loss. A Grundy value search repeats this with a growing
 * nim-heap beside the start position. initStartPosition prepares the state they share: tree
 * databases, treeBuildSize and the computation number.
 */
#include "kinds/rct_misere_node.h"

#include "bases/base_registry.h"
#include "bases/position_map.h"
#include "engine/computation_settings.h"
#include "foundation/diagnostic.h"
#include "foundation/error_slot.h"
#include "games/base_game.h"
#include "games/start_position.h"
#include "kinds/check_pair.h"
#include "kinds/check_priority.h"
#include "kinds/child_walk.h"
#include "kinds/children_cache.h"
#include "kinds/rct_store.h"
#include "kinds/reused_game.h"
#include "kinds/tree_builder.h"
#include "vocabulary/outcome.h"

#include <algorithm>
#include <cctype>
#include <optional>

bool RctMisereNode::computeOutcome = true;
int RctMisereNode::misereBase = -1;
unsigned char RctMisereNode::misereGrundyCandidate = 0;
int RctMisereNode::treeBuildSize = 0;
std::atomic<unsigned> RctMisereNode::computation {0};

namespace {

// Adds the share of the trees to the ordering of the line: with parity set and tree depths of 5,
// the first parameter grows by 6. An ordering without parameters stays empty. pos takes over the
// text, which positionString then returns instead of building it again.
void fillOrdering(MoveOrdering& ordering, const std::vector<int>& lineOrdering, const MisereComplex& complex,
                  std::string&& text)
{
    ordering.param = lineOrdering;
    if (!ordering.param.empty())
        ordering.param.front() += (complex.parity ? 1 : 0) + complex.treeDepths();
    ordering.pos = std::move(text);
}

}

RctMisereNode::RctMisereNode() : result(Outcome::Unknown) {}

void RctMisereNode::createBases()
{
    RctStore::createTreeBases();
    misereBase = BaseRegistry::instance().createBasePair(PositionMap::PositionSet, "Rct Misere", "rct misere",
                                                         "[Misere_Complex:Losing_Position+Rcts]", RctMisereKind);
}

// Looks the tree up first and builds it only when that fails, so a stored tree is used whatever
// the component's size. The size limit applies to building alone. component and componentGame must
// describe the same line.
bool RctMisereNode::componentTree(const Line& component, const BaseGame& componentGame, bool buildTrees, Rct& tree)
{
    if (RctStore::instance().findPositionTree(componentGame.toString(), tree))
        return true;
    if (!buildTrees || TreeBuilder::sizeOf(componentGame) > treeBuildSize)
        return false;
    tree = TreeBuilder::ofThread().treeOf(component);
    return true;
}

void RctMisereNode::normalize(MisereComplex& complex, BaseGame& game, bool buildTrees)
{
    if (game.isTerminal())
        return;
    RctStore& store = RctStore::instance();
    // With treeBuildSize at 0 nothing may be built, and if the positions database is empty as
    // well, no component can get a tree, so splitting the line is skipped altogether.
    buildTrees = buildTrees && treeBuildSize > 0;
    if (buildTrees || !BaseRegistry::instance().baseIsEmpty(store.positionsBase())) {
        const std::uint32_t terminator = game.lineTerminator();
        thread_local Line unknown;
        // The buffer outlives the call to save allocations, so it still holds the previous line
        // and has to be emptied.
        unknown.clear();
        bool found = false;
        // A slot of its own, because game itself usually sits in the Position or Child slot and
        // must survive the loop.
        BaseGame& componentGame = reusedGame(GameSlot::Component);
        for (const Line& component : game.lineComponents()) {
            componentGame.setFromLine(component);
            Rct tree;
            if (componentTree(component, componentGame, buildTrees, tree)) {
                complex.rcts.push_back(tree);
                found = true;
                continue;
            }
            // The components without a tree are joined again into one line. Each loses its closing
            // terminator here, and a single one is put back after the loop: with terminator T, the
            // components 3 4 T and 5 T become 3 4 5 T.
            unknown.insert(unknown.end(), component.begin(), component.end() - (terminator != 0 && !component.empty()));
        }
        // If no component had a tree, the line and game stay exactly as they were. Otherwise game
        // is reloaded with the remainder, since evaluate takes both the text and the terminal test
        // from it.
        if (found) {
            if (terminator != 0)
                unknown.push_back(terminator);
            complex.line = unknown;
            game.setFromLine(complex.line);
            // Sorted trees give equal sums equal texts, and addTreeChildren finds repeated trees
            // by comparing neighbours.
            std::sort(complex.rcts.begin(), complex.rcts.end());
        }
    }
    // Two heaps *1 cancel out, so one bit is enough for them. If parity was already set and an odd
    // number of heaps comes out of the trees, it becomes false.
    if (store.splitPlusOnes(complex.rcts))
        complex.parity = !complex.parity;
}

signed char RctMisereNode::immediateResultOf(const MisereComplex& complex, bool terminal, const std::string& text,
                                             bool check)
{
    // Nothing is left but perhaps one *1. With it, the player has to take it and leaves the
    // opponent without a move, which is a loss; without it, the player cannot move and wins.
    if (terminal && complex.rcts.empty())
        return complex.parity ? Outcome::Loss : Outcome::Win;
    // The base receives losing complexes alone, so finding the text is enough to know the result.
    // A text that is absent may still belong to a win or to a loss not computed yet, hence Unknown
    // below.
    if (BaseRegistry::instance().findPosition(text, misereBase, check))
        return Outcome::Loss;
    return Outcome::Unknown;
}

signed char RctMisereNode::evaluate(MisereComplex& complex, BaseGame& game, std::string& text, bool check,
                                    bool buildTrees)
{
    // The order matters: normalize shortens the line and changes the trees, and the text and the
    // terminal test must describe that final form. On entry game must hold the line of complex.
    normalize(complex, game, buildTrees);
    text = complex.text(game.toString());
    return immediateResultOf(complex, game.isTerminal(), text, check);
}

bool RctMisereNode::tryImmediateResult()
{
    BaseGame& game = reusedGame(GameSlot::Position);
    game.setFromLine(position.line);
    std::string text;
    // position is normalised in place, not in a copy, which leaves the node in the form that
    // computeChildren expands and computeResultFromChildren stores.
    result = evaluate(position, game, text, isCheck, true);
    return result != Outcome::Unknown;
}

bool RctMisereNode::keepChild(std::vector<BaseNode>& children, MisereComplex&& complex, signed char outcome,
                              std::string&& text, const std::vector<int>& lineOrdering)
{
    // Moving to a lost position wins, so one such child settles the node and the others are
    // dropped.
    if (outcome == Outcome::Loss) {
        result = Outcome::Win;
        children.clear();
        return true;
    }
    // A child won by the opponent cannot help the player to move. It is left out, and if all
    // children turn out like this the node is a loss.
    if (outcome == Outcome::Win)
        return false;
    // Children are created in OutcomeMode even under the root of a Grundy value search: for them
    // resultIsComplete returns true at once, and the root alone goes through the candidates.
    auto& node = static_cast<RctMisereNode&>(*children.emplace_back(RctMisereKind, OutcomeMode).concrete());
    node.position = std::move(complex);
    // The ordering is computed from node.position because complex has been moved from by now.
    fillOrdering(node.moveOrdering, lineOrdering, node.position, std::move(text));
    return false;
}

ChildVerdict RctMisereNode::judgeLineChild(BaseGame& child, MisereComplex& complex, std::string& text) const
{
    // A move in the line leaves the trees and the parity as they are, so the child inherits them.
    // All three fields are assigned, since complex may still be in the moved-from state that the
    // previous kept child left.
    complex.line = child.toLine();
    complex.parity = position.parity;
    complex.rcts = position.rcts;
    return verdictOf(evaluate(complex, child, text, isCheck, true));
}

void RctMisereNode::keepLineChild(std::vector<BaseNode>& children, const BaseGame& child, MisereComplex&& complex,
                                  std::string&& text)
{
    thread_local MoveOrdering ordering;
    ordering.param.clear();
    // child has been normalised by the judging, so this ordering describes the remaining line;
    // fillOrdering then adds the part of the trees that were taken out.
    child.fillMoveOrdering(ordering);
    keepChild(children, std::move(complex), Outcome::Unknown, std::move(text), ordering.param);
}

void RctMisereNode::decideByLosingChild(std::vector<BaseNode>& children)
{
    result = Outcome::Win;
    // The nodes are handed to recycle while they still exist; clear() destroys them.
    for (BaseNode& child : children)
        recycle(child);
    children.clear();
}

// The normal children of a line met before come from the thread's cache; moving and
// normalising go on only when they decide nothing, and skip the children already kept.
// A walk that a losing child ends keeps what it found, marked incomplete.
bool RctMisereNode::addLineChildren(std::vector<BaseNode>& children, const std::string& lineText)
{
    // computeChildren has loaded the node's line into this slot. Judging a child works in the
    // Child and Component slots, so game keeps that line during the whole walk.
    BaseGame& game = reusedGame(GameSlot::Position);
    BaseGame& child = reusedGame(GameSlot::Child);
    // judge fills complex and text, and keep moves them into a new node. The two therefore work as
    // a pair: keep has to follow the judging of the same child, before another one is judged.
    MisereComplex complex;
    std::string text;
    const auto judge = [&](BaseGame& lineChild) { return judgeLineChild(lineChild, complex, text); };
    const auto keep = [&](const BaseGame& lineChild, const std::string&) {
        keepLineChild(children, lineChild, std::move(complex), std::move(text));
    };
    ChildrenCache* cache = game.worthKeepingChildren() ? &ChildrenCache::ofThread(computation, chosenGame) : nullptr;
    // The key is the text of the line alone, because the moves in a line do not depend on the
    // trees beside it. The verdicts do depend on them, so the cached children are judged again for
    // this node's trees and parity.
    const ChildrenCache::Children* kept = cache ? cache->find(lineText) : nullptr;
    if (kept) {
        for (std::size_t i = 0; i < kept->size(); ++i) {
            child.setFromString(std::string(kept->text(i)));
            const ChildVerdict verdict = judge(child);
            if (verdict == ChildVerdict::Decides) {
                decideByLosingChild(children);
                return true;
            }
            if (verdict == ChildVerdict::Keep)
                keep(child, lineText);
        }
        // A complete list holds the whole set of line children and none of them was a loss, so the
        // walk would find nothing new.
        if (kept->isComplete())
            return false;
    }
    std::optional<ChildrenCache::Continuation> walk;
    if (cache)
        walk.emplace(*cache, lineText, kept);
    const auto judgeNew = [&](BaseGame& lineChild, const std::string& childText) {
        if (walk && !walk->isNew(childText))
            return ChildVerdict::Skip;
        return judge(lineChild);
    };
    const bool decided = walkNormalChildren(game, child, judgeNew, keep);
    if (walk)
        walk->keep(!decided);
    if (decided)
        decideByLosingChild(children);
    return decided;
}

void RctMisereNode::addTreeChildren(std::vector<BaseNode>& children, bool& decided, const std::string& lineText,
                                    bool terminal, const std::vector<int>& lineOrdering)
{
    RctStore& store = RctStore::instance();
    // Taking the *1 is a move of its own, which clears the parity. Line and trees are unchanged
    // and already normalised, so the complex goes straight to immediateResultOf.
    if (position.parity) {
        MisereComplex complex {position.line, false, position.rcts};
        std::string text = complex.text(lineText);
        const signed char outcome = immediateResultOf(complex, terminal, text, isCheck);
        if (keepChild(children, std::move(complex), outcome, std::move(text), lineOrdering)) {
            decided = true;
            return;
        }
    }
    RctSet options;
    for (std::size_t i = 0; i < position.rcts.size(); ++i) {
        const Rct& moved = position.rcts[i];
        // Equal trees lie next to each other and give the same children. With trees A, A, B, the
        // moves in A are played once and those in B once.
        if (i > 0 && moved == position.rcts[i - 1])
            continue;
        if (!store.readChildren(moved, options)) {
            Diagnostic() << "error in RctMisereNode::computeMisereChildren";
            continue;
        }
        for (const Rct& option : options) {
            // Each option starts from a fresh copy, because sorting and splitPlusOnes would
            // otherwise shift the index i for the next one. From the single tree *2, the option *0
            // leaves no tree, and the option *1 leaves no tree but flips the parity.
            MisereComplex complex {position.line, position.parity, position.rcts};
            complex.rcts[i] = option;
            std::sort(complex.rcts.begin(), complex.rcts.end());
            if (store.splitPlusOnes(complex.rcts))
                complex.parity = !complex.parity;
            std::string text = complex.text(lineText);
            const signed char outcome = immediateResultOf(complex, terminal, text, isCheck);
            if (keepChild(children, std::move(complex), outcome, std::move(text), lineOrdering)) {
                decided = true;
                return;
            }
        }
    }
}

bool RctMisereNode::computeChildren(std::vector<BaseNode>& children)
{
    BaseGame& game = reusedGame(GameSlot::Position);
    game.setFromLine(position.line);
    const std::string lineText = game.toString();
    const bool terminal = game.isTerminal();
    MoveOrdering lineOrdering;
    game.fillMoveOrdering(lineOrdering);
    // A line of at most one element is not walked, for example the lone terminator that normalize
    // leaves when all components had a tree. The text, terminal flag and ordering taken above
    // serve the tree children, whose line is the same as this node's.
    bool decided = position.line.size() > 1 && addLineChildren(children, lineText);
    if (!decided)
        addTreeChildren(children, decided, lineText, terminal, lineOrdering.param);
    if (decided)
        return true;
    sortChildren(children, true);
    return false;
}

// Reached when no child was a loss: whatever the player does, the opponent wins. Wins are not
// stored, which is what lets immediateResultOf read a stored text as a loss.
void RctMisereNode::computeResultFromChildren(const std::vector<BaseNode>&)
{
    result = Outcome::Loss;
    BaseRegistry::instance().storePosition(positionString(), misereBase, isCheck, true);
}

bool RctMisereNode::updateWithChild(const BaseNode& child)
{
    const auto* node = static_cast<const RctMisereNode*>(child.concrete());
    if (node && node->result == Outcome::Loss) {
        result = Outcome::Win;
        return true;
    }
    return false;
}

// In a Grundy value search the candidates are tried upwards from 0, the start position alone. If
// the start position with *0, *1 and *2 is a win and with *3 a loss, the search ends with
// misereGrundyCandidate at 3, the value that resultString prints.
bool RctMisereNode::resultIsComplete()
{
    if (part != GrundyValueMode || result == Outcome::Loss)
        return true;
    // The sum is computed as an int, so the test itself cannot wrap around in the unsigned char.
    // Returning true after the error ends the search.
    if (misereGrundyCandidate + 1 > maxGrundyValue) {
        reportError("Too big misere-grundy value in RctMisereNode::resultIsComplete", true);
        return true;
    }
    ++misereGrundyCandidate;
    // The line comes from startPosition again because position was normalised and may have lost
    // components to the trees. The result has to return to Unknown, or the win of the previous
    // candidate would stand for the new one.
    position = MisereComplex {startPosition().line, false, {Rct::nimHeap(misereGrundyCandidate)}};
    result = Outcome::Unknown;
    return false;
}

void RctMisereNode::computeMoveOrdering()
{
    // Nodes made by keepChild already have their text and ordering; this serves a node that was
    // set up in another way, such as the root.
    if (moveOrdering.pos.empty()) {
        BaseGame& game = reusedGame(GameSlot::Child);
        game.setFromLine(position.line);
        MoveOrdering lineOrdering;
        game.fillMoveOrdering(lineOrdering);
        fillOrdering(moveOrdering, lineOrdering.param, position, position.text(game.toString()));
    }
    if (!isCheck)
        return;
    // evaluate normalises what it is given, so it works on a copy and the node stays unchanged.
    // The lookup passes false for check, unlike the node's own, and the key is set only when that
    // gives a result.
    MisereComplex copy = position;
    BaseGame& game = reusedGame(GameSlot::Child);
    game.setFromLine(copy.line);
    std::string text;
    const signed char known = evaluate(copy, game, text, false, true);
    if (known != Outcome::Unknown)
        moveOrdering.key = checkPriority(known);
}

Interface RctMisereNode::getInterface()
{
    Interface interface;
    interface.name = "Rct Misere";
    addDatabasePair(interface, misereBase, 0, "RctMisere");
    interface.addDatabase(RctStore::posRctBase, 1, 0);
    interface.nameDatabase("Rct_PosRctBase");
    interface.addDatabase(RctStore::rctChildrenBase, 1, 1);
    interface.nameDatabase("Rct_RctChildrenBase");
    addCheckParameters(interface);
    interface.addLabel("Compute :", 2, 1);
    interface.addRadio("outcome", true, 2, 2);
    // One flag serves both radio buttons: false means grundy-value, which initialPart and
    // resultString read from it.
    interface.linkBool(computeOutcome, "computeOutcome");
    interface.addRadio("grundy-value", false, 2, 3);
    return interface;
}

void RctMisereNode::initStartPosition()
{
    position = MisereComplex {startPosition().line, false, {}};
    // This selects the Rct databases and sets the identifier counters, so it has to come before
    // startTreeBuilding, which asks for the first trees.
    RctStore::instance().startTrees(true);
    startTreeBuilding();
    misereGrundyCandidate = 0;
    ++computation;
}

// Without loaded trees the kind builds those it needs: first the trees of the game's seed,
// a small start position whose components are most of those a search meets, then those of
// the small components it meets that the seed did not give.
void RctMisereNode::startTreeBuilding()
{
    // Set before the early return, so that a run with loaded trees builds none, whatever an
    // earlier run had left here.
    treeBuildSize = 0;
    if (!BaseRegistry::instance().baseIsEmpty(RctStore::posRctBase))
        return;
    treeBuildSize = TreeBuilder::sizeWorthBuilding();
    TreeBuilder::resetOfThread();
    TreeBuilder& builder = TreeBuilder::ofThread();
    BaseGame seed(chosenGame);
    seed.setFromLine(seed.treeSeedLine());
    if (!seed.toLine().empty()) {
        seed.normalize();
        Diagnostic() << "Rct Misere: no trees loaded, computing first the trees of " << seed.toString();
        // The returned tree is not needed: the call is made for the position trees computed on the
        // way.
        builder.treeOf(seed.toLine());
        Diagnostic() << "Rct Misere: " << builder.builtTrees() << " position trees computed";
    }
    if (treeBuildSize > 0)
        Diagnostic() << "Rct Misere: " << (seed.toLine().empty() ? "no trees loaded, " : "")
                     << "the trees of the components of up to " << treeBuildSize << ' ' << sizeUnit()
                     << " are computed as they are met";
}

// The chosen game's size title as a word of a sentence: "lives", "cells".
std::string RctMisereNode::sizeUnit()
{
    std::string unit = BaseGame(chosenGame).sizeTitle();
    while (!unit.empty() && unit.back() == ' ')
        unit.pop_back();
    // The parameter is unsigned char because tolower is undefined for negative char values other
    // than EOF.
    std::transform(unit.begin(), unit.end(), unit.begin(), [](unsigned char c) { return std::tolower(c); });
    return unit;
}

std::string RctMisereNode::resultString()
{
    if (computeOutcome)
        return "misere=" + outcomeName(result);
    return "mis. Grundy=" + std::to_string(misereGrundyCandidate);
}

std::vector<std::string> RctMisereNode::positionInfo(const std::string& positionText)
{
    // After a computation of canonical trees the store holds no reduced trees to play in.
    if (!RctStore::instance().isRctMode())
        return {};
    BaseGame game(chosenGame);
    game.setFromString(positionText);
    MisereComplex complex {game.toLine(), false, {}};
    std::string text;
    // Passing false for buildTrees keeps a query to the trees already stored.
    const signed char outcome = evaluate(complex, game, text, isCheck, false);
    if (outcome == Outcome::Unknown)
        return {};
    // The number of strings carries meaning: childValue takes a second one as the sign of a loss
    // and ranks that child first.
    if (outcome == Outcome::Loss)
        return {outcomeName(outcome), "red"};
    return {outcomeName(outcome)};
}

// The misère outcome that the trees and the losing complexes give the child, and its tree
// when the tree database holds the child itself; a lost child comes first.
bool RctMisereNode::childValue(const std::string&, const std::string& normalized, std::string& value, int& rank)
{
    const std::vector<std::string> outcome = positionInfo(normalized);
    RctStore& store = RctStore::instance();
    Rct tree;
    const bool known = store.isRctMode() && store.findPositionTree(normalized, tree);
    if (outcome.empty() && !known)
        return false;
    // The tree is stored but its complex is not among the known losses, so the outcome is read
    // from the tree itself.
    if (outcome.empty()) {
        value = treeDescription(tree, true);
        rank = misereLoses(tree) ? 0 : 1;
        return true;
    }
    value = outcome.front() + (known ? ", " + treeDescription(tree, false) : std::string());
    rank = outcome.size() > 1 ? 0 : 1;
    return true;
}

std::vector<std::string> RctMisereNode::displayStrings()
{
    const BaseGame game(position.line);
    return {game.sizeText(), game.toString(), position.treesText()};
}

std::string RctMisereNode::positionString()
{
    return moveOrdering.pos.empty() ? position.text(BaseGame(position.line).toString()) : moveOrdering.pos;
}

void RctMisereNode::promoteCheckBases()
{
    handOverCheckTwin(misereBase);
}
