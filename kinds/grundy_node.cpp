/*
 * Finds the normal-play nimber of a position, or whether it equals a given value, through four
 * kinds of node. A Sum node has its components solved and folds their nim-sum; a Mex node looks
 * for an option of value 0, then 1, and so on, until a value has none; an Option node asks whether
 * one option has the sought value, an Is node whether one component has it. Exact nimbers travel
 * between nodes through the Nimber database, yes or no answers through updateWithChild. Outside
 * check computations, Cram may be solved by the bit-board search instead.
 */
#include "kinds/grundy_node.h"

#include "bases/base_registry.h"
#include "engine/computation_settings.h"
#include "foundation/error_slot.h"
#include "games/base_game.h"
#include "games/start_position.h"
#include "kinds/check_pair.h"
#include "kinds/check_priority.h"
#include "kinds/child_walk.h"
#include "kinds/cram_grundy_search.h"
#include "kinds/nimber_node.h"
#include "kinds/padded_number.h"
#include "kinds/reused_game.h"
#include "vocabulary/outcome.h"

#include <algorithm>

#include <unistd.h>

namespace {

BaseRegistry& registry() { return BaseRegistry::instance(); }

// The nimber the database holds for a position, or -1.
int storedNimber(const std::string& text, bool check)
{
    // The byte is read from the entry this lookup has just found, so no other lookup may come
    // between the two calls.
    if (!registry().findPosition(text, NimberNode::nimberBase, check))
        return -1;
    return registry().currentByteValue();
}

// Shorter texts first: the largest component comes last.
bool smallerComponent(const std::string& a, const std::string& b)
{
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

}

bool GrundyNode::useBitBoards = true;
int GrundyNode::tableMegabytes = 0;
int GrundyNode::storedCells = GrundyNode::defaultStoredCells;
std::atomic<unsigned> GrundyNode::computation {0};
// At -1 the nimber itself is computed; from 0 up, initStartPosition makes the root an Option node
// asking for this value.
int GrundyNode::askedValue = -1;

// By default a thirty-second of the machine's memory, from 16 MB to 1 GB: the machine is
// often shared, and the Nimber database needs room too.
std::size_t GrundyNode::tableBytes()
{
    if (tableMegabytes > 0)
        return static_cast<std::size_t>(tableMegabytes) << 20;
    // sysconf gives -1 when it cannot tell; 8 GB is then assumed, which makes a table of 256 MB.
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    const std::size_t memory = pages > 0 && pageSize > 0 ? static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize)
                                                         : std::size_t {1} << 33;
    return std::clamp(memory / 32, std::size_t {16} << 20, maxDefaultTableBytes);
}

void GrundyNode::decideNimber(unsigned value)
{
    // The value is clamped before it is narrowed to a byte, so a reported overflow is not stored
    // as some small wrapped number.
    if (value > static_cast<unsigned>(NimberNode::maxNimber)) {
        reportError("Too big nimber in GrundyNode::decideNimber", true);
        value = NimberNode::maxNimber;
    }
    nimber = static_cast<unsigned char>(value);
    known = true;
    // A node that began as Is still owes its parent a yes or no: with 2 asked and 1 found, the
    // answer is no although the nimber is exact.
    answer = asked >= 0 && static_cast<int>(value) == asked;
    registry().storeByteValue(position, nimber, NimberNode::nimberBase, isCheck, true);
}

int GrundyNode::nimberKnownAtOnce(BaseGame& game)
{
    if (game.isTerminal())
        return 0;
    const int stored = storedNimber(position, isCheck);
    if (stored >= 0)
        return stored;
    // A check computation passes over the bit boards and goes on by nodes. So does a position the
    // boards do not solve, whether it does not fit or the search was stopped.
    if (!isCheck && useBitBoards && chosenGame == CramGame) {
        unsigned char value = 0;
        if (solveOnBitBoards(computation, position, value) == BitBoardStatus::Solved) {
            registry().storeByteValue(position, value, NimberNode::nimberBase, false, true);
            return value;
        }
    }
    // A loss means nimber 0 exactly, while a win only says that the nimber is not 0, so a win
    // leaves it unknown.
    if (game.immediateOutcome() == Outcome::Loss) {
        registry().storeByteValue(position, 0, NimberNode::nimberBase, isCheck, true);
        return 0;
    }
    return -1;
}

