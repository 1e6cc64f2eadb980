/*
 * Decides how many coins the player to move can secure on a dots board. A node is a board and a
 * contract, a Win when that player can secure at least that many of the board's coins. The board's
 * own bounds, the databases and an optional win table are tried first; failing those, children are
 * generated, each with the contract the opponent needs to defeat the node, and one losing child
 * makes the node a Win. A score search runs the root again at neighbouring contracts until the
 * bounds meet. Proved bounds are stored, compared in check computations and turned into words.
 */
#include "kinds/score_node.h"

#include "bases/base_registry.h"
#include "engine/computation_settings.h"
#include "foundation/diagnostic.h"
#include "foundation/error_slot.h"
#include "games/boards/dots_and_boxes.h"
#include "games/boards/dots_compression.h"
#include "games/boards/packed_dots.h"
#include "games/start_position.h"
#include "kinds/check_pair.h"
#include "kinds/check_priority.h"
#include "kinds/child_walk.h"
#include "kinds/padded_number.h"
#include "kinds/score_offers.h"
#include "kinds/score_table.h"
#include "kinds/score_table_file.h"
#include "vocabulary/compression_setting.h"
#include "vocabulary/outcome.h"

#include <algorithm>
#include <cstdio>

bool ScoreNode::computeOutcome = true;
int ScoreNode::startContractPart = 4;
// When set, win bounds are dropped: only maxima are stored, in scoreBase, and knownRange does not
// read scoreWBase.
bool ScoreNode::lossOnly = false;
// When set, a proved maximum goes to scoreBase as one byte and a proved minimum to scoreWBase as a
// range text. When clear, both bounds share one range text in scoreWBase.
bool ScoreNode::sepWL = true;
bool ScoreNode::useWinPurge = true;
// Counted in thousands of entries: at 300, storeRange purges the win base once it holds 300000.
int ScoreNode::winPurge = 300;
int ScoreNode::scoreBase = -1;
int ScoreNode::scoreAuxBase = -1;
int ScoreNode::scoreWBase = -1;
int ScoreNode::scoreTableMegabytes = 0;
int ScoreNode::scoreGuess = -1;
bool ScoreNode::lossesInTable = false;
// The start board without its coin prefix. The root is recognised by comparing positions with this
// text, so it must be set before a search stores its first bound.
std::string ScoreNode::rootPosition;
bool ScoreNode::usePackedForm = true;
// Coins the first player already holds at the start, taken from the prefix of the start position.
// startBoxes adds them to those still on the board, while contracts of nodes leave them out.
int ScoreNode::startCoins = 0;
int ScoreNode::startBoxes = 0;
std::uint64_t ScoreNode::droppedOffers = 0;
// From 0 up, it replaces the contract the settings would give and makes the run decide that
// contract alone. It counts coins on the board, without those in startCoins.
int ScoreNode::askedContract = -1;
// Set by loadTable and cleared by the next initStartPosition, so that a table filled from a file
// survives the start of one run.
bool ScoreNode::keepLoadedTable = false;

namespace {

constexpr int maxContract = 250;
// A score search raises the root's contract one past the boxes the first player secures,
// so that the boards it computes have fewer boxes than the largest contract.
constexpr int maxBoxes = maxContract - 1;

// The games of a node's position and of its children, one per thread, kept for reuse.
enum class Slot { Position, Child, Probe };

// Indexed by Slot, so the size must follow the number of its names. Position and Child are both in
// use during a walk of the children and cannot share a game; Probe is overwritten by whichever
// method needs a board briefly.
thread_local DotsAndBoxes keptDots[3];

DotsAndBoxes& reusedDots(Slot slot) { return keptDots[static_cast<int>(slot)]; }

// A range packs two bounds in one int, the minimum in the low byte and the maximum above it: 2307
// is 9 * 256 + 3, a maximum of 9 and a minimum of 3.
int maximumOf(int range) { return range >> 8; }
int minimumOf(int range) { return range & 0xFF; }

BaseRegistry& registry() { return BaseRegistry::instance(); }

}

ScoreNode::ScoreNode() : result(Outcome::Unknown) {}

void ScoreNode::resetRunState()
{
    startCoins = 0;
    startBoxes = 0;
    rootPosition.clear();
    usePackedForm = true;
    // The games are thread-local, so this replaces those of the calling thread only.
    for (DotsAndBoxes& game : keptDots)
        game = DotsAndBoxes();
    table().resize(0);
    keepLoadedTable = false;
}

std::string ScoreNode::loadTable(const QString& fileName, std::string& notice)
{
    if (scoreTableMegabytes <= 0)
        return "the win table is off: set scoreTableMB to its size";
    // A second file loaded before the run starts goes into the same table, without another resize.
    if (!keepLoadedTable)
        table().resize(scoreTableMegabytes);
    keepLoadedTable = true;
    return loadScoreTableFile(fileName, table(), notice);
}

std::string ScoreNode::saveTable(const QString& fileName)
{
    return writeScoreTableFile(fileName, table());
}

