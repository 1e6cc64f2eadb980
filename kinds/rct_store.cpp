/*
 * Gives trees their identity and keeps them in the two databases of the current mode, record text
 * to children text and position to record text. buildRct turns a sorted set of children into a
 * tree: it looks for a tree with the same children text, then in Rct mode tries four reductions,
 * and otherwise issues a new identifier. The reductions read children back from the same database,
 * so a tree's children must be stored before it appears as a child itself. startTrees comes before
 * any building, because it chooses the databases and sets the counters.
 */
#include "kinds/rct_store.h"

#include "bases/base_registry.h"
#include "bases/position_map.h"
#include "engine/base_node.h"
#include "foundation/diagnostic.h"
#include "foundation/error_slot.h"

#include <algorithm>

int RctStore::posRctBase = -1;
int RctStore::rctChildrenBase = -1;
int RctStore::posCtBase = -1;
int RctStore::ctChildrenBase = -1;

namespace {

// Returns null for an index of -1 and for a base the registry does not give; the lookups below
// treat both as an entry not found.
const PositionMap* entriesOf(int index)
{
    const Base* base = index < 0 ? nullptr : BaseRegistry::instance().base(index);
    return base ? &base->entries : nullptr;
}

// Relies on ascending levels. For *0, *1, *3 the value rises to 2 and the loop stops at 3, giving
// 2; a repeated level changes nothing, and an empty set gives 0.
int mex(const RctSet& heaps)
{
    int value = 0;
    for (const Rct& heap : heaps) {
        if (heap.level() > value)
            break;
        if (heap.level() == value)
            ++value;
    }
    return value;
}

}

RctStore& RctStore::instance()
{
    static RctStore store;
    return store;
}

void RctStore::createTreeBases()
{
    if (posRctBase >= 0)
        return;
    BaseRegistry& registry = BaseRegistry::instance();
    posRctBase = registry.createBasePair(PositionMap::TextMap, "Pos/Rct", "Position/Rct", "[Position+Rct]", -1);
    rctChildrenBase = registry.createBasePair(PositionMap::TextMap, "Rct/Children", "Rct/children", "[Rct+Rcts_children]", -1);
    posCtBase = registry.createBasePair(PositionMap::TextMap, "Pos/CT", "Position/CT", "[Position+CT]", -1);
    ctChildrenBase = registry.createBasePair(PositionMap::TextMap, "CT/Children", "CT/children", "[CT+CTs_children]", -1);
    // Both tree kinds key their trees by the positions of the same games.
    registry.setKeyKind(posRctBase, FullTreeKind);
    registry.setKeyKind(posCtBase, FullTreeKind);
    RctStore& store = instance();
    // The Rct pair is the default, in line with rctMode, so lookups work even before startTrees
    // has been called.
    store.positionsIndex = posRctBase;
    store.childrenIndex = rctChildrenBase;
}

void RctStore::startTrees(bool rct)
{
    rctMode = rct;
    positionsIndex = rct ? posRctBase : posCtBase;
    childrenIndex = rct ? rctChildrenBase : ctChildrenBase;
    identifierCounters.fill(0);
    nimHeapStored.fill(false);
    // Has to follow the lines above, since it writes to the selected children database and does
    // nothing while the flag of *0 is still set.
    storeNimHeapChildren(0);
    // Identifiers are counted separately for each depth. If the loaded trees of depth 3 have the
    // identifiers 1, 4 and 2, the counter becomes 4 and the next new tree gets 5; starting from 0
    // would give a new tree the record of a loaded one. Nim-heaps take no number from these
    // counters.
    BaseRegistry::instance().forEachKey(childrenIndex, [this](std::string_view key) {
        Rct tree;
        if (parseRct(key, rctMode, tree) && !tree.isNimHeap())
            identifierCounters[tree.depth] = std::max(identifierCounters[tree.depth], tree.identifier);
    });
}

bool RctStore::findTreeOfChildren(std::string_view childrenText, Rct& tree) const
{
    BaseRegistry& registry = BaseRegistry::instance();
    if (!registry.findKeyOfValue(childrenText, childrenIndex, false))
        return false;
    // The successful search leaves its key as the registry's current key, so it must be read
    // before another search replaces it.
    return parseRct(registry.currentKey(), rctMode, tree);
}

bool RctStore::findPositionTree(std::string_view position, Rct& tree) const
{
    const PositionMap* positions = entriesOf(positionsIndex);
    if (!positions)
        return false;
    const PositionMap::Entry entry = positions->find(position);
    return entry != PositionMap::noEntry && parseRct(positions->textOf(entry), rctMode, tree);
}

bool RctStore::findChildrenText(std::string_view recordText, std::string& text) const
{
    const PositionMap* children = entriesOf(childrenIndex);
    if (!children)
        return false;
    const PositionMap::Entry entry = children->find(recordText);
    if (entry == PositionMap::noEntry)
        return false;
    text.assign(children->textOf(entry));
    return true;
}