// Equal components cancel in the nim-sum, so a pair of them is dropped unsolved.
void GrundyNode::foldComponents(BaseGame& game, bool check, std::vector<std::string>& unknown)
{
    // The loop overwrites this game for each component, so the caller must pass a different one.
    // On return nimber holds the nim-sum of the stored components only, and is the position's
    // value just when unknown is empty.
    BaseGame& componentGame = reusedGame(GameSlot::Component);
    thread_local std::vector<std::string> texts;
    texts.clear();
    for (const Line& component : game.lineComponents()) {
        componentGame.setFromLine(component);
        if (!componentGame.isTerminal())
            texts.push_back(componentGame.toString());
    }
    std::sort(texts.begin(), texts.end());
    unsigned value = 0;
    unknown.clear();
    for (std::size_t at = 0; at < texts.size(); ++at) {
        // Sorting has put equal texts side by side. Of three equal ones the first two are skipped
        // and the third is looked up.
        if (at + 1 < texts.size() && texts[at + 1] == texts[at]) {
            ++at;
            continue;
        }
        const int stored = storedNimber(texts[at], check);
        if (stored >= 0)
            value ^= static_cast<unsigned>(stored);
        else
            unknown.push_back(texts[at]);
    }
    // The text order used for pairing does not follow size, and computeChildren relies on the
    // largest component being last.
    std::sort(unknown.begin(), unknown.end(), smallerComponent);
    nimber = static_cast<unsigned char>(value);
}

bool GrundyNode::answerOption(BaseGame& game, bool check)
{
    thread_local std::vector<std::string> unknown;
    foldComponents(game, check, unknown);
    if (!unknown.empty())
        return false;
    answer = nimber == sought;
    known = true;
    return true;
}

bool GrundyNode::tryImmediateResult()
{
    if (known)
        return true;
    // Only the root of a job that asks for a value comes here. It learns yes or no and no exact
    // nimber, so nothing goes to the database.
    if (askedOfJob && !isCheck && useBitBoards && chosenGame == CramGame) {
        bool yes = false;
        if (optionValueIsOnBitBoards(computation, position, static_cast<unsigned>(sought), yes) == BitBoardStatus::Solved) {
            answer = yes;
            known = true;
            return true;
        }
    }
    BaseGame& game = reusedGame(GameSlot::Position);
    game.setFromString(position);
    if (part == Option)
        return answerOption(game, isCheck);
    // A split position has no need of a mex over its moves: its nimber is the nim-sum of its
    // components.
    if (part == Mex && game.isSplit())
        part = Sum;
    if (part == Sum) {
        thread_local std::vector<std::string> unknown;
        foldComponents(game, isCheck, unknown);
        known = unknown.empty();
        return known;
    }
    // This node was an Is node whose options all lack the value asked, and its climb from 0 has
    // found an option for every smaller value. That is the definition of the mex, so no further
    // search is needed.
    if (part == Mex && asked >= 0 && sought == asked) {
        decideNimber(static_cast<unsigned>(asked));
        return true;
    }
    const int value = nimberKnownAtOnce(game);
    if (value < 0)
        return false;
    nimber = static_cast<unsigned char>(value);
    known = true;
    answer = part == Is ? value == sought : asked >= 0 && value == asked;
    return true;
}

GrundyNode& GrundyNode::addChild(std::vector<BaseNode>& children, int mode, std::string text, int value) const
{
    GrundyNode& child = static_cast<GrundyNode&>(*children.emplace_back(GrundyKind, mode).concrete());
    child.position = std::move(text);
    child.sought = value;
    return child;
}