ScoreTable& ScoreNode::table()
{
    // Built on first use and shared by all threads, unlike the kept games.
    static ScoreTable bounds;
    return bounds;
}

void ScoreNode::createBases()
{
    // The number kept is that of the normal base; the check base of the pair is reached everywhere
    // as that number plus 1.
    scoreBase = registry().createBasePair(0, "Score", "score", "[Positions+Score]", ScoreKind);
    scoreAuxBase = registry().createBasePair(0, "Score Aux.", "scoreAux", "[Positions+Score]", ScoreKind);
    scoreWBase = registry().createBasePair(1, "ScoreW", "scorew", "[Positions+ScoreW]", ScoreKind);
}

std::string ScoreNode::keyOf(const std::string& positionText)
{
    return useCompression ? compressDots(positionText) : positionText;
}

// Accepts a key in either form and converts it only when its form differs from the current
// setting, whereas keyOf takes plain position text.
std::string ScoreNode::storedKey(const std::string& key)
{
    const bool compressed = isCompressedDots(key);
    if (compressed == useCompression)
        return key;
    return compressed ? uncompressDots(key) : compressDots(key);
}

// Removes a leading "J<number>K" and returns the number, the coins already in the hands of the
// player to move: "J3K" followed by a board gives 3 and leaves the board. A text without the J, or
// without a K after it, is left whole and counts as 0.
int ScoreNode::takePrefix(std::string& text)
{
    if (text.empty() || text[0] != 'J')
        return 0;
    const std::size_t end = text.find('K');
    if (end == std::string::npos)
        return 0;
    const int coins = std::atoi(text.c_str() + 1);
    text.erase(0, end + 1);
    return coins;
}

// Gathers what the databases prove about a key: the minimum comes from scoreWBase, the maximum
// from scoreBase or, when losses are not kept apart, from scoreWBase too. known stays false when
// no entry was found, and the range then says nothing.
ScoreRange ScoreNode::knownRange(const std::string& key, bool check, bool& known)
{
    ScoreRange range;
    known = false;
    // With the win table, ScoreWBase holds only what a file brought, often nothing.
    if (!lossOnly) {
        if (!registry().baseIsEmpty(check ? scoreWBase + 1 : scoreWBase)
            && registry().findPosition(key, scoreWBase, check)) {
            range.read(registry().currentStringValue());
            known = true;
        }
        if (!sepWL)
            return range;
    }
    if (registry().findPosition(key, scoreBase, check)) {
        range.lowerMaximum(registry().currentByteValue());
        known = true;
    }
    return range;
}

signed char ScoreNode::immediateResult(const DotsAndBoxes& game, bool check) const
{
    return immediateResultOf(game, position, contract, check);
}

signed char ScoreNode::immediateResultOf(const DotsAndBoxes& game, const std::string& position, int contract,
                                         bool check)
{
    if (contract == 0)
        return Outcome::Win;
    return rangedResult(game.scoreRange(false), position, contract, check);
}

// Tries the cheapest proof first: the bounds computed from the board need no lookup, so the key is
// built only when they leave the contract open. Unknown means that the node has to be searched.
signed char ScoreNode::rangedResult(int range, const std::string& position, int contract, bool check)
{
    if (maximumOf(range) < contract)
        return Outcome::Loss;
    if (minimumOf(range) >= contract)
        return Outcome::Win;
    // The key of every child is looked up: it goes into a buffer of the thread's.
    thread_local std::string key;
    if (useCompression)
        compressDotsInto(position, key);
    else
        key = position;
    bool known = false;
    ScoreRange stored = knownRange(key, check, known);
    ScoreRange guide;
    // A check proves its bounds anew and leaves the table out. Otherwise the two sources complete
    // each other: with a maximum of 5 from a database and a minimum of 4 from the table, contract
    // 4 is a Win, 6 a Loss and 5 stays Unknown.
    if (!check && table().isOn() && table().find(key, guide)) {
        stored.merge(guide);
        known = true;
    }
    if (!known)
        return Outcome::Unknown;
    if (stored.minimum >= contract)
        return Outcome::Win;
    if (stored.maximum < contract)
        return Outcome::Loss;
    return Outcome::Unknown;
}

bool ScoreNode::tryImmediateResult()
{
    result = Outcome::Unknown;
    if (contract == 0) {
        result = Outcome::Win;
        return true;
    }
    DotsAndBoxes& game = reusedDots(Slot::Probe);
    game.setFromString(position);
    result = immediateResult(game, isCheck);
    return result != Outcome::Unknown;
}

// The root is decided: how well the table of win bounds served the search.
void ScoreNode::reportTable()
{
    if (!table().isOn())
        return;
    const ScoreTable::Figures& figures = table().figures();
    const double rate = figures.lookups == 0 ? 0.0 : 100.0 * static_cast<double>(figures.hits) / figures.lookups;
    char percent[16];
    std::snprintf(percent, sizeof percent, "%.1f", rate);
    Diagnostic() << "Win table: " << figures.lookups << " lookups, " << figures.hits << " hits (" << percent
                 << "%), " << figures.stores << " stores, " << figures.capacity << " entries";
}

