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
#include "kinds/children_cache.h"
#include "kinds/rct_store.h"
#include "kinds/reused_game.h"
#include "vocabulary/outcome.h"

#include <algorithm>
#include <optional>

bool RctMisereNode::computeOutcome = true;
int RctMisereNode::misereBase = -1;
unsigned char RctMisereNode::misereGrundyCandidate = 0;
std::atomic<unsigned> RctMisereNode::computation {0};

namespace {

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

void RctMisereNode::normalize(MisereComplex& complex, BaseGame& game)
{
    if (game.isTerminal())
        return;
    RctStore& store = RctStore::instance();
    if (!BaseRegistry::instance().baseIsEmpty(store.positionsBase())) {
        const std::uint32_t terminator = game.lineTerminator();
        thread_local Line unknown;
        unknown.clear();
        bool found = false;
        BaseGame& componentGame = reusedGame(GameSlot::Component);
        for (const Line& component : game.lineComponents()) {
            componentGame.setFromLine(component);
            Rct tree;
            if (store.findPositionTree(componentGame.toString(), tree)) {
                complex.rcts.push_back(tree);
                found = true;
                continue;
            }
            unknown.insert(unknown.end(), component.begin(), component.end() - (terminator != 0 && !component.empty()));
        }
        if (found) {
            if (terminator != 0)
                unknown.push_back(terminator);
            complex.line = unknown;
            game.setFromLine(complex.line);
            std::sort(complex.rcts.begin(), complex.rcts.end());
        }
    }
    if (store.splitPlusOnes(complex.rcts))
        complex.parity = !complex.parity;
}

signed char RctMisereNode::immediateResultOf(const MisereComplex& complex, bool terminal, const std::string& text,
                                             bool check)
{
    if (terminal && complex.rcts.empty())
        return complex.parity ? Outcome::Loss : Outcome::Win;
    if (BaseRegistry::instance().findPosition(text, misereBase, check))
        return Outcome::Loss;
    return Outcome::Unknown;
}

signed char RctMisereNode::evaluate(MisereComplex& complex, BaseGame& game, std::string& text, bool check)
{
    normalize(complex, game);
    text = complex.text(game.toString());
    return immediateResultOf(complex, game.isTerminal(), text, check);
}

bool RctMisereNode::tryImmediateResult()
{
    BaseGame& game = reusedGame(GameSlot::Position);
    game.setFromLine(position.line);
    std::string text;
    result = evaluate(position, game, text, isCheck);
    return result != Outcome::Unknown;
}

bool RctMisereNode::keepChild(std::vector<BaseNode>& children, MisereComplex&& complex, signed char outcome,
                              std::string&& text, const std::vector<int>& lineOrdering)
{
    if (outcome == Outcome::Loss) {
        result = Outcome::Win;
        children.clear();
        return true;
    }
    if (outcome == Outcome::Win)
        return false;
    auto& node = static_cast<RctMisereNode&>(*children.emplace_back(RctMisereKind, OutcomeMode).concrete());
    node.position = std::move(complex);
    fillOrdering(node.moveOrdering, lineOrdering, node.position, std::move(text));
    return false;
}

bool RctMisereNode::addLineChild(std::vector<BaseNode>& children, BaseGame& child)
{
    MisereComplex complex {child.toLine(), position.parity, position.rcts};
    std::string text;
    const signed char outcome = evaluate(complex, child, text, isCheck);
    thread_local MoveOrdering ordering;
    ordering.param.clear();
    if (outcome == Outcome::Unknown)
        child.fillMoveOrdering(ordering);
    return keepChild(children, std::move(complex), outcome, std::move(text), ordering.param);
}

// The normal children of a line met before come from the thread's cache; moving and
// normalising go on only when they decide nothing, and skip the children already kept.
// A walk that a losing child ends keeps what it found, marked incomplete.
bool RctMisereNode::addLineChildren(std::vector<BaseNode>& children, const std::string& lineText)
{
    BaseGame& game = reusedGame(GameSlot::Position);
    BaseGame& child = reusedGame(GameSlot::Child);
    ChildrenCache* cache = game.worthKeepingChildren() ? &ChildrenCache::ofThread(computation, chosenGame) : nullptr;
    const ChildrenCache::Children* kept = cache ? cache->find(lineText) : nullptr;
    if (kept) {
        for (std::size_t i = 0; i < kept->size(); ++i) {
            child.setFromString(std::string(kept->text(i)));
            if (addLineChild(children, child))
                return true;
        }
        if (kept->isComplete())
            return false;
    }
    std::optional<ChildrenCache::Continuation> walk;
    if (cache)
        walk.emplace(*cache, lineText, kept);
    game.computeLineChildren();
    thread_local Line line;
    for (const std::span<const std::uint32_t> childLine : game.getLineChildren()) {
        line.assign(childLine.begin(), childLine.end());
        child.setFromLine(line);
        child.normalize();
        if (walk && !walk->isNew(child.toString()))
            continue;
        if (addLineChild(children, child)) {
            if (walk)
                walk->keep(false);
            return true;
        }
    }
    if (walk)
        walk->keep(true);
    return false;
}

void RctMisereNode::addTreeChildren(std::vector<BaseNode>& children, bool& decided, const std::string& lineText,
                                    bool terminal, const std::vector<int>& lineOrdering)
{
    RctStore& store = RctStore::instance();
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
        if (i > 0 && moved == position.rcts[i - 1])
            continue;
        if (!store.readChildren(moved, options)) {
            Diagnostic() << "error in RctMisereNode::computeMisereChildren";
            continue;
        }
        for (const Rct& option : options) {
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
    bool decided = position.line.size() > 1 && addLineChildren(children, lineText);
    if (!decided)
        addTreeChildren(children, decided, lineText, terminal, lineOrdering.param);
    if (decided)
        return true;
    sortChildren(children, true);
    return false;
}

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

bool RctMisereNode::resultIsComplete()
{
    if (part != GrundyValueMode || result == Outcome::Loss)
        return true;
    if (misereGrundyCandidate + 1 > maxGrundyValue) {
        reportError("Too big misere-grundy value in RctMisereNode::resultIsComplete", true);
        return true;
    }
    ++misereGrundyCandidate;
    position = MisereComplex {startPosition().line, false, {Rct::nimHeap(misereGrundyCandidate)}};
    result = Outcome::Unknown;
    return false;
}

void RctMisereNode::computeMoveOrdering()
{
    if (moveOrdering.pos.empty()) {
        BaseGame& game = reusedGame(GameSlot::Child);
        game.setFromLine(position.line);
        MoveOrdering lineOrdering;
        game.fillMoveOrdering(lineOrdering);
        fillOrdering(moveOrdering, lineOrdering.param, position, position.text(game.toString()));
    }
    if (!isCheck)
        return;
    MisereComplex copy = position;
    BaseGame& game = reusedGame(GameSlot::Child);
    game.setFromLine(copy.line);
    std::string text;
    const signed char known = evaluate(copy, game, text, false);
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
    interface.linkBool(computeOutcome, "computeOutcome");
    interface.addRadio("grundy-value", false, 2, 3);
    return interface;
}

void RctMisereNode::initStartPosition()
{
    position = MisereComplex {startPosition().line, false, {}};
    RctStore::instance().startTrees(true);
    misereGrundyCandidate = 0;
    ++computation;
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
    const signed char outcome = evaluate(complex, game, text, isCheck);
    if (outcome == Outcome::Unknown)
        return {};
    if (outcome == Outcome::Loss)
        return {outcomeName(outcome), "red"};
    return {outcomeName(outcome)};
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
