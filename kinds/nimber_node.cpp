/*
 * Solves couples of a nim-heap and a position, with a database of nimbers as the memory shared by
 * all nodes. A couple is first folded and tested without children; when that leaves it open,
 * computeChildren makes either one nimber search per component or the moves in the heap and in the
 * game. The children's results come back through updateWithChild and computeResultFromChildren,
 * and resultIsComplete says whether the node is finished or must go round again in another part or
 * with a larger heap. Position and game object are rewritten together by folding, so later steps
 * work on the folded couple.
 */
#include "kinds/nimber_node.h"

#include "bases/base_registry.h"
#include "bases/position_map.h"
#include "engine/computation_settings.h"
#include "foundation/error_slot.h"
#include "games/base_game.h"
#include "games/start_position.h"
#include "kinds/check_pair.h"
#include "kinds/child_walk.h"
#include "kinds/check_priority.h"
#include "kinds/children_cache.h"
#include "kinds/padded_number.h"
#include "kinds/reused_game.h"
#include "vocabulary/outcome.h"

#include <climits>
#include <cmath>

bool NimberNode::computeOutcome = true;
int NimberNode::startNimberPart = 0;
int NimberNode::nimberBase = -1;
std::atomic<unsigned> NimberNode::computation {0};

NimberNode::NimberNode() : result(Outcome::Unknown) {}

void NimberNode::createBases()
{
    nimberBase = BaseRegistry::instance().createBasePair(PositionMap::ByteMap, "Nimber", "nimber", "[Positions+Nimber]", NimberKind);
}

// The limit is tested on the running value, not on the final one: {128, 127, 127} reports an error
// at 255 although the whole comes to 128. {5, 3} gives 6 and an empty list gives 0.
unsigned char NimberNode::nimber_xor(const std::vector<unsigned char>& values)
{
    unsigned value = 0;
    for (unsigned char next : values) {
        value ^= next;
        if (value > maxNimber)
            reportError("Too big nimber in NimberNode::nimber_xor", true);
    }
    return static_cast<unsigned char>(value);
}

bool NimberNode::foldKnownComponents(BaseGame& game, bool check)
{
    BaseRegistry& registry = BaseRegistry::instance();
    // A single component is the position itself: it is either known or left as it is.
    if (!game.isSplit()) {
        if (!registry.findPosition(position, nimberBase, check))
            return false;
        // The found value is folded into the heap at once: heap 3 and a stored nimber 5 leave heap
        // 6.
        thread_local std::vector<unsigned char> pair;
        pair.assign({registry.currentByteValue(), nimber});
        nimber = nimber_xor(pair);
        // The heap now carries the whole value, so the position becomes the empty line, with only
        // the terminator if the game uses one.
        game.setFromLine(Line(game.lineTerminator() != 0 ? 1 : 0, game.lineTerminator()));
        game.writeText(position);
        return true;
    }
    const std::uint32_t terminator = game.lineTerminator();
    // Buffers of this thread, kept with their capacity from one position to the next.
    thread_local std::vector<unsigned char> known;
    thread_local Line combined;
    thread_local LineList components;
    thread_local Line component;
    thread_local std::string componentText;
    known.clear();
    combined.clear();
    // The caller's game may be the one in the Position or Child slot and is still needed below, so
    // the components are read into a slot of their own.
    BaseGame& componentGame = reusedGame(GameSlot::Component);
    game.writeLineComponents(components);
    for (const std::span<const std::uint32_t> line : components) {
        component.assign(line.begin(), line.end());
        componentGame.setFromLine(component);
        componentGame.writeText(componentText);
        if (registry.findPosition(componentText, nimberBase, check)) {
            known.push_back(registry.currentByteValue());
            continue;
        }
        // The condition counts as 0 or 1: it cuts the component's own terminator, since the joined
        // line gets a single one at its end.
        combined.insert(combined.end(), component.begin(), component.end() - (terminator != 0 && !component.empty()));
    }
    // A nimber search folds its components only once they are all known.
    if (part == SearchNimber && !combined.empty())
        return false;
    if (terminator != 0)
        combined.push_back(terminator);
    game.setFromLine(combined);
    game.writeText(position);
    // Without a stored component the heap stays as it is, while position is still rewritten from
    // the joined components.
    if (!known.empty()) {
        known.push_back(nimber);
        nimber = nimber_xor(known);
    }
    return true;
}