void ScoreNode::storeRange(const std::string& key, const ScoreRange& range, bool check)
{
    const int index = check ? scoreWBase + 1 : scoreWBase;
    // What a check met stays marked when its win bounds are purged.
    if (useWinPurge && registry().baseSize(index) >= static_cast<std::int64_t>(winPurge) * 1000)
        registry().purgeEntries(index);
    registry().storeStringValue(key, range.text(), scoreWBase, check, false);
}

bool ScoreNode::boundsGoToTable() const
{
    // The root's bounds stay in the databases: they are its result. No line leads back to
    // the start position, so only the root has its position.
    return !isCheck && table().isOn() && getPart() != FindScore && position != rootPosition;
}

// Records that the player to move secures at least contract of the coins on the board. The bound
// goes to the table or to scoreWBase, never both; with lossOnly it is only compared, in a check,
// and then dropped.
void ScoreNode::storeWinBound(int coins)
{
    const std::string key = keyOf(position);
    if (!lossOnly && boundsGoToTable()) {
        table().raiseMinimum(key, contract, coins);
        return;
    }
    ScoreRange range;
    // The coins on the board are a maximum that needs no proof, so a fresh entry has both bounds.
    range.lowerMaximum(coins);
    if (!lossOnly && registry().findPosition(key, scoreWBase, isCheck))
        range.read(registry().currentStringValue());
    range.raiseMinimum(contract);
    if (isCheck)
        compareWithNormalBases(key, range, false);
    if (!lossOnly)
        storeRange(key, range, isCheck);
}

// A check computation re-proves bounds: a normal base's bound on the far side of a proved
// one is inconsistent; a stored maximum above a proved one is new knowledge, like a key
// missing from the base that keeps the loss bounds.
void ScoreNode::compareWithNormalBases(const std::string& key, const ScoreRange& proved, bool provedLoss)
{
    const std::string provedText = key + " " + proved.text();
    // Tells which base holds the loss bounds. It decides whether scoreBase is read at all and
    // which check base receives the reports of new positions.
    const bool lossesInW = !lossOnly && !sepWL;
    bool lossBaseHolds = false;
    int lossBaseMaximum = ScoreRange::noBound;
    if (!lossOnly && registry().findPosition(key, scoreWBase, false)) {
        ScoreRange stored;
        stored.read(registry().currentStringValue());
        if (proved.minimum > stored.maximum || proved.maximum < stored.minimum)
            registry().reportCheck(scoreWBase + 1, Base::Inconsistent,
                                   "Inconsistent: " + provedText + " against " + stored.text());
        lossBaseHolds = lossesInW;
        lossBaseMaximum = stored.maximum;
    }
    if (!lossesInW && registry().findPosition(key, scoreBase, false)) {
        const int stored = registry().currentByteValue();
        // A proved minimum of 5 contradicts a stored maximum of 4: the same player cannot secure 5
        // coins and be held to 4.
        if (proved.minimum > stored)
            registry().reportCheck(scoreBase + 1, Base::Inconsistent,
                                   "Inconsistent: " + provedText + " against " + std::to_string(stored));
        lossBaseHolds = true;
        lossBaseMaximum = stored;
    }
    // A proved win can only contradict the normal bases; new knowledge is reported for losses
    // alone.
    if (!provedLoss)
        return;
    const int lossTwin = (lossesInW ? scoreWBase : scoreBase) + 1;
    if (!lossBaseHolds)
        registry().reportCheck(lossTwin, Base::NewPositions,
                               "New position: " + key + " " + std::to_string(proved.maximum));
    else if (lossBaseMaximum > proved.maximum)
        registry().reportCheck(lossTwin, Base::NewPositions,
                               "New score condition: " + key + " " + std::to_string(proved.maximum) + "<"
                                   + std::to_string(lossBaseMaximum));
}

