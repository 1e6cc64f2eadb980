#ifndef VINX_ENGINE_COMPUTING_BRANCH_H
#define VINX_ENGINE_COMPUTING_BRANCH_H

#include <vector>

// The computing branch: the ids of the stored nodes from the root down to the node under
// computation, and the child that the branch left last. It lives in the node store and is
// guarded by the store's mutex.
//
// The lock rule of the names: a name ending in Unlocked expects the caller to hold
// storeMutex; every other member takes it itself.
class ComputingBranch {
public:
    // Goes down to a child of the last node (the control block counts the depth).
    void add(int id);
    // Goes up one level; the node left is then lastLeftChild().
    void removeLast();
    int last();
    int length();
    bool isEmpty();
    std::vector<int> ids();
    // The id at that level, 0 outside the branch.
    int idAt(int level);
    int lastLeftChild();

    // An unknown child of the last node, next to (or before) the one left last, wrapping
    // around once.
    int nextUnknownChild();
    int previousUnknownChild();
    // Moves the branch to the stored node of id, through its first parents, leaving the
    // levels below the common part with their nodes reset.
    void createTo(int id);

    const std::vector<int>& idsUnlocked() const;
    void clearUnlocked();

private:
    std::vector<int> levels;
    int leftChild = -1;

    int unknownChildScanUnlocked(bool forward);
};

#endif
