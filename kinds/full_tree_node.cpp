/*
 * Builds the tree of an impartial position from the trees of its children and stores it under the
 * position's text. A node first tries the tree database or the end of the game in
 * tryImmediateResult(). Failing that, computeChildren() lists the distinct positions one move
 * away, and computeResultFromChildren() joins their finished trees into the node's own. RctStore
 * holds the trees, while the optional full tree information goes to infoBase under the same key.
 * The remaining methods feed the display with settings, result texts and a brace notation of the
 * root's tree.
 */
#include "kinds/full_tree_node.h"

#include "bases/base_registry.h"
#include "bases/position_map.h"
#include "foundation/diagnostic.h"
#include "games/base_game.h"
#include "games/start_position.h"
#include "kinds/child_walk.h"
#include "kinds/reused_game.h"
#include "kinds/rct_store.h"

#include <algorithm>
#include <set>
#include <utility>

// Read by initialPart(), so it sets the mode of the root; children take over the part of their
// parent in computeChildren().
bool FullTreeNode::computeRct = true;
bool FullTreeNode::withFullTreeInfo = false;
int FullTreeNode::infoBase = -1;

void FullTreeNode::createBases()
{
    RctStore::createTreeBases();
    infoBase = BaseRegistry::instance().createBasePair(PositionMap::TextMap, "Pos/FTI", "Pos/FTI", "[Position+FTI]", -1);
    BaseRegistry::instance().setKeyKind(infoBase, FullTreeKind);
}

void FullTreeNode::storeInfo(const std::string& key) const
{
    BaseRegistry::instance().storeStringValue(key, info.text(), infoBase, false, false);
}

bool FullTreeNode::tryImmediateResult()
{
    BaseGame& game = reusedGame(GameSlot::Position);
    game.setFromLine(position);
    const std::string key = game.toString();
    RctStore& store = RctStore::instance();
    BaseRegistry& registry = BaseRegistry::instance();
    if (store.findPositionTree(key, tree)) {
        if (withFullTreeInfo) {
            if (registry.findPosition(key, infoBase, false))
                info.parse(registry.currentStringValue());
            else
                Diagnostic() << "error in FullTreeNode::tryImmediateResult()";
        }
        return true;
    }
    // A line of at most one element counts as the end of the game: its tree is the nim-heap of
    // size 0, stored as "0". A longer line needs its children first.
    if (position.size() > 1)
        return false;
    registry.storeStringValue(key, "0", store.positionsBase(), false, false);
    tree = Rct::nimHeap(0);
    if (withFullTreeInfo) {
        info = FullTreeInfo();
        storeInfo(key);
    }
    return true;
}

bool FullTreeNode::computeChildren(std::vector<BaseNode>& children)
{
    BaseGame& game = reusedGame(GameSlot::Position);
    game.setFromLine(position);
    // The set keeps one copy of each line, so moves that lead to the same position give a single
    // child.
    std::set<Line> lines;
    walkNormalLines(game, reusedGame(GameSlot::Child), [&lines](const BaseGame& child) {
        lines.insert(child.toLine());
        return false;
    });
    children.reserve(lines.size());
    for (const Line& line : lines) {
        auto& node = static_cast<FullTreeNode&>(*children.emplace_back(FullTreeKind, part).concrete());
        node.position = line;
    }
    return false;
}

void FullTreeNode::computeResultFromChildren(const std::vector<BaseNode>& children)
{
    thread_local RctSet trees;
    trees.clear();
    // Pointers into the children, valid while that vector is unchanged. makeSet() is given trees
    // alone, so infos keeps an entry for each child, even where two children have the same tree.
    std::vector<const FullTreeInfo*> infos;
    infos.reserve(children.size());
    for (const BaseNode& child : children) {
        const auto* node = static_cast<const FullTreeNode*>(child.concrete());
        trees.push_back(node->tree);
        infos.push_back(&node->info);
    }
    makeSet(trees);
    RctStore& store = RctStore::instance();
    tree = store.buildRct(trees);
    // Must be the same text as the key looked up in tryImmediateResult(), or the stored tree would
    // not be found again.
    const std::string key = BaseGame(position).toString();
    BaseRegistry::instance().storeStringValue(key, store.text(tree), store.positionsBase(), false, false);
    if (withFullTreeInfo) {
        info = FullTreeInfo::fromChildren(infos);
        storeInfo(key);
    }
}