// Returns true when the node needs no search of its children, false when children holds those left
// to search. The packed walk is tried first, and the text walk below does the same work when the
// packed one declines. With 9 coins and contract 4 the player can spare 5, so a child handing over
// 2 gets contract 5 - 2 + 1 = 4: the opponent needs 4 more to reach 6 and break the contract.
bool ScoreNode::computeChildren(std::vector<BaseNode>& children)
{
    bool decided = false;
    if (computePackedChildren(children, decided))
        return decided;
    DotsAndBoxes& game = reusedDots(Slot::Position);
    game.setFromString(position);
    const int coins = game.coinCount();
    const int margin = coins - contract;
    // Shared by the three callbacks: admit sets handed for a child, judge adds to it and derives
    // childContract, and keep reads childContract. They have to run in that order for one child
    // before the next begins.
    int handed = 0;
    int childContract = 0;
    bool failed = false;
    thread_local ScoreOffers handedSiblings;
    // The object outlives the node, so what the previous node's children handed over must be
    // cleared out.
    handedSiblings.clear();
    // The normal form only hands over more coins: a child that hands over more than the
    // player can spare is won by the opponent, and dropped, already.
    const auto admit = [&](std::string& text) {
        handed = takePrefix(text);
        return margin >= handed;
    };
    const auto judge = [&](BaseGame& childGame, std::string& text) {
        // Normalising may hand over more coins than the move itself did; both amounts count for
        // the opponent.
        handed += takePrefix(text);
        childContract = margin < handed ? 0 : margin - handed + 1;
        if (childContract > maxContract) {
            reportError("Too big contract in ScoreNode::computeChildren", true);
            failed = true;
            return ChildVerdict::Decides;
        }
        handedSiblings.noteHanded(text, handed);
        if (childContract == 0)
            return ChildVerdict::Skip;
        return verdictOf(immediateResultOf(static_cast<DotsAndBoxes&>(childGame), text, childContract, isCheck));
    };
    const auto keep = [&](BaseGame& childGame, const std::string& text) {
        childGame.fillMoveOrdering(appendChild(children, childContract, text).moveOrdering);
    };
    if (walkNormalTextChildren(game, reusedDots(Slot::Child), admit, judge, keep)) {
        // The walk also stops on the contract error, where no child has lost and no win bound may
        // be stored.
        if (failed)
            return true;
        result = Outcome::Win;
        storeWinBound(coins);
        children.clear();
        return true;
    }
    // Runs after the whole walk, because a sibling met late can make an earlier child useless.
    dropDominatedOffers(children, handedSiblings, margin);
    sortChildren(children, true);
    return false;
}

// Removes the children that a sibling makes pointless, as judged by the coins each hands over.
// That amount is recovered from the contract: with a margin of 5, a child of contract 4 handed
// over 5 + 1 - 4 = 2. This holds because kept children have a contract of at least 1.
void ScoreNode::dropDominatedOffers(std::vector<BaseNode>& children, const ScoreOffers& handedSiblings, int margin)
{
    const auto dominated = [&](const BaseNode& child) {
        const auto& node = static_cast<const ScoreNode&>(*child.concrete());
        return handedSiblings.isDominated(node.position, margin + 1 - node.contract);
    };
    const auto end = std::remove_if(children.begin(), children.end(), dominated);
    // Counted before the erase, while the removed tail still gives the number dropped.
    droppedOffers += static_cast<std::uint64_t>(children.end() - end);
    children.erase(end, children.end());
}

// The packed children of a node, judged as computeChildren judges the text ones: those
// that hand over more than the player can spare are dropped, a losing one decides.
class ScoreNode::PackedJudge : public PackedChildVisitor {
public:
    PackedJudge(std::vector<BaseNode>& children, int margin, bool check, ScoreOffers& handedSiblings)
        : children(children), margin(margin), check(check), handedSiblings(handedSiblings), normal(normalBuffer()),
          text(textBuffer())
    {
    }

    // The three reasons for stopping early are kept apart, as each needs another ending: a stored
    // win, an error, or a fall back to the text walk.
    bool decided = false;
    bool tooBig = false;
    bool overflow = false;

    // Returns true to stop the walk. Children that the opponent wins at once, or that the known
    // bounds already make a Win for the opponent, are passed over with false.
    bool visit(const PackedDots& child) override
    {
        int handed = child.freeCoins;
        // Tested before normalising, which can only add to the coins handed over.
        if (margin < handed)
            return false;
        // The normal form could not be built in the packed representation, so the whole node goes
        // back to the text walk.
        if (!child.normalizeInto(normal)) {
            overflow = true;
            return true;
        }
        handed += normal.freeCoins;
        const int childContract = margin < handed ? 0 : margin - handed + 1;
        if (childContract > maxContract) {
            tooBig = true;
            return true;
        }
        // A child that hands over a pair outright may prune an offer of it, even when the
        // opponent then wins at once.
        if (childContract == 0 && !ScoreOffers::mayPrune(handed))
            return false;
        normal.write(text);
        handedSiblings.noteHanded(text, handed);
        if (childContract == 0)
            return false;
        const ChildVerdict verdict = verdictOf(rangedResult(normal.scoreRange(), text, childContract, check));
        if (verdict == ChildVerdict::Decides) {
            decided = true;
            return true;
        }
        if (verdict == ChildVerdict::Keep)
            keep(childContract);
        return false;
    }

private:
    std::vector<BaseNode>& children;
    const int margin;
    const bool check;
    ScoreOffers& handedSiblings;
    // The thread's: a walk runs per node, and the text keeps its room from one to the next.
    PackedDots& normal;
    std::string& text;

    static PackedDots& normalBuffer()
    {
        thread_local PackedDots buffer;
        return buffer;
    }
    static std::string& textBuffer()
    {
        thread_local std::string buffer;
        return buffer;
    }

    void keep(int childContract)
    {
        normal.fillMoveOrdering(appendChild(children, childContract, text).moveOrdering);
    }
};


