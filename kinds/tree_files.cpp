/*
 * Guards the loading of database files whose entries refer to each other by tree record.
 * loadDatabaseFile sends a file of a positions or children base to loadTreeFile, which reads it
 * into the check twin, tests it there and moves it over only when it passes; files of losing
 * complexes are scanned on disk before the ordinary load. The tests return the first fault as
 * text, and an empty text means that none was found. treeBasesMismatch runs the same reference
 * tests on the bases already in memory.
 */
#include "kinds/tree_files.h"

#include "bases/base_registry.h"
#include "kinds/rct.h"
#include "kinds/rct_misere_node.h"
#include "kinds/rct_store.h"

#include <QFile>

#include <algorithm>

namespace {

const char* const mergeRefusedMessage = "This database doesn't support merge.\nPurge is needed before adding a new file.";

// The registry numbers of a positions base and of the children base that its trees refer to.
// rctMode selects how the tree records of both are parsed and written.
struct TreePair {
    int positions;
    int children;
    bool rctMode;
};

// Finds the pair from either of its two members. Negative base numbers in the answer mean that the
// index belongs to no tree base, which loadDatabaseFile takes as the sign for an ordinary load.
TreePair pairOf(int index)
{
    if (index == RctStore::posRctBase || index == RctStore::rctChildrenBase)
        return {RctStore::posRctBase, RctStore::rctChildrenBase, true};
    if (index == RctStore::posCtBase || index == RctStore::ctChildrenBase)
        return {RctStore::posCtBase, RctStore::ctChildrenBase, false};
    return {-1, -1, true};
}

const PositionMap& entriesOf(int index)
{
    return BaseRegistry::instance().base(index)->entries;
}

// A children base that holds at most the tree without children counts as empty: every
// computation of the trees stores it first.
bool holdsNoTrees(const PositionMap& children)
{
    // One entry alone is not enough to count as empty: it must be the key "0" with an empty list
    // of children.
    if (children.size() > 1)
        return false;
    if (children.size() == 0)
        return true;
    const PositionMap::Entry entry = children.find("0");
    return entry != PositionMap::noEntry && children.textOf(entry).empty();
}

// Why record, named in a children or positions text, does not resolve in children. A
// nim-heap always does: its children are known without an entry.
std::string unresolved(const PositionMap& children, const Rct& record, bool rctMode)
{
    const std::string text = rctText(record, rctMode);
    if (record.isNimHeap() || children.find(text) != PositionMap::noEntry)
        return {};
    // Tries the same tree with the opposite outcome, only to give a more precise message. Either
    // way the reference stays unresolved.
    Rct other = record;
    other.misereWin = !record.misereWin;
    const std::string otherText = rctText(other, rctMode);
    if (rctMode && children.find(otherText) != PositionMap::noEntry)
        return "the tree " + text + " is stored as " + otherText;
    return "the tree " + text + " has no children entry";
}

// Why one entry of a children base is not a sound tree, or an empty text.
std::string unsoundTree(const PositionMap& children, std::string_view key, std::string_view value, bool rctMode)
{
    Rct tree;
    RctSet options;
    if (!parseRct(key, rctMode, tree))
        return "'" + std::string(key) + "' is not a tree record";
    const std::string name = "the tree " + std::string(key);
    // Sorted without equal neighbours means strictly ascending, so this also rules out duplicates.
    // The depth test below relies on that order.
    if (!parseChildren(value, rctMode, options) || !std::is_sorted(options.begin(), options.end())
        || std::adjacent_find(options.begin(), options.end()) != options.end())
        return "the children of " + std::string(key) + " are not tree records in ascending order";
    // Each child needs an entry of its own in the same base, so that the tree can be followed down
    // to the nim-heaps.
    for (const Rct& option : options)
        if (std::string fault = unresolved(children, option, rctMode); !fault.empty())
            return fault + " (a child of " + std::string(key) + ")";
    // A nim-heap must list exactly the smaller heaps in order: level 3 needs three options, the
    // heaps 0, 1 and 2. It returns here, so the depth and outcome rules below apply to other trees
    // only.
    if (tree.isNimHeap()) {
        bool heapsBelow = static_cast<int>(options.size()) == tree.level();
        for (std::size_t i = 0; heapsBelow && i < options.size(); ++i)
            heapsBelow = options[i] == Rct::nimHeap(static_cast<int>(i));
        return heapsBelow ? std::string() : name + " does not have the nim-heaps below it as children";
    }
    // The last option stands for the deepest one, thanks to the ascending order checked above. If
    // its level is 4, the depth must be 5, or 4 when plusOne is set.
    const int largest = options.empty() ? -1 : options.back().level();
    if (tree.depth != largest + (tree.plusOne ? 0 : 1))
        return "the depth of " + std::string(key) + " does not follow from its children";
    // In misère play a tree is a win when at least one option is a loss for the player who then
    // has to move. The outcome is compared in rctMode only.
    const bool misereWin = std::any_of(options.begin(), options.end(), [](const Rct& o) { return !o.misereWin; });
    if (rctMode && tree.misereWin != misereWin)
        return "the outcome letter of " + std::string(key) + " does not follow from its children";
    return {};
}

// Tests every tree of a children base against that same base, so the base must be completely
// loaded first. The callback cannot end the walk; it skips the entries after the first fault,
// which makes the reported fault the first one in key order.
std::string unsoundChildren(PositionMap& children, bool rctMode)
{
    std::string fault;
    children.forEachInKeyOrder([&](PositionMap::Entry entry) {
        if (fault.empty())
            fault = unsoundTree(children, children.keyOf(entry), children.textOf(entry), rctMode);
    });
    return fault;
}

// Here the trees are the values, not the keys: each position's text must parse as a tree record
// and resolve in children. As in unsoundChildren, the first fault in key order is the one
// returned.
std::string unresolvedPositions(PositionMap& positions, const PositionMap& children, bool rctMode)
{
    std::string fault;
    positions.forEachInKeyOrder([&](PositionMap::Entry entry) {
        if (!fault.empty())
            return;
        Rct tree;
        if (!parseRct(positions.textOf(entry), rctMode, tree))
            fault = "the tree of " + std::string(positions.keyOf(entry)) + " is not a tree record";
        else if (std::string missing = unresolved(children, tree, rctMode); !missing.empty())
            fault = missing + " (the tree of " + std::string(positions.keyOf(entry)) + ")";
    });
    return fault;
}

// Why a misère complex text names a tree that the children base does not hold, or an
// empty text: the records follow the line's text and the parity digit.
std::string unresolvedComplex(std::string_view complex, const PositionMap& children)
{
    // Cuts the text at its first two spaces: in "ab 1 x" they are at 2 and 4, so the records start
    // at 5. A text with fewer than two spaces is refused as no complex.
    const std::size_t lineEnd = complex.find(' ');
    const std::size_t parityEnd = lineEnd == std::string_view::npos ? lineEnd : complex.find(' ', lineEnd + 1);
    RctSet trees;
    if (parityEnd == std::string_view::npos || !parseChildren(complex.substr(parityEnd + 1), true, trees))
        return "'" + std::string(complex) + "' is not a misère complex";
    for (const Rct& tree : trees)
        if (std::string fault = unresolved(children, tree, true); !fault.empty())
            return fault + " (in the complex '" + std::string(complex) + "')";
    return {};
}

// The complexes are the keys of their base, so the keys are parsed and the values are not looked
// at.
std::string unresolvedComplexes(PositionMap& complexes, const PositionMap& children)
{
    std::string fault;
    complexes.forEachInKeyOrder([&](PositionMap::Entry entry) {
        if (fault.empty())
            fault = unresolvedComplex(complexes.keyOf(entry), children);
    });
    return fault;
}

// Reads the complexes of a file of losing complexes and says why one of them names a tree
// that the children base does not hold; an unreadable file is left to the load to report.
std::string unresolvedComplexesOfFile(const QString& fileName, const PositionMap& children)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The first line is dropped without being tested as a complex.
    file.readLine();
    while (!file.atEnd()) {
        std::string line = file.readLine().toStdString();
        // Strips the line ending, "\r\n" included, which would otherwise become part of the last
        // record.
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        if (std::string fault = unresolvedComplex(line, children); !fault.empty())
            return fault;
    }
    return {};
}

