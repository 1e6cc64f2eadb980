/*
 * Lets a search handle nodes of different kinds through one type. A BaseNode acts as an envelope
 * around a concrete node, made from a prototype that must be registered first, and passes calls on
 * to it. Nodes let go through recycle are kept per thread and reused by the constructor. Sorting
 * children fills their orderings, compares them and then hands the buffers back to the same
 * thread's spares.
 */
#include "engine/base_node.h"

#include "engine/computation_settings.h"
#include "foundation/diagnostic.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <typeinfo>

// Shared by all nodes: startPositionText writes it, and getInterface links it to the hidden field
// "initPosition".
std::string initPositionText;
std::string resultText;
// Null until it is set; startPositionText then returns an empty text for a node without a concrete
// one.
std::string (*startPositionTitleSource)() = nullptr;

namespace {

// A static inside a function is built at the first call, so kinds can register even while other
// global objects are being initialised.
std::vector<std::unique_ptr<BaseNode>>& prototypes()
{
    static std::vector<std::unique_ptr<BaseNode>> list;
    return list;
}

}

// The number returned is the index in the list: 0 for the first kind, 2 for the third. It depends
// on the order of registration.
int registerNodeKind(std::unique_ptr<BaseNode> prototype)
{
    prototypes().push_back(std::move(prototype));
    return static_cast<int>(prototypes().size()) - 1;
}

int nodeKindCount()
{
    return static_cast<int>(prototypes().size());
}

// Built at the first call and returned by reference, so every caller works on the same node.
BaseNode& rootNode()
{
    static BaseNode root;
    return root;
}

namespace {

// What a search lets go of, kept by each thread for the nodes it makes next: concrete nodes
// of deleted store entries, and the buffers of emptied move orderings. A search makes and
// deletes nodes all the time, and most of them are alike.
constexpr std::size_t maxSpares = 256;

// Buffers without contents: they are emptied before they come here, and only their capacity is
// worth keeping.
struct OrderingRoom {
    std::vector<int> param;
    std::string pos;
};

// One list per thread needs no lock, and a node recycled by one thread is reused by that thread
// alone.
std::vector<std::unique_ptr<BaseNode>>& spareNodes()
{
    thread_local std::vector<std::unique_ptr<BaseNode>> spares;
    return spares;
}

std::vector<OrderingRoom>& spareRooms()
{
    thread_local std::vector<OrderingRoom> rooms;
    return rooms;
}

// Empties the record; its buffers go to the thread's spares, or are freed when there are enough.
void takeBackRoom(MoveOrdering& ordering)
{
    std::vector<OrderingRoom>& rooms = spareRooms();
    // The vector is judged by its capacity, since an empty one may still own a buffer. A string
    // can report capacity without owning memory, so it is judged by its contents.
    if (rooms.size() < maxSpares && (ordering.param.capacity() != 0 || !ordering.pos.empty())) {
        OrderingRoom& room = rooms.emplace_back();
        ordering.param.clear();
        ordering.pos.clear();
        // The new room is empty, so the swap leaves the ordering without buffers.
        room.param.swap(ordering.param);
        room.pos.swap(ordering.pos);
        return;
    }
    // Swapping with a temporary frees the memory, where clear() would keep the capacity.
    std::vector<int>().swap(ordering.param);
    std::string().swap(ordering.pos);
}

void lendRoom(MoveOrdering& ordering)
{
    std::vector<OrderingRoom>& rooms = spareRooms();
    // An ordering that has a buffer keeps it: the swap would put its contents into the room that
    // is then thrown away.
    if (rooms.empty() || ordering.param.capacity() != 0)
        return;
    ordering.param.swap(rooms.back().param);
    ordering.pos.swap(rooms.back().pos);
    rooms.pop_back();
}

}