// Expects game to hold the same position as the member text, after folding if there was any.
signed char NimberNode::immediateResult(const BaseGame& game, bool terminal, bool check)
{
    // Without moves in the position only the heap is left, and a heap that is not empty is won by
    // taking it all.
    if (terminal)
        return nimber != 0 ? Outcome::Win : Outcome::Loss;
    const signed char outcome = game.immediateOutcome();
    if (outcome == Outcome::Loss) {
        // The player to move takes the whole heap and leaves the opponent the lost position.
        if (nimber != 0)
            return Outcome::Win;
        // A lost position has nimber 0, so it is stored here and later folds find it without a
        // search.
        BaseRegistry::instance().storeByteValue(position, 0, nimberBase, check, true);
        return Outcome::Loss;
    }
    // With a heap beside it a won position decides nothing: the sum is lost when both nimbers are
    // equal. The exact nimber stays unknown, so nothing is stored.
    if (outcome == Outcome::Win && nimber == 0)
        return Outcome::Win;
    return Outcome::Unknown;
}

// A terminal position is not folded; a position that folding left as it was is not
// tested again.
signed char NimberNode::evaluateCouple(BaseGame& game, bool check)
{
    bool terminal = game.isTerminal();
    if (!terminal && foldKnownComponents(game, check))
        terminal = game.isTerminal();
    return immediateResult(game, terminal, check);
}

bool NimberNode::tryImmediateResult()
{
    BaseGame& game = reusedGame(GameSlot::Position);
    // Folding may change position and nimber even when the result stays Unknown; computeChildren
    // then starts from the folded couple.
    game.setFromString(position);
    result = evaluateCouple(game, isCheck);
    return result != Outcome::Unknown;
}

NimberNode& NimberNode::addChild(std::vector<BaseNode>& children, int mode, unsigned char heap,
                                 const std::string& text) const
{
    // The cast relies on the child having just been built with NimberKind.
    NimberNode& child = static_cast<NimberNode&>(*children.emplace_back(NimberKind, mode).concrete());
    child.nimber = heap;
    // A node built in a recycled one may hold the room of a much longer text, which it would
    // keep for as long as it is stored.
    if (child.position.capacity() > text.size() + 16)
        std::string(text).swap(child.position);
    else
        child.position = text;
    return child;
}

// The part is set before evaluating because Decide lets a fold take in some components and leave
// the others. Afterwards candidate and childGame hold the folded couple, while text is still the
// unfolded one.
ChildVerdict NimberNode::judgeGameChild(NimberNode& candidate, const std::string& text, BaseGame& childGame) const
{
    candidate.part = Decide;
    candidate.nimber = nimber;
    candidate.position = text;
    return verdictOf(candidate.evaluateCouple(childGame, isCheck));
}

// Must follow the judging of the same child directly: candidate and childGame are reused for the
// next one, and the ordering needs both in the same folded state.
void NimberNode::keepGameChild(std::vector<BaseNode>& children, const NimberNode& candidate,
                               const BaseGame& childGame) const
{
    NimberNode& child = addChild(children, Decide, candidate.nimber, candidate.position);
    child.fillOrdering(childGame, child.position, child.moveOrdering);
}