LoadOutcome refused(const std::string& message)
{
    return {LoadOutcome::MergeRefused, message, 0, 0};
}

// Reads the file into the unused check twin of the tree base, checks it there and moves it
// into the base only when it is sound and fits the base's partner.
LoadOutcome loadTreeFile(const QString& fileName, int index, const TreePair& pair, BaseMerger* merger)
{
    BaseRegistry& registry = BaseRegistry::instance();
    const bool isChildren = index == pair.children;
    const PositionMap& target = entriesOf(index);
    // Trees cannot be merged, so the target must be empty. For a children base, the lone entry of
    // the tree without children is tolerated.
    if (isChildren ? !holdsNoTrees(target) : target.size() != 0)
        return refused(mergeRefusedMessage);
    // The check twin has the number just after its normal base. It is purged before the load so
    // that the tests see the entries of this file only, and again on each refusal so that nothing
    // stays behind.
    const int aside = index + 1;
    registry.purgeBase(aside);
    LoadOutcome outcome = loadBaseFile(fileName, aside, merger);
    if (outcome.status != LoadOutcome::Loaded) {
        registry.purgeBase(aside);
        return outcome;
    }
    PositionMap& loaded = registry.base(aside)->entries;
    std::string fault;
    std::string partnerName;
    // A children file must first be sound by itself; only then are the positions already in memory
    // resolved against it.
    if (isChildren) {
        fault = unsoundChildren(loaded, pair.rctMode);
        if (!fault.empty()) {
            registry.purgeBase(aside);
            return refused("This file does not hold sound trees: " + fault + ".\nNothing was loaded.");
        }
        if (!registry.baseIsEmpty(pair.positions))
            fault = unresolvedPositions(registry.base(pair.positions)->entries, loaded, pair.rctMode);
        partnerName = registry.base(pair.positions)->name;
    } else if (!holdsNoTrees(entriesOf(pair.children))) {
        fault = unresolvedPositions(loaded, entriesOf(pair.children), pair.rctMode);
        partnerName = registry.base(pair.children)->name;
    }
    if (!fault.empty()) {
        registry.purgeBase(aside);
        return refused("This file does not fit with the database \"" + partnerName + "\": " + fault
                       + ".\nNothing was loaded.");
    }
    // The target base changes only here, after every test has passed.
    registry.moveCheckToNormal(aside, index);
    return outcome;
}

}