void BaseNode::recycle(BaseNode& node)
{
    std::vector<std::unique_ptr<BaseNode>>& spares = spareNodes();
    if (node.p_baseNode && spares.size() < maxSpares) {
        // The ordering gives up its buffers first, so a waiting node holds none and they can serve
        // another node.
        takeBackRoom(node.p_baseNode->moveOrdering);
        spares.push_back(std::move(node.p_baseNode));
    }
    // Resets the envelope too. If the spares were full, the concrete node was not moved out and is
    // freed here.
    node = BaseNode();
}

BaseNode::BaseNode(int kindNumber, int startPart)
{
    // An unknown number leaves the envelope without a concrete node; the methods below then answer
    // with their fallback values.
    if (kindNumber < 0 || kindNumber >= nodeKindCount()) {
        Diagnostic() << "BaseNode error : unknown node";
        return;
    }
    const BaseNode& prototype = *prototypes()[kindNumber];
    std::vector<std::unique_ptr<BaseNode>>& spares = spareNodes();
    // Only the most recent spare is tried. The type is compared first, so copyState receives a
    // node of its own kind; if either test fails, the spare stays in the list and the prototype is
    // cloned.
    if (!spares.empty() && typeid(*spares.back()) == typeid(prototype) && spares.back()->copyState(prototype)) {
        p_baseNode = std::move(spares.back());
        spares.pop_back();
    } else {
        p_baseNode.reset(prototype.clone());
    }
    lendRoom(p_baseNode->moveOrdering);
    // The part is set on the concrete node, not on the envelope.
    p_baseNode->part = startPart;
}

// A deep copy: the new envelope owns its own clone, so changing one does not affect the other.
BaseNode::BaseNode(const BaseNode& other)
    : p_baseNode(other.p_baseNode ? other.p_baseNode->clone() : nullptr),
      part(other.part),
      moveOrdering(other.moveOrdering)
{
}

BaseNode& BaseNode::operator=(const BaseNode& other)
{
    if (this != &other) {
        p_baseNode.reset(other.p_baseNode ? other.p_baseNode->clone() : nullptr);
        part = other.part;
        moveOrdering = other.moveOrdering;
    }
    return *this;
}

BaseNode::~BaseNode() = default;

// Guards the forwarding methods: without a concrete node it reports the fact, and the caller
// returns an empty or false value instead of following a null pointer.
bool BaseNode::hasConcrete() const
{
    if (p_baseNode)
        return true;
    Diagnostic() << "BaseNode::p_baseNode is Null. Segmentation Fault is going to occur.";
    return false;
}

// Does the work of an assignment, but refills the existing concrete node when both are of the same
// kind and copyState accepts. Otherwise it falls back on the assignment, which clones.
void BaseNode::copyFrom(const BaseNode& other)
{
    if (this == &other)
        return;
    if (p_baseNode && other.p_baseNode && typeid(*p_baseNode) == typeid(*other.p_baseNode)
        && p_baseNode->copyState(*other.p_baseNode)) {
        part = other.part;
        moveOrdering = other.moveOrdering;
        return;
    }
    *this = other;
}

BaseNode* BaseNode::clone() const
{
    return new BaseNode(*this);
}

// The default refuses, which makes the callers clone. A kind that returns true must have copied
// its whole state, as no clone follows.
bool BaseNode::copyState(const BaseNode&)
{
    return false;
}

// From here on the envelope forwards to its concrete node. If a kind does not override such a
// method, this body runs on the concrete node itself, whose own pointer is null, and so reports
// and returns the fallback.
int BaseNode::initialPart()
{
    return hasConcrete() ? p_baseNode->initialPart() : 0;
}

unsigned BaseNode::possibleGames()
{
    return hasConcrete() ? p_baseNode->possibleGames() : 0;
}

void BaseNode::createBases()
{
    if (hasConcrete())
        p_baseNode->createBases();
}

bool BaseNode::tryImmediateResult()
{
    return hasConcrete() ? p_baseNode->tryImmediateResult() : false;
}

bool BaseNode::computeChildren(std::vector<BaseNode>& children)
{
    return hasConcrete() ? p_baseNode->computeChildren(children) : false;
}

