#include "engine/depth_first_pn.h"

#include "engine/base_node.h"
#include "engine/computation_control.h"
#include "engine/computation_settings.h"
#include "engine/node_store.h"
#include "engine/proof_table_file.h"

#include <algorithm>
#include <cmath>

namespace {

struct Defaults {
    bool useHeuristic = true;
    int tableMegabytes = 16;
    int epsilonPercent = 25;
};

std::uint32_t capped(std::uint64_t number)
{
    return number >= DepthFirstPN::infinity ? DepthFirstPN::infinity - 1 : static_cast<std::uint32_t>(number);
}

}

bool DepthFirstPN::useHeuristic = Defaults().useHeuristic;
int DepthFirstPN::tableMegabytes = Defaults().tableMegabytes;
int DepthFirstPN::epsilonPercent = Defaults().epsilonPercent;
bool DepthFirstPN::keepLoadedTable = false;
std::uint32_t DepthFirstPN::rootPn = 0;
std::uint32_t DepthFirstPN::rootDn = 0;

void DepthFirstPN::resetSettings()
{
    const Defaults defaults;
    useHeuristic = defaults.useHeuristic;
    tableMegabytes = defaults.tableMegabytes;
    epsilonPercent = defaults.epsilonPercent;
    QMutexLocker lock(&NodeStore::instance().storeMutex);
    keepLoadedTable = false;
    table().reset(0);
    rootPn = 0;
    rootDn = 0;
}

ProofTable& DepthFirstPN::table()
{
    static ProofTable proofTable;
    return proofTable;
}

DepthFirstPN* DepthFirstPN::record(Node& node)
{
    return static_cast<DepthFirstPN*>(node.nodeData.traversalData.concrete());
}

void DepthFirstPN::initNodeData()
{
    pn = 1;
    dn = 1;
    pnThreshold = infinity;
    dnThreshold = infinity;
    enteredAt = 0;
}

// A node computed again in place (the next nimber part, a folded position) keeps the
// thresholds of its place on the branch.
void DepthFirstPN::resetNodeData()
{
    pn = 1;
    dn = 1;
}

void DepthFirstPN::initFromNode(const BaseNode& node)
{
    BaseNode& reading = const_cast<BaseNode&>(node);
    const ProofTable::Entry* entry = table().find(reading.positionString());
    if (entry && (entry->dn == infinity || turnsSince(entry->turn) < staleAfterTurns)) {
        pn = entry->pn;
        dn = entry->dn;
        return;
    }
    // The square root of the kind's estimate: the estimate itself, as a count of nodes,
    // outweighs what the children's numbers say once they are known.
    if (useHeuristic) {
        const double start = std::ceil(std::sqrt(static_cast<double>(std::max(1, reading.pnHeuristic()))));
        pn = static_cast<std::uint32_t>(start);
        dn = pn;
    }
}

std::string DepthFirstPN::numberText(std::uint32_t number)
{
    return number == infinity ? std::string("inf") : std::to_string(number);
}

std::string DepthFirstPN::shortText() const
{
    return "(" + numberText(pn) + ";" + numberText(dn) + ")";
}

std::string DepthFirstPN::longText() const
{
    return shortText() + " < (" + numberText(pnThreshold) + ";" + numberText(dnThreshold) + ")";
}

// A finished node that is not a loss was won by the player to move: it goes to the table
// too, so that a parent met again leaves it for last instead of winning it once more at
// every visit. (A loss goes to the kind's databases, which decide the parent at once.)
void DepthFirstPN::nodeCompleted(int nodeId)
{
    NodeStore& store = NodeStore::instance();
    QMutexLocker lock(&store.storeMutex);
    Node* node = store.findNodeUnlocked(nodeId);
    DepthFirstPN* numbers = node ? record(*node) : nullptr;
    if (!numbers)
        return;
    numbers->pn = 0;
    numbers->dn = infinity;
    if (node->baseNode.resultLetter() != "L")
        table().store(node->baseNode.positionString(), 0, infinity, workSince(numbers->enteredAt),
                      static_cast<std::uint32_t>(store.iterations));
}

// Runs under storeMutex.
std::uint32_t DepthFirstPN::workSince(std::int64_t turn)
{
    const std::int64_t work = NodeStore::instance().iterations - turn;
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(work, 1, UINT32_MAX));
}

// The table keeps a turn in 32 bits, so a long run's turns are compared modulo 2^32.
std::uint32_t DepthFirstPN::turnsSince(std::uint32_t turn)
{
    return static_cast<std::uint32_t>(NodeStore::instance().iterations) - turn;
}

std::size_t DepthFirstPN::tableBytes() { return static_cast<std::size_t>(tableMegabytes) << 20; }

// The table is read and written under storeMutex, like the numbers of the nodes.
void DepthFirstPN::sizeTable()
{
    ProofTable& proofTable = table();
    const std::size_t bytes = tableBytes();
    if (proofTable.capacity() != ProofTable::entriesFor(bytes))
        proofTable.reset(bytes);
    else
        proofTable.clear();
}

void DepthFirstPN::start()
{
    QMutexLocker lock(&NodeStore::instance().storeMutex);
    if (keepLoadedTable)
        keepLoadedTable = false;
    else if (!keepSearchTables || table().capacity() != ProofTable::entriesFor(tableBytes()))
        sizeTable();
}

std::string DepthFirstPN::loadTable(const QString& fileName, std::string& notice)
{
    QMutexLocker lock(&NodeStore::instance().storeMutex);
    if (!keepLoadedTable)
        sizeTable();
    keepLoadedTable = true;
    return loadProofTableFile(fileName, table(), notice);
}

