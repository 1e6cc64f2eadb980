#include "kinds/tree_builder.h"

#include "bases/base_registry.h"
#include "games/start_position.h"
#include "kinds/child_walk.h"
#include "kinds/rct_store.h"

#include <charconv>
#include <set>
#include <string>

TreeBuilder& TreeBuilder::ofThread()
{
    thread_local TreeBuilder builder;
    return builder;
}

void TreeBuilder::resetOfThread()
{
    TreeBuilder& builder = ofThread();
    builder.games.clear();
    builder.gameIndex = -1;
    builder.built = 0;
}

int TreeBuilder::sizeOf(const BaseGame& game)
{
    const std::string text = game.sizeText();
    int size = 0;
    std::from_chars(text.data(), text.data() + text.size(), size);
    return size;
}

// Measured from empty databases (see the README): on 12-spot Sprouts, after the trees of
// its seed, components of up to 9 lives save about as many iterations as their trees cost,
// and larger ones cost far more (12 lives: twice the time of the whole run); on 6x6 Cram,
// components of up to 14 cells are the fastest.
int TreeBuilder::sizeWorthBuilding()
{
    switch (chosenGame) {
    case SproutsGame:
        return 9;
    case CramGame:
        return 14;
    default:
        return 0;
    }
}

BaseGame& TreeBuilder::gameAt(std::size_t depth)
{
    if (gameIndex != chosenGame) {
        games.clear();
        gameIndex = chosenGame;
    }
    while (games.size() <= depth)
        games.emplace_back(chosenGame);
    return games[depth];
}

Rct TreeBuilder::treeOf(const Line& line)
{
    return treeAt(line, 0);
}

Rct TreeBuilder::treeAt(const Line& line, std::size_t depth)
{
    RctStore& store = RctStore::instance();
    BaseGame& game = gameAt(depth);
    game.setFromLine(line);
    const std::string key = game.toString();
    Rct tree;
    if (store.findPositionTree(key, tree))
        return tree;

    // The distinct children first, then their trees: a deeper level reuses the next game.
    std::set<Line> children;
    if (line.size() > 1)
        walkNormalLines(game, gameAt(depth + 1), [&children](const BaseGame& child) {
            children.insert(child.toLine());
            return false;
        });
    RctSet trees;
    trees.reserve(children.size());
    for (const Line& childLine : children)
        trees.push_back(treeAt(childLine, depth + 1));
    makeSet(trees);
    tree = line.size() > 1 ? store.buildRct(trees) : Rct::nimHeap(0);
    BaseRegistry::instance().storeStringValue(key, store.text(tree), store.positionsBase(), false, false);
    ++built;
    return tree;
}