// A child kept for the search at its contract, tried first when its contract is high; the
// game appends its own ordering values.
ScoreNode& ScoreNode::appendChild(std::vector<BaseNode>& children, int childContract, const std::string& text)
{
    ScoreNode& stored = static_cast<ScoreNode&>(*children.emplace_back(ScoreKind, GivenContract).concrete());
    stored.contract = static_cast<unsigned char>(childContract);
    stored.moveOrdering.param.reserve(5);
    // The negated contract comes first in the ordering values, ahead of those the game appends, so
    // it weighs before them.
    stored.moveOrdering.param.push_back(-childContract);
    // A filled pos tells computeMoveOrdering that this child has its ordering already.
    stored.moveOrdering.pos = text;
    stored.position = text;
    return stored;
}

// Returns whether the packed walk handled the node; decided then says whether the node is
// finished. False leaves children empty, so that computeChildren can start again with the text
// walk.
bool ScoreNode::computePackedChildren(std::vector<BaseNode>& children, bool& decided)
{
    // Check computations go through the text walk, and so does a game without the chainOpening
    // setting.
    if (!usePackedForm || isCheck || !dotsSettings().chainOpening)
        return false;
    thread_local PackedDots packed;
    if (!packed.read(position))
        return false;
    const int coins = packed.coinCount();
    thread_local ScoreOffers handedSiblings;
    handedSiblings.clear();
    PackedJudge walk(children, coins - contract, isCheck, handedSiblings);
    // Children kept before the walk broke off must go, or the text walk would add them a second
    // time.
    if (!packed.visitChildren(walk) || walk.overflow) {
        children.clear();
        return false;
    }
    decided = walk.decided || walk.tooBig;
    if (walk.tooBig) {
        reportError("Too big contract in ScoreNode::computeChildren", true);
        return true;
    }
    if (walk.decided) {
        result = Outcome::Win;
        storeWinBound(coins);
        children.clear();
        return true;
    }
    dropDominatedOffers(children, handedSiblings, coins - contract);
    sortChildren(children, true);
    return true;
}

// Reached when no child was a Loss: the player cannot secure the contract, so contract - 1 becomes
// the maximum. A failed contract 4 proves at most 3.
void ScoreNode::computeResultFromChildren(const std::vector<BaseNode>&)
{
    result = Outcome::Loss;
    const std::string key = keyOf(position);
    // The root is excluded by boundsGoToTable, so its loss is written to the databases even when
    // losses go to the table.
    if (lossesInTable && boundsGoToTable()) {
        DotsAndBoxes& game = reusedDots(Slot::Probe);
        game.setFromString(position);
        table().lowerMaximum(key, contract - 1, game.coinCount());
        return;
    }
    bool known = false;
    // The new maximum is combined with what is stored, so that a lower maximum proved earlier is
    // not replaced by a weaker one.
    ScoreRange range = knownRange(key, isCheck, known);
    range.lowerMaximum(contract - 1);
    if (isCheck)
        compareWithNormalBases(key, range, true);
    if (!lossOnly && !sepWL)
        storeRange(key, range, isCheck);
    else
        registry().storeByteValue(key, range.maximum, scoreBase, isCheck, false);
}

// Only a losing child settles the node. With 9 coins and contract 4, a child that handed over 2
// and misses its contract of 4 leaves the opponent at most 2 + 3 = 5, and therefore 4 to this
// player.
bool ScoreNode::updateWithChild(const BaseNode& child)
{
    const auto* node = static_cast<const ScoreNode*>(child.concrete());
    if (!node || node->result != Outcome::Loss)
        return false;
    result = Outcome::Win;
    DotsAndBoxes& game = reusedDots(Slot::Probe);
    game.setFromString(position);
    storeWinBound(game.coinCount());
    return true;
}

// Returns false to have the root searched again at the next contract; a node with a given contract
// is complete after one result.
bool ScoreNode::resultIsComplete()
{
    if (getPart() != FindScore) {
        // The root of a contract run is done.
        if (table().isOn() && result != Outcome::Unknown && position == rootPosition)
            reportTable();
        return true;
    }
    // Only the root searches for a score, by contracts tested one at a time.
    if (boundsMeet()) {
        reportTable();
        return true;
    }
    // After a Win the next higher contract is tried, after a Loss the next lower. With 9 coins and
    // a first contract of 4, a Win leads to 5, and a Loss there ends the search with a score of 4.
    const int next = result == Outcome::Win ? contract + 1 : contract - 1;
    if (next > maxContract) {
        reportError("Too big contract in ScoreNode::resultIsComplete", true);
        return true;
    }
    contract = static_cast<unsigned char>(next);
    result = Outcome::Unknown;
    return false;
}

// Notes the latest result and tells whether the score is pinned between two neighbouring
// contracts. On success the node is left as a Loss at the missed contract, whichever was tested
// last, and the result texts rely on that to read the score as contract - 1.
bool ScoreNode::boundsMeet()
{
    if (result == Outcome::Win)
        reached = contract;
    else
        missed = contract;
    // missed starts at 0, which can never be reached + 1, so a search without any Loss goes on. A
    // Loss at contract 1 ends it at once with a score of 0, as reached starts at 0 and contract 0
    // is always won.
    if (missed != reached + 1)
        return false;
    // The score is one below the contract that is missed.
    contract = missed;
    result = Outcome::Loss;
    return true;
}