// An option not answered at once, asked for the value sought.
void GrundyNode::addOption(std::vector<BaseNode>& children, BaseGame& optionGame, const std::string& text)
{
    GrundyNode& child = addChild(children, Option, text, sought);
    optionGame.fillMoveOrdering(child.moveOrdering);
    // A filled pos tells computeMoveOrdering that the ordering is there, which saves building the
    // game again.
    child.moveOrdering.pos = text;
}

bool GrundyNode::computeChildren(std::vector<BaseNode>& children)
{
    BaseGame& game = reusedGame(GameSlot::Position);
    game.setFromString(position);
    if (part == Sum || part == Option) {
        thread_local std::vector<std::string> unknown;
        foldComponents(game, isCheck, unknown);
        // With one component open, the question moves to it: if the others fold to 3 and 1 is
        // sought, it is asked for 2, since 3 ^ 2 = 1.
        if (part == Option && unknown.size() == 1) {
            addChild(children, Is, unknown.front(), nimber ^ sought);
        } else {
            // An Option node leaves its largest component out. Once the others are in the
            // database, the next fold finds it alone and asks it the Is question above, which one
            // option of that value can refute without an exact nimber.
            const std::size_t solved = part == Sum ? unknown.size() : unknown.size() - 1;
            for (std::size_t i = 0; i < solved; ++i)
                addChild(children, Mex, unknown[i], 0);
        }
        sortChildren(children, false);
        return false;
    }
    BaseGame& optionGame = reusedGame(GameSlot::Child);
    GrundyNode candidate;
    candidate.part = Option;
    candidate.sought = sought;
    // Options the database settles do not become children: one with the value sought ends the
    // walk, one with another value is dropped, and the rest are kept as Option nodes.
    const bool hasSought = walkNormalChildren(
        game, optionGame,
        [&](BaseGame& option, const std::string&) {
            candidate.known = false;
            if (!candidate.answerOption(option, isCheck))
                return ChildVerdict::Keep;
            return candidate.answer ? ChildVerdict::Decides : ChildVerdict::Skip;
        },
        [&](BaseGame& option, const std::string& text) { addOption(children, option, text); });
    if (hasSought) {
        children.clear();
        noteOptionOfSoughtValue();
        return true;
    }
    sortChildren(children, true);
    return false;
}

// An option has the value sought: a Mex node has found it, and an Is node knows its answer,
// no, since the component cannot have a value that one of its options has.
void GrundyNode::noteOptionOfSoughtValue()
{
    if (part == Is) {
        answer = false;
        known = true;
    } else {
        foundSought = true;
    }
}

// Sum and Option nodes do nothing here: their Mex children have stored their nimbers, and folding
// the components again picks them up.
void GrundyNode::computeResultFromChildren(const std::vector<BaseNode>&)
{
    if (part == Mex) {
        decideNimber(static_cast<unsigned>(sought));
        return;
    }
    if (part == Is) {
        // No option has the value asked: the nimber is that value when every smaller one is
        // the value of an option, which the node now finds out as a Mex node.
        part = Mex;
        // Asked for 2, the node now seeks 0, then 1. If no option has value 1, the nimber is 1 and
        // the answer no; if both are found, it is 2 and the answer yes.
        asked = sought;
        sought = 0;
    }
}

bool GrundyNode::updateWithChild(const BaseNode& child)
{
    const auto* node = static_cast<const GrundyNode*>(child.concrete());
    if (!node)
        return false;
    if (part == Mex || part == Is) {
        if (!node->answer)
            return false;
        noteOptionOfSoughtValue();
        return true;
    }
    // The answer must come from the child itself, as a refuted Is node stores no nimber. A child
    // with asked set is an Is node that has turned into Mex. Plain Mex children fall through,
    // their result being in the database.
    if (part == Option && (node->part == Is || node->asked >= 0)) {
        answer = node->answer;
        known = true;
        return true;
    }
    return false;
}