bool NimberNode::walkGameChildren(std::vector<BaseNode>& children, BaseGame& game, BaseGame& childGame,
                                  const std::function<bool(const std::string&)>& isNew)
{
    // The couple being judged; the thread's, so that its text keeps its room.
    thread_local NimberNode candidate;
    const auto judge = [&](BaseGame& child, const std::string& text) {
        // The filter sees the text before folding and runs first, so a refused child costs no
        // database lookup.
        if (isNew && !isNew(text))
            return ChildVerdict::Skip;
        return judgeGameChild(candidate, text, child);
    };
    const auto keep = [&](const BaseGame& child, const std::string&) { keepGameChild(children, candidate, child); };
    if (!walkNormalChildren(game, childGame, judge, keep))
        return false;
    decideByLosingChild(children);
    return true;
}

// Drops the heap moves added earlier as well as the game children. Nothing is stored: a Win with
// heap n only says that the nimber is not n, and the database holds exact nimbers.
void NimberNode::decideByLosingChild(std::vector<BaseNode>& children)
{
    result = Outcome::Win;
    for (BaseNode& child : children)
        recycle(child);
    children.clear();
}

// The children kept from an earlier walk come first; moving and normalising go on only
// when they decide nothing, and then skip the children already walked. A walk that a
// losing child ends keeps what it found, marked incomplete.
bool NimberNode::computeKeptGameChildren(std::vector<BaseNode>& children, BaseGame& game, BaseGame& childGame)
{
    ChildrenCache& cache = ChildrenCache::ofThread(computation, chosenGame);
    // The list is found by position alone and so serves every heap beside it. Verdicts depend on
    // the heap and on what is stored by now, which is why each kept text is judged again below.
    const ChildrenCache::Children* kept = cache.find(position);
    if (kept) {
        thread_local NimberNode candidate;
        thread_local std::string text;
        for (std::size_t i = 0; i < kept->size(); ++i) {
            text.assign(kept->text(i));
            childGame.setFromString(text);
            const ChildVerdict verdict = judgeGameChild(candidate, text, childGame);
            if (verdict == ChildVerdict::Decides) {
                decideByLosingChild(children);
                return true;
            }
            if (verdict == ChildVerdict::Keep)
                keepGameChild(children, candidate, childGame);
        }
        // A complete list leaves no move to look for, so the children judged above are all there
        // are.
        if (kept->isComplete()) {
            sortChildren(children, true);
            return false;
        }
    }
    // Starts from the kept list, if there is one, so that isNew refuses the texts judged in the
    // loop above.
    ChildrenCache::Continuation walk(cache, position, kept);
    const auto isNew = [&walk](const std::string& text) { return walk.isNew(text); };
    if (walkGameChildren(children, game, childGame, isNew)) {
        walk.keep(false);
        return true;
    }
    walk.keep(true);
    sortChildren(children, true);
    return false;
}

bool NimberNode::computeChildren(std::vector<BaseNode>& children)
{
    BaseGame& game = reusedGame(GameSlot::Position);
    game.setFromString(position);
    if (game.isSplit()) {
        // The part remembers what the node was doing, and resultIsComplete turns it back. A couple
        // (3, A B) being decided gets the children (0, A) and (0, B), each searching a nimber of
        // its own.
        part = part == SearchNimber ? NimberComponents : Components;
        for (const Line& component : game.lineComponents())
            addChild(children, SearchNimber, 0, BaseGame(component).toString());
        sortChildren(children, false);
        return false;
    }

    // The text is needed only for the ordering of the heap moves, so an empty heap does not pay
    // for it.
    const std::string text = nimber > 0 ? game.toString() : std::string();
    // Moves in the heap leave the position alone: heap 3 gives the couples with heaps 0, 1 and 2.
    for (int heap = 0; heap < nimber; ++heap) {
        NimberNode& child = addChild(children, Decide, static_cast<unsigned char>(heap), position);
        child.fillOrdering(game, text, child.moveOrdering);
    }

    BaseGame& childGame = reusedGame(GameSlot::Child);
    if (game.worthKeepingChildren())
        return computeKeptGameChildren(children, game, childGame);
    if (walkGameChildren(children, game, childGame, nullptr))
        return true;
    sortChildren(children, true);
    return false;
}