void BaseNode::computeResultFromChildren(const std::vector<BaseNode>& children)
{
    if (hasConcrete())
        p_baseNode->computeResultFromChildren(children);
}

bool BaseNode::updateWithChild(const BaseNode& child)
{
    return hasConcrete() ? p_baseNode->updateWithChild(child) : false;
}

bool BaseNode::resultIsComplete()
{
    return hasConcrete() ? p_baseNode->resultIsComplete() : false;
}

void BaseNode::computeMoveOrdering()
{
    if (hasConcrete())
        p_baseNode->computeMoveOrdering();
}

// The envelope adds the two hidden texts every kind shares with the interface.
Interface BaseNode::getInterface()
{
    if (!hasConcrete())
        return Interface();
    Interface interface = p_baseNode->getInterface();
    interface.addHidden(initPositionText);
    interface.linkText(initPositionText, "initPosition");
    interface.addHidden(resultText);
    interface.linkText(resultText, "Result");
    return interface;
}

void BaseNode::initStartPosition()
{
    if (hasConcrete())
        p_baseNode->initStartPosition();
}

std::string BaseNode::resultString()
{
    return hasConcrete() ? p_baseNode->resultString() : std::string();
}

std::vector<std::string> BaseNode::positionInfo(const std::string& position)
{
    return hasConcrete() ? p_baseNode->positionInfo(position) : std::vector<std::string>();
}

std::vector<std::string> BaseNode::displayStrings()
{
    return hasConcrete() ? p_baseNode->displayStrings() : std::vector<std::string>();
}

std::string BaseNode::displayColor()
{
    return hasConcrete() ? p_baseNode->displayColor() : std::string();
}

std::string BaseNode::shortName()
{
    return hasConcrete() ? p_baseNode->shortName() : std::string();
}

std::string BaseNode::positionString()
{
    return hasConcrete() ? p_baseNode->positionString() : std::string();
}

std::string BaseNode::resultLetter()
{
    return hasConcrete() ? p_baseNode->resultLetter() : std::string();
}

// Here and in the methods below, a missing concrete node is not reported: the value after the
// colon is the default for kinds that do not override the method, 10 in this case.
int BaseNode::pnHeuristic()
{
    return p_baseNode ? p_baseNode->pnHeuristic() : 10;
}

void BaseNode::promoteCheckBases()
{
    if (p_baseNode)
        p_baseNode->promoteCheckBases();
}

// Without an answer from the kind, the global check setting decides.
bool BaseNode::isLockedComputation()
{
    return p_baseNode ? p_baseNode->isLockedComputation() : isCheck;
}

std::string BaseNode::startPositionText()
{
    if (p_baseNode) {
        // Stored in the shared text as well, so the interface field linked to it shows the same
        // position. The fallback below leaves that text alone.
        initPositionText = p_baseNode->startPositionText();
        return initPositionText;
    }
    return startPositionTitleSource ? startPositionTitleSource() : std::string();
}

std::string BaseNode::extraColumnTitle()
{
    return p_baseNode ? p_baseNode->extraColumnTitle() : std::string();
}

// By default two values for the same position agree only if they are equal; false signals a
// conflict.
bool BaseNode::mergeByteValue(const std::string& position, unsigned char stored, unsigned char fromFile,
                              int baseNumber, bool checkFlag)
{
    if (p_baseNode)
        return p_baseNode->mergeByteValue(position, stored, fromFile, baseNumber, checkFlag);
    return stored == fromFile;
}

bool BaseNode::mergeStringValue(const std::string& position, const std::string& stored,
                                const std::string& fromFile, int baseNumber, bool checkFlag)
{
    if (p_baseNode)
        return p_baseNode->mergeStringValue(position, stored, fromFile, baseNumber, checkFlag);
    return stored == fromFile;
}

std::string BaseNode::fileKey(const std::string& position)
{
    return p_baseNode ? p_baseNode->fileKey(position) : position;
}