bool GrundyNode::resultIsComplete()
{
    // The value sought belongs to an option, so the nimber is larger. The flag is cleared so that
    // the next value needs an option of its own.
    if (part == Mex && foundSought) {
        foundSought = false;
        if (++sought > NimberNode::maxNimber) {
            reportError("Too big nimber in GrundyNode::resultIsComplete", true);
            return true;
        }
        return false;
    }
    return known;
}

// In a check computation, children that the normal database answers come first, those
// with the value sought before the others.
void GrundyNode::computeMoveOrdering()
{
    if (moveOrdering.pos.empty()) {
        const BaseGame game(position);
        game.fillMoveOrdering(moveOrdering);
        moveOrdering.pos = position;
    }
    if (!isCheck || part != Option)
        return;
    // The normal database is consulted on a copy, so that its answer sets the order only and does
    // not mark this node as known.
    GrundyNode copy = *this;
    BaseGame game(position);
    if (copy.answerOption(game, false))
        moveOrdering.key = checkPriority(copy.answer ? Outcome::Loss : Outcome::Win);
}

Interface GrundyNode::getInterface()
{
    Interface interface;
    interface.name = "Grundy";
    addDatabasePair(interface, NimberNode::nimberBase, 0, "Nimber");
    addCheckParameters(interface);
    interface.addLabel("Table size (MB, 0 from memory) :", 1, 0);
    interface.addInteger(0, 1 << 20, 0, 1, 1);
    interface.linkInt(tableMegabytes, "grundyTableMB");
    interface.addLabel("Database up to cells (0 all) :", 2, 0);
    interface.addInteger(0, 1000, defaultStoredCells, 2, 1);
    interface.linkInt(storedCells, "grundyBaseCells");
    return interface;
}

void GrundyNode::initStartPosition()
{
    // The bit-board search takes this number as its run and keeps its table while the number stays
    // the same.
    if (!keepSearchTables)
        ++computation;
    position = BaseGame::lineToString(startPosition().line);
    nimber = 0;
    sought = 0;
    asked = -1;
    known = false;
    answer = false;
    askedOfJob = askedValue >= 0;
    if (askedOfJob) {
        part = Option;
        sought = askedValue;
    }
}

std::string GrundyNode::resultString()
{
    if (askedOfJob)
        return known ? "value" + std::string(answer ? "=" : "!=") + std::to_string(sought) : std::string();
    return "nimber=" + std::to_string(nimber);
}

std::vector<std::string> GrundyNode::positionInfo(const std::string& positionText)
{
    // A separate node does the folding, because foldComponents would overwrite the nimber of this
    // one. Nothing is searched: one unknown component leaves the information empty.
    GrundyNode sum;
    BaseGame game(chosenGame);
    game.setFromString(positionText);
    std::vector<std::string> unknown;
    sum.foldComponents(game, isCheck, unknown);
    if (!unknown.empty())
        return {};
    if (sum.nimber == 0)
        return {paddedNumber(0), "red"};
    return {paddedNumber(sum.nimber)};
}

std::vector<std::string> GrundyNode::displayStrings()
{
    const int shown = part == Mex && known ? nimber : sought;
    return {BaseGame(position).sizeText(), position, " " + paddedNumber(shown)};
}

std::string GrundyNode::shortName()
{
    // The tags are indexed by part, so their order must follow the numbering of the modes.
    static const char* const tags[] = {"Mex", "Sum", "Opt", "Is"};
    return part >= 0 && part <= 3 ? tags[part] : "";
}

std::string GrundyNode::positionString()
{
    // The value sought is part of the text, so the same position asked for 1 and for 2 gives two
    // different strings.
    return position + ' ' + paddedNumber(sought) + ' ';
}

void GrundyNode::promoteCheckBases()
{
    handOverCheckTwin(NimberNode::nimberBase);
}