// May be called only when no child was a Loss, as it sets Loss without looking at them. A lost
// couple means that the position's nimber equals the heap, which makes the heap the value to
// store.
void NimberNode::computeResultFromChildren(const std::vector<BaseNode>&)
{
    // Every component is known now; resultIsComplete folds them.
    if (part == NimberComponents)
        return;
    result = Outcome::Loss;
    BaseRegistry::instance().storeByteValue(position, nimber, nimberBase, isCheck, true);
}

// True means that the other children are no longer needed. One known component is enough in
// Components, because it can be folded by itself; NimberComponents has to wait for all of them.
bool NimberNode::updateWithChild(const BaseNode& child)
{
    if (part == Components)
        return true;
    if (part == NimberComponents)
        return false;
    const auto* node = static_cast<const NimberNode*>(child.concrete());
    if (node && node->result == Outcome::Loss) {
        result = Outcome::Win;
        return true;
    }
    return false;
}

// False sends the node round again. After component work the former part returns, so that the next
// test can fold what was stored meanwhile.
bool NimberNode::resultIsComplete()
{
    if (part == Components) {
        part = Decide;
        return false;
    }
    if (part == NimberComponents) {
        part = SearchNimber;
        return false;
    }
    // A search ends at the first lost couple. For a position of nimber 2, heaps 0 and 1 are Wins
    // and heap 2 is the Loss. A position folded down to no moves also ends it, since its heap
    // already is the nimber and must not be raised.
    if (part == Decide || result == Outcome::Loss || BaseGame(position).isTerminal())
        return true;
    // Tested before the increment, so the heap never passes maxNimber here.
    if (nimber + 1 > maxNimber) {
        reportError("Too big nimber in Node::resultIsComplete", true);
        return true;
    }
    ++nimber;
    return false;
}

// The game's values, shifted by the heap, behind the outcome the alternative
// position gives, so that children shown losing by it come first.
void NimberNode::fillOrdering(const BaseGame& game, const std::string& text, MoveOrdering& ordering) const
{
    // Room for the game's values and the front value, so that the insertion does not move them.
    ordering.param.reserve(ordering.param.size() + 8);
    game.fillMoveOrdering(ordering);
    // A first game value of 6 beside heap 2 becomes 14, so equal positions are told apart by their
    // heaps.
    if (!ordering.param.empty())
        ordering.param.front() += 4 * nimber;
    int front = 1;
    // The hint orders children only when the run decides an outcome.
    if (ordering.conjecture && rootPart == Decide) {
        // A separate node takes the folding, which would otherwise change this one's position and
        // heap.
        NimberNode alternative;
        alternative.nimber = nimber;
        BaseGame alternativeGame(chosenGame);
        alternativeGame.setFromLine(Line(ordering.conjecturePosition.begin(), ordering.conjecturePosition.end()));
        alternative.position = alternativeGame.toString();
        const signed char outcome = alternative.evaluateCouple(alternativeGame, isCheck);
        // Loss gives 0, an open result 1 and Win 2, placed before the game's own values.
        front = outcome == Outcome::Loss ? 0 : outcome == Outcome::Win ? 2 : 1;
    }
    ordering.param.insert(ordering.param.begin(), front);
    ordering.pos = text;
}

void NimberNode::computeMoveOrdering()
{
    // An empty pos means that no parent has filled the ordering; children made by computeChildren
    // for heap and game moves normally arrive with it.
    if (moveOrdering.pos.empty()) {
        const BaseGame game(position);
        fillOrdering(game, game.toString(), moveOrdering);
    }
    if (!isCheck)
        return;
    // The normal database is asked, not the check one, and on a copy, because the fold must not
    // put unchecked values into the node being checked.
    NimberNode copy = *this;
    BaseGame game(position);
    const signed char known = copy.evaluateCouple(game, false);
    if (known != Outcome::Unknown)
        moveOrdering.key = checkPriority(known);
}