LoadOutcome loadDatabaseFile(const QString& fileName, int index, BaseMerger* merger)
{
    // The complexes are compared only when reduced trees are loaded. The scan stores nothing; the
    // file is read again by the ordinary load further down.
    if (index == RctMisereNode::misereBase && !holdsNoTrees(entriesOf(RctStore::rctChildrenBase))) {
        if (const std::string fault = unresolvedComplexesOfFile(fileName, entriesOf(RctStore::rctChildrenBase));
            !fault.empty())
            return refused("This file does not fit with the database \"Rct/Children\": " + fault
                           + ".\nNothing was loaded.");
    }
    const TreePair pair = pairOf(index);
    if (pair.positions < 0 || (index != pair.positions && index != pair.children))
        return loadBaseFile(fileName, index, merger);
    return loadTreeFile(fileName, index, pair, merger);
}

std::string treeBasesMismatch()
{
    for (const int positionsBase : {RctStore::posRctBase, RctStore::posCtBase}) {
        // Skips a base that has no number yet or holds no positions, since it names no trees.
        if (positionsBase < 0 || BaseRegistry::instance().baseIsEmpty(positionsBase))
            continue;
        const TreePair pair = pairOf(positionsBase);
        BaseRegistry& registry = BaseRegistry::instance();
        const std::string fault =
            unresolvedPositions(registry.base(pair.positions)->entries, entriesOf(pair.children), pair.rctMode);
        if (!fault.empty())
            return "The databases \"" + registry.base(pair.positions)->name + "\" and \""
                + registry.base(pair.children)->name + "\" do not fit together: " + fault + ".";
    }
    // An empty children base is not skipped here: complexes that name anything but nim-heaps are
    // then reported as a mismatch.
    BaseRegistry& registry = BaseRegistry::instance();
    if (RctMisereNode::misereBase >= 0 && !registry.baseIsEmpty(RctMisereNode::misereBase)) {
        const std::string fault = unresolvedComplexes(registry.base(RctMisereNode::misereBase)->entries,
                                                      entriesOf(RctStore::rctChildrenBase));
        if (!fault.empty())
            return "The databases \"Rct Misere\" and \"Rct/Children\" do not fit together: " + fault + ".";
    }
    return {};
}