Interface FullTreeNode::getInterface()
{
    Interface interface;
    interface.name = "Full tree";
    interface.addDatabase(RctStore::posRctBase, 0, 0);
    interface.nameDatabase("FT_PosRctBase");
    interface.addDatabase(RctStore::rctChildrenBase, 0, 1);
    interface.nameDatabase("FT_RctChildrenBase");
    interface.addDatabase(RctStore::posCtBase, 0, 2);
    interface.nameDatabase("FT_CtBase");
    interface.addDatabase(RctStore::ctChildrenBase, 0, 3);
    interface.nameDatabase("FT_CtChildrenBase");
    interface.addDatabase(infoBase, 1, 0);
    interface.nameDatabase("FT_PosFtiBase");
    interface.addRadio("Rct", true, 2, 0);
    interface.linkBool(computeRct, "computeRct");
    interface.addRadio("Ct", false, 2, 1);
    interface.addCheckBox("with Full Tree Info", false, 2, 2);
    interface.linkBool(withFullTreeInfo, "withFullTreeInfo");
    return interface;
}

// The start position is kept under its normal form, the key under which the misère kind
// looks components up.
void FullTreeNode::initStartPosition()
{
    BaseGame& game = reusedGame(GameSlot::Position);
    game.setFromLine(startPosition().line);
    game.normalize();
    position = game.toLine();
    RctStore::instance().startTrees(part == RctMode);
}

std::string FullTreeNode::resultString()
{
    if (tree.isNimHeap())
        return "Nim-heap " + std::to_string(tree.level());
    return std::string(part == RctMode ? "Rct " : "Ct ") + "Level=" + std::to_string(tree.level());
}

std::vector<std::string> FullTreeNode::positionInfo(const std::string& positionText)
{
    BaseRegistry& registry = BaseRegistry::instance();
    FullTreeInfo stored;
    // A failed lookup or parse gives one empty string, not an empty vector, since childValue()
    // takes front() of the result.
    if (!registry.findPosition(positionText, infoBase, false) || !stored.parse(registry.currentStringValue()))
        return {""};
    return {stored.summary()};
}

// The child's tree, and its information when the kind keeps it; a child lost in misère
// play comes first, since the move to it wins there.
bool FullTreeNode::childValue(const std::string&, const std::string& normalized, std::string& value, int& rank)
{
    RctStore& store = RctStore::instance();
    Rct tree;
    const bool known = store.findPositionTree(normalized, tree);
    const std::string information = positionInfo(normalized).front();
    if (!known && information.empty())
        return false;
    value = known ? treeDescription(tree, store.isRctMode()) : std::string();
    if (!information.empty())
        value += (value.empty() ? "" : ", ") + information;
    // Rank 0 needs a known tree in reduced mode, as misereLoses() is asked of such trees only;
    // otherwise the child gets rank 1.
    rank = known && store.isRctMode() && misereLoses(tree) ? 0 : 1;
    return true;
}

std::vector<std::string> FullTreeNode::displayStrings()
{
    const BaseGame game(position);
    return {game.sizeText(), game.toString()};
}

std::string FullTreeNode::positionString()
{
    return BaseGame(position).toString();
}

std::string FullTreeNode::resultLetter()
{
    return RctStore::instance().text(tree);
}

namespace {

// The notation of a tree, options ordered by level and then by their own notation, so that
// it does not depend on the identifiers; false once it would be longer than maxLength.
bool notationOf(const Rct& tree, std::size_t maxLength, std::string& text)
{
    if (tree.isNimHeap()) {
        text = tree.level() == 0 ? "0" : "*" + std::to_string(tree.level());
        return text.size() <= maxLength;
    }
    // Local and not thread_local, since the recursion below would overwrite a shared set.
    RctSet children;
    if (!RctStore::instance().readChildren(tree, children))
        return false;
    std::vector<std::pair<int, std::string>> options;
    // Counts the two braces and the commas in advance. For options 0 and *2 it starts at 2 + 1 =
    // 3, the options add 1 and 2, and the total 6 is the size of "{0,*2}".
    std::size_t length = 2 + (children.empty() ? 0 : children.size() - 1);
    for (const Rct& child : children) {
        std::string option;
        // The length test comes first, because maxLength - length is unsigned and would wrap
        // around to a huge budget. An option may use just what is left, so a large tree is given
        // up early.
        if (length > maxLength || !notationOf(child, maxLength - length, option))
            return false;
        length += option.size();
        options.emplace_back(child.level(), std::move(option));
    }
    std::sort(options.begin(), options.end());
    text = "{";
    for (std::size_t i = 0; i < options.size(); ++i)
        text += (i > 0 ? "," : "") + options[i].second;
    text += '}';
    return text.size() <= maxLength;
}

}

std::string FullTreeNode::rootTreeNotation(std::size_t maxLength)
{
    const auto* root = static_cast<const FullTreeNode*>(rootNode().concrete());
    std::string text;
    // A missing root node, a tree whose children cannot be read and a notation that is too long
    // give the same empty text.
    if (!root || !notationOf(root->tree, maxLength, text))
        return {};
    return text;
}
