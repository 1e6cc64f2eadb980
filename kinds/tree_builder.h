#ifndef VINX_KINDS_TREE_BUILDER_H
#define VINX_KINDS_TREE_BUILDER_H

#include "games/base_game.h"
#include "games/line.h"
#include "kinds/rct.h"

#include <deque>

// Builds the reduced canonical tree of a small position by itself, by plain recursion
// over its distinct normalised children, as the full-tree kind does through the engine,
// and keeps every tree it builds in the tree store under its position. The misère kind
// uses it when no trees were loaded, so that one command does what loading the trees of
// a full-tree computation first would. Runs in the computation thread, as the store does.
class TreeBuilder {
public:
    // The builder of the calling thread.
    static TreeBuilder& ofThread();

    // The tree of a normalised position of the chosen game, from the store or built now.
    Rct treeOf(const Line& line);
    // The positions whose trees this builder added to the store.
    long long builtTrees() const { return built; }
    // Forgets the games and the count of the calling thread's builder.
    static void resetOfThread();

    // The size of a position as its game counts it: lives in Sprouts, empty cells in Cram.
    static int sizeOf(const BaseGame& game);
    // The largest component whose tree pays to build before playing the misère sum on it,
    // for the chosen game; 0 for a game without measure.
    static int sizeWorthBuilding();

private:
    // One game per level of the recursion, each keeping the children it computed.
    std::deque<BaseGame> games;
    int gameIndex = -1;
    long long built = 0;

    BaseGame& gameAt(std::size_t depth);
    Rct treeAt(const Line& line, std::size_t depth);
};

#endif