std::string DepthFirstPN::saveTable(const QString& fileName)
{
    QMutexLocker lock(&NodeStore::instance().storeMutex);
    return writeProofTableFile(fileName, table());
}

Interface DepthFirstPN::getInterface() const
{
    Interface interface;
    interface.name = "DF-PN";
    const Defaults defaults;
    interface.addCheckBox("Use PN-heuristic", defaults.useHeuristic, 0, 0);
    interface.linkBool(useHeuristic, "dfpnHeuristic");
    interface.addLabel("Table size (MB) :", 1, 0);
    interface.addInteger(1, 4096, defaults.tableMegabytes, 1, 1);
    interface.linkInt(tableMegabytes, "dfpnTableMB");
    interface.addLabel("Threshold epsilon (%) :", 2, 0);
    interface.addInteger(0, 100, defaults.epsilonPercent, 2, 1);
    interface.linkInt(epsilonPercent, "dfpnEpsilon");
    return interface;
}

// Runs under storeMutex. A node is proved by a child whose disproof is proved, and
// disproved when every child is proved: pn is the smallest child dn, dn the sum of the
// children's pn.
void DepthFirstPN::updateFromChildren(Node& node, DepthFirstPN& numbers)
{
    if (node.nodeData.childrenCount == 0)
        return;
    std::uint32_t smallestDn = infinity;
    std::uint64_t pnSum = 0;
    NodeStore& store = NodeStore::instance();
    for (int childId : node.childrenIdList) {
        Node* childNode = store.findNodeUnlocked(childId);
        const DepthFirstPN* child = childNode ? record(*childNode) : nullptr;
        if (!child)
            continue;
        smallestDn = std::min(smallestDn, child->dn);
        pnSum += child->pn;
    }
    numbers.pn = smallestDn;
    numbers.dn = capped(pnSum);
}

std::uint32_t DepthFirstPN::childDnThreshold(std::uint32_t parentPnThreshold, std::uint32_t secondDn)
{
    if (secondDn == infinity)
        return parentPnThreshold;
    std::uint64_t bound = static_cast<std::uint64_t>(secondDn) + 1;
    if (epsilonPercent > 0)
        bound = std::max(bound, (static_cast<std::uint64_t>(secondDn) * (100 + epsilonPercent) + 99) / 100);
    return std::min<std::uint64_t>(parentPnThreshold, bound);
}

// Runs under storeMutex.
int DepthFirstPN::selectChild(Node& node, const DepthFirstPN& numbers)
{
    NodeStore& store = NodeStore::instance();
    int best = -1;
    DepthFirstPN* bestRecord = nullptr;
    std::uint32_t secondDn = infinity;
    int firstUnknown = -1;
    for (int childId : node.childrenIdList) {
        Node* childNode = store.findNodeUnlocked(childId);
        DepthFirstPN* child = childNode ? record(*childNode) : nullptr;
        if (!child || childNode->nodeData.known)
            continue;
        if (firstUnknown == -1)
            firstUnknown = childId;
        if (child->dn == infinity)
            continue;
        if (!bestRecord || child->dn < bestRecord->dn) {
            if (bestRecord)
                secondDn = bestRecord->dn;
            best = childId;
            bestRecord = child;
        } else if (child->dn < secondDn) {
            secondDn = child->dn;
        }
    }
    if (!bestRecord) {
        // Every unknown child is won by the table's word: expand the first, with the
        // node's own room, so that the kind decides it.
        if (firstUnknown == -1)
            return -1;
        best = firstUnknown;
        bestRecord = record(*store.findNodeUnlocked(firstUnknown));
    }
    bestRecord->dnThreshold = childDnThreshold(numbers.pnThreshold, secondDn);
    if (numbers.dnThreshold == infinity)
        bestRecord->pnThreshold = infinity;
    else if (numbers.dn >= numbers.dnThreshold)
        bestRecord->pnThreshold = capped(static_cast<std::uint64_t>(bestRecord->pn) + 1);
    else
        bestRecord->pnThreshold =
            capped(static_cast<std::uint64_t>(numbers.dnThreshold) - numbers.dn + bestRecord->pn);
    bestRecord->enteredAt = store.iterations;
    return best;
}

bool DepthFirstPN::chooseNext()
{
    NodeStore& store = NodeStore::instance();
    // The search keeps its own course: a node chosen in the search-tree view is not followed.
    ComputationControl::instance().takeRequestedNode();
    for (;;) {
        const int id = store.branch.last();
        const bool isRoot = store.branch.length() == 1;
        int next = -1;
        bool leave = false;
        {
            QMutexLocker lock(&store.storeMutex);
            Node* node = store.findNodeUnlocked(id);
            DepthFirstPN* numbers = node ? record(*node) : nullptr;
            if (!numbers)
                return false;
            updateFromChildren(*node, *numbers);
            if (isRoot) {
                rootPn = numbers->pn;
                rootDn = numbers->dn;
            }
            // When the table says that every unknown child is won, the node does not leave:
            // it expands those children, for only the kind decides.
            const bool verify = numbers->pn == infinity;
            if (!isRoot && !verify && (numbers->pn >= numbers->pnThreshold || numbers->dn >= numbers->dnThreshold)) {
                leave = true;
                table().store(node->baseNode.positionString(), numbers->pn, numbers->dn,
                              workSince(numbers->enteredAt), static_cast<std::uint32_t>(store.iterations));
            } else {
                next = selectChild(*node, *numbers);
            }
        }
        if (!leave) {
            if (next == -1)
                return false;
            store.branch.add(next);
            return true;
        }
        store.branch.removeLast();
        store.resetNode(id);
    }
}