// scoreGuess counts the first player's whole score, so the coins already in hand come off: a guess
// of 12 with 3 in hand starts at contract 9. The clamp keeps the first contract within what the
// board offers.
int ScoreNode::firstContract(int coins)
{
    // Coins are won in pairs around the middle: a guess of half of them is most often
    // the score or next to it, and then two contracts decide.
    const int guess = scoreGuess < 0 ? coins / 2 : scoreGuess - startCoins;
    return std::clamp(guess, 0, coins);
}

// Children from appendChild arrive with their ordering, so outside a check only a node without one
// is filled here. In a check each node also gets a priority key.
void ScoreNode::computeMoveOrdering()
{
    const bool filled = !moveOrdering.pos.empty();
    if (filled && !isCheck)
        return;
    DotsAndBoxes& game = reusedDots(Slot::Probe);
    game.setFromString(position);
    if (!filled) {
        game.fillMoveOrdering(moveOrdering);
        // Put in front to give the same layout as appendChild, since siblings are compared value
        // by value.
        moveOrdering.param.insert(moveOrdering.param.begin(), -contract);
        moveOrdering.pos = position;
    }
    if (!isCheck)
        return;
    // Asks with check off on purpose: the priority comes from what the normal computation knows,
    // while the check's own result is still to be proved.
    const signed char known = immediateResult(game, false);
    if (known != Outcome::Unknown)
        moveOrdering.key = checkPriority(known);
}

// Each link call ties a variable and its setting name to the control added just before it. The
// score radio has no link, as it stands for computeOutcome being false.
Interface ScoreNode::getInterface()
{
    Interface interface;
    interface.name = "Score";
    addDatabasePair(interface, scoreBase, 0, "Score");
    addDatabasePair(interface, scoreWBase, 1, "ScoreW");
    interface.addLabel("Start Contract part :", 3, 0);
    interface.addInteger(0, 99, 4, 3, 1);
    interface.linkInt(startContractPart, "startContractPart");
    interface.addCheckBox("Store Loss only", false, 0, 2);
    interface.linkBool(lossOnly, "lossOnly");
    interface.addCheckBox("Sep. W/L", true, 0, 3);
    interface.setToolTip("Separate win and loss positions.");
    interface.linkBool(sepWL, "sepWL");
    interface.addCheckBox("Purge W (kpos):", true, 1, 2);
    interface.linkBool(useWinPurge, "usewinpurge");
    interface.addInteger(0, 9999, 300, 1, 3);
    interface.linkInt(winPurge, "winpurge");
    interface.addLabel("Win table (MB):", 4, 2);
    interface.addInteger(0, 65536, 0, 4, 3);
    interface.setToolTip("Keeps the search's win bounds in a table of this size instead of ScoreWBase; 0 for none.");
    interface.linkInt(scoreTableMegabytes, "scoreTableMB");
    interface.addCheckBox("Losses in table", false, 4, 0);
    interface.setToolTip("Keeps the search's loss bounds in the win table too: memory stops at the table.");
    interface.linkBool(lossesInTable, "scoreTableLosses");
    interface.addLabel("Score guess:", 2, 0);
    interface.addInteger(-1, 250, -1, 2, 1);
    interface.setToolTip("The first player's score that a score search tests first; -1 for half the boxes.");
    interface.linkInt(scoreGuess, "scoreGuess");
    interface.addCheckBox("Activate check", false, 2, 2);
    interface.linkBool(isCheck, "isCheck");
    interface.addLabel("Random cycles:", 2, 3);
    interface.addInteger(0, 99, 0, 2, 4);
    interface.linkInt(randomCheckCycles, "RandomCheckCycles");
    interface.addLabel("Compute :", 3, 2);
    interface.addRadio("outcome", true, 3, 3);
    interface.linkBool(computeOutcome, "computeOutcome");
    interface.addRadio("score", false, 3, 4);
    return interface;
}

// Builds the root and resets what one run accumulates. The prefix comes off first, because
// rootPosition, the contract and the keys all refer to the bare board.
void ScoreNode::initStartPosition()
{
    position = startPosition().text;
    startCoins = takePrefix(position);
    rootPosition = position;
    DotsAndBoxes game;
    game.setFromString(position);
    startBoxes = game.coinCount() + startCoins;
    // An asked contract wins over the settings. Otherwise an outcome run deducts the coins in
    // hand: a startContractPart of 4 with 2 in hand leaves contract 2 for the board, and with 6 in
    // hand the negative rest becomes 0, a Win at once.
    const int wanted = askedContract >= 0 ? askedContract
        : computeOutcome                  ? startContractPart - startCoins
                                          : firstContract(game.coinCount());
    contract = static_cast<unsigned char>(wanted < 0 ? 0 : wanted);
    // This keeps resultIsComplete from moving on to other contracts.
    if (askedContract >= 0)
        part = GivenContract;
    reached = 0;
    missed = 0;
    droppedOffers = 0;
    result = Outcome::Unknown;
    // The worker of a shared run keeps its table from one job to the next.
    if (keepLoadedTable)
        keepLoadedTable = false;
    else if (!keepSearchTables || table().isOn() != (scoreTableMegabytes > 0))
        table().resize(scoreTableMegabytes);
}

