#ifndef VINX_KINDS_RCT_STORE_H
#define VINX_KINDS_RCT_STORE_H

#include "kinds/rct.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The store of game trees shared by the full-tree kind, which builds them, and the
// misère kind, which plays in them. A tree is kept as one entry of a children database,
// record text -> children text, and a position's tree as one entry of a positions
// database, position -> record text; each mode has its own pair of databases. Finding
// a tree by its children text goes through the children base's reverse index.
//
// Process-wide and used by the computation thread only.
class RctStore {
public:
    static constexpr std::uint32_t maxIdentifier = 100000000;

    // The normal bases of the four pairs, -1 until createTreeBases.
    static int posRctBase;
    static int rctChildrenBase;
    static int posCtBase;
    static int ctChildrenBase;

    static RctStore& instance();

    // Creates the four database pairs the first time; later calls do nothing.
    static void createTreeBases();

    // Selects the mode's databases, resets the counters and flags, stores the tree *0 and
    // makes new identifiers continue after those the children database already holds.
    void startTrees(bool rctMode);

    bool isRctMode() const { return rctMode; }
    int positionsBase() const { return positionsIndex; }
    int childrenBase() const { return childrenIndex; }

    // The tree of a position whose children trees are given (a set).
    Rct buildRct(const RctSet& children);
    void storeNimHeapChildren(int n);
    // Takes the nim-heaps of size 1 out of a multiset of trees, then drops its *0s;
    // returns the parity of the heaps taken out. The multiset stays sorted.
    bool splitPlusOnes(RctSet& trees) const;

    // The tree of a position of the positions database; false when it has none.
    bool findPositionTree(std::string_view position, Rct& tree) const;
    // The children of a tree as the children database holds them; false without entry.
    bool readChildren(const Rct& tree, RctSet& children) const;
    // The children text stored under a record text; false without entry.
    bool findChildrenText(std::string_view recordText, std::string& text) const;

    std::string text(const Rct& record) const { return rctText(record, rctMode); }

private:
    RctStore() = default;

    bool rctMode = true;
    int positionsIndex = -1;
    int childrenIndex = -1;
    std::array<std::uint32_t, Rct::maxDepth + 1> identifierCounters {};
    std::array<bool, Rct::maxDepth + 1> nimHeapStored {};

    // The tree whose children text this is, if the children database has it.
    bool findTreeOfChildren(std::string_view childrenText, Rct& tree) const;
    bool findDepth(Rct& tree, const RctSet& children) const;
    bool createNewRct(Rct& tree, const RctSet& children, const std::string& text);
    bool reduce_Rct_1(Rct& tree, const RctSet& children) const;
    bool reduce_Rct_2(Rct& tree, const RctSet& children) const;
    bool reduce_Rct_3(Rct& tree, const RctSet& children) const;
    bool reduce_Rct_4(Rct& tree, const RctSet& children, const std::string& text) const;
    void storeChildrenText(const Rct& tree, std::string_view text) const;
};

#endif
