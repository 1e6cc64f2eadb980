#ifndef VINX_ENGINE_DEPTH_FIRST_PN_H
#define VINX_ENGINE_DEPTH_FIRST_PN_H

#include "engine/base_traversal.h"
#include "engine/proof_table.h"

#include <QString>

#include <cstdint>
#include <string>

struct Node;

// Depth-first proof-number search ("DF-PN"). It keeps only the computing branch and the
// children of its nodes in the store: a node stays on the branch while its proof and
// disproof numbers are below the thresholds its parent gave it; when one reaches its
// threshold, its numbers go to a bounded table keyed by its position text, its children
// are dropped, and the search goes on from the parent. As per-node data it holds the
// numbers and the thresholds.
class DepthFirstPN : public BaseTraversal {
public:
    static constexpr std::uint32_t infinity = ProofTable::infinity;
    // Numbers stored this many turns ago or more are no longer read: the databases have
    // learnt positions since, and such numbers mislead more than they guide. A won node's
    // mark does not age.
    static constexpr std::uint32_t staleAfterTurns = 30000;

    std::uint32_t pn = 1;
    std::uint32_t dn = 1;
    std::uint32_t pnThreshold = infinity;
    std::uint32_t dnThreshold = infinity;
    // The loop turn at which the node entered the branch: the work of its visit is measured from it.
    std::int64_t enteredAt = 0;

    static bool useHeuristic;
    static int tableMegabytes;
    static int epsilonPercent;

    // The key under which the front ends save and load the table, beside the databases.
    static constexpr const char* tableKey = "DfpnTable";

    // The numbers of the root of the last computation, as they stood when it ended or
    // stopped, for a caller that set them to 0 before it: a worker of a shared run sends
    // them for a job cut short, and 0 says that the search was not DF-PN.
    static std::uint32_t rootPn;
    static std::uint32_t rootDn;

    // Back to the default settings, with an empty table and no loaded table pending.
    static void resetSettings();

    static ProofTable& table();
    // Adds a table file to the table the next run starts from (it is otherwise emptied at
    // the start); the answer is an error text, empty on success, and notice says what the
    // load dropped (an incomplete last line).
    static std::string loadTable(const QString& fileName, std::string& notice);
    // Writes the table, also while a run goes on; the answer is why it was not written.
    static std::string saveTable(const QString& fileName);

    BaseTraversal* clone() const override { return new DepthFirstPN(*this); }
    void initNodeData() override;
    void resetNodeData() override;
    void initFromNode(const BaseNode& node) override;
    bool isTreeNode() const override { return true; }
    std::string shortText() const override;
    std::string longText() const override;
    void nodeCompleted(int nodeId) override;
    void start() override;
    bool chooseNext() override;
    Interface getInterface() const override;

private:
    static bool keepLoadedTable;

    static std::size_t tableBytes();
    static void sizeTable();
    static DepthFirstPN* record(Node& node);
    static void updateFromChildren(Node& node, DepthFirstPN& numbers);
    static std::uint32_t workSince(std::int64_t turn);
    static std::uint32_t turnsSince(std::uint32_t turn);
    // The unknown child to search next, with its thresholds set; -1 when there is none.
    static int selectChild(Node& node, const DepthFirstPN& numbers);
    static std::uint32_t childDnThreshold(std::uint32_t parentPnThreshold, std::uint32_t secondDn);
    static std::string numberText(std::uint32_t number);
};

#endif
