/*
 * Answers a file load's questions about keys and values by asking the node kind or the games it
 * computes. Merges and file keys go to a temporary BaseNode of the kind, while key checks try the
 * position check of each suitable game. The list of games per kind and the last accepting game are
 * kept between calls, so they only save work and an empty answer still means that the key is
 * accepted.
 */
#include "setup/node_kind_merger.h"

#include "engine/base_node.h"
#include "games/base_game.h"

#include <algorithm>

bool NodeKindMerger::mergeByteValue(int nodeKind, const std::string& position, unsigned char stored,
                                    unsigned char fromFile, int normalIndex, bool isCheck)
{
    return BaseNode(nodeKind, 0).mergeByteValue(position, stored, fromFile, normalIndex, isCheck);
}

bool NodeKindMerger::mergeStringValue(int nodeKind, const std::string& position, const std::string& stored,
                                      const std::string& fromFile, int normalIndex, bool isCheck)
{
    return BaseNode(nodeKind, 0).mergeStringValue(position, stored, fromFile, normalIndex, isCheck);
}

const std::vector<int>& NodeKindMerger::gamesComputedBy(int nodeKind)
{
    const auto found = gamesOfKind.find(nodeKind);
    if (found != gamesOfKind.end())
        return found->second;
    // Creates the entry before the range check, so a number outside the registry is remembered
    // with an empty list and no node is built for it.
    std::vector<int>& games = gamesOfKind[nodeKind];
    if (nodeKind < 0 || nodeKind >= nodeKindCount())
        return games;
    BaseNode kind(nodeKind, 0);
    // An empty mask matches no family, which leaves the list empty and makes keyFault accept the
    // key unread.
    const unsigned families = kind.keysArePositions() ? kind.possibleGames() : 0;
    for (int game = 0; game < gameCount(); ++game)
        if (families & familyBit(gamePrototype(game)->gameFamily()))
            games.push_back(game);
    return games;
}

std::string NodeKindMerger::keyFault(int nodeKind, std::string_view key)
{
    const std::vector<int>& games = gamesComputedBy(nodeKind);
    if (games.empty())
        return {};
    // A Cram board with every cell covered normalises to the empty text, and the tree kinds
    // store it as every other position they meet.
    if (key.empty() && std::find(games.begin(), games.end(), static_cast<int>(CramGame)) != games.end())
        return {};
    // The keys of a file are mostly of one game: ask the game of the last key first.
    if (lastGame >= 0 && std::find(games.begin(), games.end(), lastGame) != games.end()
        && gamePrototype(lastGame)->positionTextFault(key).empty())
        return {};
    for (const int game : games) {
        // The last game has already refused this key above, or is not in the list at all.
        if (game != lastGame && gamePrototype(game)->positionTextFault(key).empty()) {
            lastGame = game;
            return {};
        }
    }
    // With every game refusing, the reasons are joined with semicolons, each after its game's
    // name.
    std::string fault;
    for (const int game : games)
        fault += (fault.empty() ? "" : "; ") + ("not a position of " + gamePrototype(game)->interface().name) + ": "
            + gamePrototype(game)->positionTextFault(key);
    return fault;
}

std::string NodeKindMerger::fileKey(int nodeKind, const std::string& position)
{
    return BaseNode(nodeKind, 0).fileKey(position);
}