int ScoreNode::firstStartContract()
{
    std::string board = startPosition().text;
    const int inHand = takePrefix(board);
    DotsAndBoxes game;
    game.setFromString(board);
    const int wanted = computeOutcome ? startContractPart - inHand : firstContract(game.coinCount());
    return wanted < 0 ? 0 : wanted;
}

// Expands the start position by one move at the given contract. When neither the known bounds nor
// a losing child decide it, the answer is Unknown and children lists each position left with the
// contract its player to move must meet. A win found while expanding is stored like one of the
// search.
signed char ScoreNode::startAtContract(int contract, std::vector<ContractChild>& children)
{
    children.clear();
    ScoreNode start;
    start.position = startPosition().text;
    takePrefix(start.position);
    start.contract = static_cast<unsigned char>(contract);
    start.part = GivenContract;
    if (start.tryImmediateResult())
        return start.result;
    std::vector<BaseNode> made;
    if (start.computeChildren(made))
        return start.result;
    for (const BaseNode& child : made)
        if (const auto* node = static_cast<const ScoreNode*>(child.concrete()))
            children.push_back({node->position, node->contract});
    return Outcome::Unknown;
}

// Returns the reason why the start cannot be computed, or an empty text. The contract is compared
// with all boxes, those in hand included, since startContractPart counts them too.
std::string ScoreNode::startFault()
{
    std::string board = startPosition().text;
    const int inHand = takePrefix(board);
    DotsAndBoxes game;
    game.setFromString(board);
    const int coins = game.coinCount();
    if (coins > maxBoxes)
        return "the board has " + std::to_string(coins) + " boxes; the Score kind computes at most "
            + std::to_string(maxBoxes);
    if (computeOutcome && startContractPart > coins + inHand)
        return "startContractPart=" + std::to_string(startContractPart) + " asks for more than the "
            + std::to_string(coins + inHand) + " boxes of the board";
    return {};
}

std::string ScoreNode::resultString()
{
    if (computeOutcome || askedContract >= 0)
        return "outcome=" + outcomeName(result);
    return "score=" + paddedNumber(firstPlayerScore(contract - 1));
}

// Merges the bounds of the three bases for the bare board, from the check bases while a check is
// active. The coins in a prefix are not added to the range, and the win table is not consulted.
std::vector<std::string> ScoreNode::positionInfo(const std::string& positionText)
{
    std::string text = positionText;
    takePrefix(text);
    const std::string key = keyOf(text);
    ScoreRange range;
    bool found = false;
    if (registry().findPosition(key, scoreBase, isCheck)) {
        range.lowerMaximum(registry().currentByteValue());
        found = true;
    }
    if (registry().findPosition(key, scoreAuxBase, isCheck)) {
        range.lowerMaximum(registry().currentByteValue());
        found = true;
    }
    if (registry().findPosition(key, scoreWBase, isCheck)) {
        ScoreRange stored;
        stored.read(registry().currentStringValue());
        range.merge(stored);
        found = true;
    }
    if (!found)
        return {};
    return {range.text()};
}

std::vector<std::string> ScoreNode::displayStrings()
{
    DotsAndBoxes game;
    game.setFromString(position);
    return {game.sizeText(), game.toString(), " " + paddedNumber(contract)};
}

// Written by hand, as paddedNumber would write the contract: the duplicates among the
// children of every node are found by this text.
std::string ScoreNode::positionString()
{
    std::string text;
    // Room for the two blanks and up to three digits. Contract 3 gives a padded " 3", and 105
    // gives its middle digit from 105 / 10 % 10 = 0.
    text.reserve(position.size() + 5);
    text.append(position);
    text.push_back(' ');
    if (contract < 10)
        text.push_back(' ');
    if (contract >= 100)
        text.push_back(static_cast<char>('0' + contract / 100));
    if (contract >= 10)
        text.push_back(static_cast<char>('0' + contract / 10 % 10));
    text.push_back(static_cast<char>('0' + contract % 10));
    text.push_back(' ');
    return text;
}

void ScoreNode::promoteCheckBases()
{
    const int shown = lossOnly || sepWL ? scoreBase : scoreWBase;
    // Printed before the moves, which change both sizes.
    Diagnostic() << registry().baseSize(shown) << " -> " << registry().baseSize(shown + 1);
    registry().moveCheckToNormal(scoreBase + 1, scoreBase);
    registry().moveCheckToNormal(scoreAuxBase + 1, scoreAuxBase);
    registry().moveCheckToNormal(scoreWBase + 1, scoreWBase);
}

std::string ScoreNode::startPositionText()
{
    const std::string title = DotsAndBoxes().startPositionTitle();
    if (!computeOutcome)
        return title;
    return title + " / contract=" + std::to_string(startContractPart);
}