bool RctStore::readChildren(const Rct& tree, RctSet& children) const
{
    // The children of a nim-heap are known without their entry.
    if (tree.isNimHeap()) {
        // For *3 this gives *0, *1, *2, in the ascending order that the callers expect.
        children.clear();
        for (int size = 0; size < tree.level(); ++size)
            children.push_back(Rct::nimHeap(size));
        return true;
    }
    const PositionMap* map = entriesOf(childrenIndex);
    if (!map)
        return false;
    thread_local std::string key;
    key.clear();
    appendRctText(key, tree, rctMode);
    const PositionMap::Entry entry = map->find(key);
    return entry != PositionMap::noEntry && parseChildren(map->textOf(entry), rctMode, children);
}

void RctStore::storeChildrenText(const Rct& tree, std::string_view text) const
{
    BaseRegistry::instance().storeStringValue(rctText(tree, rctMode), text, childrenIndex, false, false);
}

// children must be sorted and free of duplicates: their text is the key of the search, and the
// reductions take the first as the smallest and the last as the largest.
Rct RctStore::buildRct(const RctSet& children)
{
    const std::string text = childrenText(children, rctMode);
    Rct tree;
    if (findTreeOfChildren(text, tree))
        return tree;
    // A position is a misère win if some child is a loss for the opponent. For no children this
    // gives false although *0 is a win; startTrees stores *0 under the text of the empty set,
    // where the search above looks first.
    tree.misereWin = std::any_of(children.begin(), children.end(), [](const Rct& child) { return !child.misereWin; });
    // Each reduction changes the tree only when it applies.
    if (rctMode
        && (reduce_Rct_1(tree, children) || reduce_Rct_2(tree, children) || reduce_Rct_3(tree, children)
            || reduce_Rct_4(tree, children, text))) {
        // The entry belongs to the heap's own children, not to the set that was reduced: *0, *1,
        // *3 becomes *2, which is stored with *0 and *1.
        if (tree.isNimHeap())
            storeNimHeapChildren(tree.level());
        return tree;
    }
    createNewRct(tree, children, text);
    return tree;
}

void RctStore::storeNimHeapChildren(int n)
{
    if (n < 0 || n > Rct::maxDepth || nimHeapStored[n])
        return;
    RctSet heaps;
    for (int size = 0; size < n; ++size)
        heaps.push_back(Rct::nimHeap(size));
    storeChildrenText(Rct::nimHeap(n), childrenText(heaps, rctMode));
    nimHeapStored[n] = true;
}

bool RctStore::findDepth(Rct& tree, const RctSet& children) const
{
    // The last child has the highest level, so a largest child at level 4 gives depth 5. The limit
    // protects identifierCounters, which is indexed by depth.
    const int depth = children.empty() ? 0 : 1 + children.back().level();
    if (depth > Rct::maxDepth) {
        reportError("Rct depht overflow (>" + std::to_string(Rct::maxDepth) + ") in Rct::findDepth", true);
        return false;
    }
    tree.depth = static_cast<unsigned char>(depth);
    return true;
}

bool RctStore::createNewRct(Rct& tree, const RctSet& children, const std::string& text)
{
    if (!findDepth(tree, children))
        return false;
    tree.plusOne = false;
    std::uint32_t& counter = identifierCounters[tree.depth];
    if (counter >= maxIdentifier) {
        reportError("Rct.identifier overflow (>100 millions) in Rct::createNewRct", true);
        return false;
    }
    // The identifier has to be set before storing, because the key is the text of the finished
    // record. Numbers start at 1.
    tree.identifier = ++counter;
    storeChildrenText(tree, text);
    return true;
}

// A tree whose children are nim-heaps, one of them *0 or *1, is the nim-heap of their mex.
bool RctStore::reduce_Rct_1(Rct& tree, const RctSet& children) const
{
    // The mex rule needs *0 or *1 among the children in misère play. The set holding just *2 has
    // mex 0, yet it is a misère loss, while *0 is a win.
    if (children.empty() || children.front().depth != 0
        || !std::all_of(children.begin(), children.end(), [](const Rct& child) { return child.isNimHeap(); }))
        return false;
    const int m = mex(children);
    if (m > Rct::maxDepth) {
        reportError("Too big Nim_column (>" + std::to_string(Rct::maxDepth) + ") in Rct::reduce_Rct_1", true);
        return false;
    }
    tree = Rct::nimHeap(m);
    return true;
}