std::string BaseNode::startFault()
{
    return p_baseNode ? p_baseNode->startFault() : std::string();
}

std::string BaseNode::resultInWords()
{
    return p_baseNode ? p_baseNode->resultInWords() : std::string();
}

// By default the kind's known data of the child: a child shown in red loses for the
// player who moves in it, so the move that leads there wins.
bool BaseNode::childValue(const std::string& child, const std::string& normalized, std::string& value, int& rank)
{
    if (p_baseNode)
        return p_baseNode->childValue(child, normalized, value, rank);
    const std::vector<std::string> info = positionInfo(normalized);
    // With nothing known, value and rank are left untouched and only the returned false tells the
    // caller.
    if (info.empty() || info[0].empty())
        return false;
    value = info[0];
    // The second entry is the colour. A missing or different colour gives rank 1, like a child
    // that is not red.
    rank = info.size() > 1 && info[1] == "red" ? 0 : 1;
    return true;
}

bool BaseNode::keysArePositions()
{
    return p_baseNode && p_baseNode->keysArePositions();
}

// Larger keys come first, then smaller parameters, then the position text. Parameters compare
// element by element, so {1, 5} comes before {2}, and {1} before {1, 0}.
bool BaseNode::orderedBefore(const MoveOrdering& a, const MoveOrdering& b, bool useKey)
{
    if (useKey && a.key != b.key)
        return a.key > b.key;
    if (a.param != b.param)
        return std::lexicographical_compare(a.param.begin(), a.param.end(), b.param.begin(), b.param.end());
    return a.pos < b.pos;
}

void BaseNode::sortChildren(std::vector<BaseNode>& children, bool removeDuplicates)
{
    // All orderings are computed before any comparison, so they stay fixed while the sort runs.
    for (BaseNode& child : children)
        child.computeMoveOrdering();

    // Sorted through their indices, into a vector of the thread: the children are moved
    // once, and no buffer of children is allocated.
    auto sortBy = [&children](bool useKey) {
        thread_local std::vector<std::uint32_t> order;
        thread_local std::vector<BaseNode> sorted;
        order.resize(children.size());
        std::iota(order.begin(), order.end(), 0u);
        // Children that compare equal keep the order in which they were generated.
        std::stable_sort(order.begin(), order.end(), [&children, useKey](std::uint32_t a, std::uint32_t b) {
            return orderedBefore(children[a].ordering(), children[b].ordering(), useKey);
        });
        sorted.clear();
        for (const std::uint32_t index : order)
            sorted.push_back(std::move(children[index]));
        // The moved-from children stay in the thread's vector until the next call clears it, and
        // its capacity is used again.
        children.swap(sorted);
    };
    auto dropDuplicates = [&children] {
        thread_local std::vector<std::string> texts;
        texts.resize(children.size());
        for (std::size_t i = 0; i < children.size(); ++i)
            texts[i] = children[i].positionString();
        // Each text is compared with the last one kept only, so equal positions must already be
        // neighbours. For A, A, B the second A is skipped and B moves to index 1, leaving two
        // children.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (kept > 0 && texts[i] == texts[kept - 1])
                continue;
            if (kept != i) {
                children[kept] = std::move(children[i]);
                // Texts move along with their children, so that texts[kept - 1] still belongs to
                // the last child kept.
                texts[kept].swap(texts[i]);
            }
            ++kept;
        }
        children.resize(kept);
    };

    if (!removeDuplicates) {
        sortBy(true);
    } else if (isRandomCheckMode()) {
        // Equal positions got different random keys: collapse them before the keys count.
        sortBy(false);
        dropDuplicates();
        // The first sort ignored the keys in order to bring equal positions together; this one
        // puts the remaining children in their random order.
        sortBy(true);
    } else {
        sortBy(true);
        dropDuplicates();
    }

    // The orderings have served their purpose once the children are in place. Their parameters and
    // texts are empty after this and must be computed again before another comparison.
    for (BaseNode& child : children)
        takeBackRoom(child.ordering());
}