Interface NimberNode::getInterface()
{
    Interface interface;
    interface.name = "Nimber";
    addDatabasePair(interface, nimberBase, 0, "Nimber");
    interface.addLabel("Start Nimber part :", 1, 0);
    interface.addInteger(0, 99, 0, 1, 1);
    interface.linkInt(startNimberPart, "startNimberPart");
    addCheckParameters(interface);
    interface.addLabel("Compute :", 2, 0);
    interface.addRadio("outcome", true, 2, 1);
    interface.linkBool(computeOutcome, "computeOutcome");
    // Needs no link of its own: computeOutcome being false stands for this choice.
    interface.addRadio("nimber", false, 2, 2);
    return interface;
}

void NimberNode::initStartPosition()
{
    // Comes with every new start, so that children lists kept by threads under the old number no
    // longer match.
    ++computation;
    position = BaseGame::lineToString(startPosition().line);
    // A nimber search has to begin at heap 0, so the start heap counts only for an outcome.
    nimber = static_cast<unsigned char>(computeOutcome ? startNimberPart : 0);
}

std::string NimberNode::resultString()
{
    if (computeOutcome)
        return "outcome=" + outcomeName(result);
    return "nimber=" + std::to_string(nimber);
}

// The couple starts with an empty heap, so after a complete fold its heap is the nimber of the
// position. If any component is not stored, moves remain and the answer is empty.
std::vector<std::string> NimberNode::positionInfo(const std::string& positionText)
{
    NimberNode couple;
    couple.position = positionText;
    BaseGame game(chosenGame);
    game.setFromString(positionText);
    if (!game.isTerminal())
        couple.foldKnownComponents(game, isCheck);
    if (!game.isTerminal())
        return {};
    if (couple.nimber == 0)
        return {paddedNumber(0), "red"};
    return {paddedNumber(couple.nimber)};
}

std::vector<std::string> NimberNode::displayStrings()
{
    return {BaseGame(position).sizeText(), position, " " + paddedNumber(nimber)};
}

std::string NimberNode::shortName()
{
    // Indexed by Mode, so the order must follow the enumerators.
    static const char* const tags[] = {"Def", "Cpn", "Nim", "Cpn"};
    return part >= 0 && part <= 3 ? tags[part] : "";
}

std::string NimberNode::positionString()
{
    // Built in place: duplicates among the children are found by this text.
    std::string text;
    // Five more characters are the two blanks and up to three digits. Position "3 4" with heap 7
    // gives "3 4  7 ".
    text.reserve(position.size() + 5);
    text += position;
    text += ' ';
    if (nimber < 10)
        text += ' ';
    else if (nimber >= 100)
        text += static_cast<char>('0' + nimber / 100);
    // The remainder keeps the middle zero of a heap such as 105.
    if (nimber >= 10)
        text += static_cast<char>('0' + nimber / 10 % 10);
    text += static_cast<char>('0' + nimber % 10);
    text += ' ';
    return text;
}

// Each unit of heap doubles the estimate: 5 with heap 3 gives 40. The limit is tested as a double,
// before the cast, because converting a value too large for int is undefined. The result is raised
// from 0 to 1.
int NimberNode::pnHeuristic()
{
    const double estimate = std::ldexp(BaseGame(position).searchCostEstimate(), nimber);
    if (estimate >= static_cast<double>(INT_MAX))
        return INT_MAX;
    const int value = static_cast<int>(estimate);
    return value == 0 ? 1 : value;
}

void NimberNode::promoteCheckBases()
{
    handOverCheckTwin(nimberBase);
}

std::string NimberNode::startPositionText()
{
    std::string text = BaseGame(chosenGame).startPositionTitle();
    // The heap is named only when initStartPosition really uses it.
    if (computeOutcome && startNimberPart != 0)
        text += " / nim-part=" + std::to_string(startNimberPart);
    return text;
}