// A misère win every child of which can move to *0 plays as *0.
bool RctStore::reduce_Rct_2(Rct& tree, const RctSet& children) const
{
    // Moves to *0 alone are not enough. From *2 and *3 one can move to *0, but both are misère
    // wins, so a position with these two children is a loss and cannot equal *0.
    if (!tree.misereWin)
        return false;
    thread_local std::string grandChildren;
    for (const Rct& child : children) {
        // A heap larger than *0 has *0 among its children, so no lookup is needed; *0 itself has
        // no move and rules the reduction out.
        if (child.isNimHeap()) {
            if (child.level() == 0)
                return false;
            continue;
        }
        if (!findChildrenText(text(child), grandChildren)) {
            Diagnostic() << "Error in Rct::reduce_Rct_2";
            continue;
        }
        // Children texts are in ascending order, so *0 can only stand at the front and the first
        // character decides.
        if (grandChildren.empty() || grandChildren.front() != '0')
            return false;
    }
    tree = Rct::nimHeap(0);
    return true;
}

// Reversible moves: when the children above a gap of levels all have the tree T of the
// children below the gap among their own children, the position plays as T.
bool RctStore::reduce_Rct_3(Rct& tree, const RctSet& children) const
{
    std::string prefix;
    RctSet later;
    for (std::size_t j = 0; j + 1 < children.size(); ++j) {
        if (j > 0)
            prefix += ' ';
        appendRctText(prefix, children[j], rctMode);
        // The tree of the children so far lies one level above the last of them, so it can be a
        // child of the next one only if that is higher still. With levels 0, 1 and 4 the gap
        // follows 1: *0 and *1 give *2, which the child at level 4 must have among its children.
        if (children[j].level() + 1 >= children[j + 1].level())
            continue;
        Rct candidate;
        // The prefix is written like a children text, so it can be searched directly. If no tree
        // has exactly these children, a later gap may still work.
        if (!findTreeOfChildren(prefix, candidate))
            continue;
        bool everyLaterHasIt = true;
        for (std::size_t i = j + 1; i < children.size() && everyLaterHasIt; ++i) {
            if (!readChildren(children[i], later)) {
                Diagnostic() << "Error in Rct::reduce_Rct_3";
                everyLaterHasIt = false;
            } else {
                everyLaterHasIt = setContains(later, candidate);
            }
        }
        if (everyLaterHasIt) {
            tree = candidate;
            return true;
        }
    }
    return false;
}

// A tree whose children are L and L's children each plus *1 is L + *1.
bool RctStore::reduce_Rct_4(Rct& tree, const RctSet& children, const std::string& text) const
{
    if (children.size() < 2)
        return false;
    const Rct& largest = children.back();
    // L must be the single child of greatest depth and carry no *1 itself, for the sum L + *1 has
    // L as a child by taking the *1.
    if (largest.plusOne || children[children.size() - 2].depth == largest.depth)
        return false;
    RctSet ofLargest;
    if (!readChildren(largest, ofLargest)) {
        Diagnostic() << "Error in Rct::reduce_Rct_4";
        return false;
    }
    if (ofLargest.size() + 1 != children.size())
        return false;
    // The other moves of L + *1 are made in L and keep the *1. If L has the children A and B + *1,
    // the set must be A + *1, B and L, since two *1 cancel. Inverting can change the order, hence
    // the sort before comparing.
    for (Rct& child : ofLargest)
        child = child.withPlusOneInverted();
    std::sort(ofLargest.begin(), ofLargest.end());
    if (!std::equal(ofLargest.begin(), ofLargest.end(), children.begin()))
        return false;
    // Saved because the assignment below overwrites it with the outcome of L, which can differ
    // from that of L + *1. Depth and identifier are shared with L, so no new number is used.
    const bool misereWin = tree.misereWin;
    tree = largest;
    tree.plusOne = true;
    tree.misereWin = misereWin;
    // Stored under the text of the whole set, so buildRct finds this tree directly the next time
    // and readChildren can read its children.
    storeChildrenText(tree, text);
    return true;
}

bool RctStore::splitPlusOnes(RctSet& trees) const
{
    bool parity = false;
    bool changed = false;
    thread_local std::string key;
    const PositionMap* map = entriesOf(childrenIndex);
    for (Rct& tree : trees) {
        if (!tree.plusOne)
            continue;
        // With *1 and T + *1 in the list, two heaps are taken out: the parity returns to false and
        // T alone remains.
        parity = !parity;
        changed = true;
        tree.plusOne = false;
        if (tree.isNimHeap()) {
            // What remains of *1 is *0, a misère win because the player to move has no move.
            tree.misereWin = true;
            continue;
        }
        key.clear();
        appendRctText(key, tree, rctMode);
        // The outcome of T does not follow from that of T + *1. The flag is first kept as it was,
        // and if the database has no record with that text, it is turned round.
        if (!map || map->find(key) == PositionMap::noEntry)
            tree.misereWin = !tree.misereWin;
    }
    // A *0 adds no move to the sum, and leaving it in would give equal sums different texts.
    trees.erase(std::remove_if(trees.begin(), trees.end(), [](const Rct& tree) { return tree.isZero(); }),
                trees.end());
    if (changed)
        std::sort(trees.begin(), trees.end());
    return parity;
}