// Loss bounds are maxima, so the smaller value says more: 5 stored and 3 in the file leaves 3.
bool ScoreNode::mergeByteValue(const std::string& positionText, unsigned char stored, unsigned char fromFile,
                               int baseNumber, bool checkFlag)
{
    if (fromFile < stored)
        registry().storeByteValue(positionText, fromFile, baseNumber, checkFlag, false);
    return true;
}

// Intersects two ranges for one key. A text that cannot be read, or bounds that contradict each
// other, such as a minimum of 6 against a maximum of 5, give false and leave the stored value as
// it was.
bool ScoreNode::mergeStringValue(const std::string& positionText, const std::string& stored,
                                 const std::string& fromFile, int baseNumber, bool checkFlag)
{
    ScoreRange range;
    ScoreRange other;
    if (!range.read(stored) || !other.read(fromFile))
        return false;
    range.merge(other);
    if (range.minimum > range.maximum)
        return false;
    if (range.text() != stored)
        registry().storeStringValue(positionText, range.text(), baseNumber, checkFlag, false);
    return true;
}

std::string ScoreNode::resultInWords()
{
    const std::string boxes = " of " + std::to_string(startBoxes) + " boxes";
    if (computeOutcome) {
        if (result == Outcome::Win)
            return "First player secures at least " + std::to_string(startContractPart) + boxes + ".";
        if (result != Outcome::Loss)
            return {};
        // What the first player fails to secure falls to the second: of 9 boxes, missing 4 leaves
        // the first player at most 3 and the second at least 9 - 4 + 1 = 6.
        return "First player does not secure " + std::to_string(startContractPart) + boxes
            + ": the second player secures at least " + std::to_string(startBoxes - startContractPart + 1) + ".";
    }
    // A finished score search stands at the missed contract, one above the coins secured on the
    // board.
    const int first = firstPlayerScore(contract - 1);
    const int second = startBoxes - first;
    const std::string secures = "First player secures " + std::to_string(first) + boxes + ": ";
    if (first > second)
        return secures + "the first player wins " + std::to_string(first) + "-" + std::to_string(second) + ".";
    if (first < second)
        return secures + "the second player wins " + std::to_string(second) + "-" + std::to_string(first) + ".";
    return secures + "the game is a tie, " + std::to_string(first) + "-" + std::to_string(second) + ".";
}

namespace {

// The board of a position in normal form with every coin in hand: the raw prefix and the
// coins that the simplifications hand over.
int normalBoard(const std::string& position, std::string& board)
{
    std::string raw = position;
    const int inHand = ScoreNode::takePrefix(raw);
    DotsAndBoxes game;
    game.setFromString(raw);
    // Generated children are stored under their normal form, so a raw board has to be normalised
    // before its key can be found.
    game.normalize();
    board = game.toString();
    return inHand + ScoreNode::takePrefix(board);
}

}

// Gives the bounds on the total of the player to move, coins in hand included, from the normal
// bases alone. When the board has no entry it returns false and leaves the outputs untouched.
bool ScoreNode::playerRange(const std::string& position, int& low, int& high, int& boxes)
{
    std::string board;
    const int inHand = normalBoard(position, board);
    bool known = false;
    const ScoreRange stored = knownRange(keyOf(board), false, known);
    if (!known)
        return false;
    DotsAndBoxes game;
    game.setFromString(board);
    const int coins = game.coinCount();
    boxes = inHand + coins;
    low = inHand + stored.minimum;
    // A stored maximum may lie above what the board holds, so it is capped at the coins left.
    high = inHand + std::min<int>(stored.maximum, coins);
    return true;
}

// Turns the child's bounds, which are the opponent's, into the mover's. If the parent has 9 boxes
// in all and the opponent secures 3 to 5 of them, the mover gets 4 to 6: the opponent's high gives
// the mover's low.
bool ScoreNode::moverRange(const std::string& parent, const std::string& child, int& low, int& high, int& boxes)
{
    int childLow = 0;
    int childHigh = 0;
    if (!playerRange(child, childLow, childHigh, boxes))
        return false;
    std::string parentBoard = parent;
    const int inHand = takePrefix(parentBoard);
    DotsAndBoxes game;
    game.setFromString(parentBoard);
    // Replaces the child's total that playerRange put here; the subtraction needs the parent's,
    // with its coins in hand.
    boxes = inHand + game.coinCount();
    // Every box in play that the opponent does not take goes to the mover.
    low = boxes - childHigh;
    high = boxes - childLow;
    return true;
}

// The start's first player makes the moves of the start position: every box of the start
// that the child's player does not take is its own.
bool ScoreNode::childValue(const std::string& child, const std::string&, std::string& value, int& rank)
{
    int childLow = 0;
    int childHigh = 0;
    int childBoxes = 0;
    if (!playerRange(child, childLow, childHigh, childBoxes))
        return false;
    const int low = startBoxes - childHigh;
    const int high = startBoxes - childLow;
    value = "first player " + securedBoxesWords(low, high, startBoxes);
    // A higher low gives a lower rank, and high only separates equal lows as long as it is under
    // 1024: 4 to 6 gives -4102, 4 to 5 gives -4101, and 5 to 5 gives -5125.
    rank = -(low * 1024 + high);
    return true;
}
