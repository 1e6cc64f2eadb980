/*
 * Gathers what the computation that has just ended left in the engine's shared state, and turns it
 * into JSON. ofLastRun reads the node store, the database registry, the root node and the chosen
 * kind, so it must run after the computation has finished and before the next one is committed.
 * From then on the report stands alone: toJson uses only its fields, even when other runs have
 * followed. The caller fills in the range and the contract, and may still raise the exit status.
 */
#include "app/batch_report.h"

#include "app/batch_run.h"
#include "app/process_memory.h"
#include "app/version.h"
#include "bases/base_registry.h"
#include "engine/base_node.h"
#include "engine/computation_settings.h"
#include "engine/node_store.h"
#include "kinds/full_tree_node.h"
#include "setup/computation_run.h"
#include "setup/computation_setup.h"

#include <QJsonArray>

namespace {

// In characters; the plain output names the same number when a tree is left out.
constexpr std::size_t maxNotationLength = 400;

// In a range the databases live on from row to row, so the positions can include those found by
// earlier rows. For a shared run, runBatch adds the workers' iterations afterwards.
BatchReport::Statistics statisticsNow(double seconds)
{
    const NodeStore::Statistics store = NodeStore::instance().statistics();
    BaseRegistry& registry = BaseRegistry::instance();
    BatchReport::Statistics statistics;
    statistics.iterations = store.iterations;
    statistics.maxNodes = store.maxNodes;
    statistics.positions = registry.totalPositions();
    statistics.seconds = seconds;
    statistics.peakMemoryBytes = peakResidentBytes();
    for (int index = 0; index < registry.baseCount(); ++index)
        if (!registry.baseIsEmpty(index))
            statistics.bases.emplace_back(registry.base(index)->shortName, registry.baseSize(index));
    return statistics;
}

std::vector<std::pair<std::string, std::string>> childrenOfStart()
{
    std::vector<std::pair<std::string, std::string>> children;
    for (const std::string& line : ComputationSetup::startChildrenLines()) {
        const std::size_t separator = line.find(" : ");
        // "A : Win" gives "A" and "Win", the 3 being the length of the separator. Without a
        // separator, substr takes the whole line as the child and the value stays empty.
        children.emplace_back(line.substr(0, separator),
                              separator == std::string::npos ? std::string() : line.substr(separator + 3));
    }
    return children;
}

// "9" or " 3" as a number; false for anything else.
bool readNumber(const std::string& text, int& number)
{
    // Leading spaces are skipped because a result can be padded, as in "score= 3".
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return false;
    std::size_t end = 0;
    try {
        // stoi throws when there is no digit or the number does not fit an int; both end as false.
        number = std::stoi(text.substr(first), &end);
    } catch (...) {
        return false;
    }
    // stoi stops quietly at the first character that is no digit, so the whole text must be
    // accounted for. end counts from first: " 3" gives 1 + 1 = 2, its size, while "3x" gives 0 + 1
    // against 2 and is refused.
    return first + end == text.size();
}

QJsonObject statisticsJson(const BatchReport::Statistics& statistics)
{
    QJsonObject bases;
    for (const auto& [name, size] : statistics.bases)
        bases.insert(QString::fromStdString(name), static_cast<qint64>(size));
    // The casts pick one QJsonValue constructor; where std::int64_t is a long, the call would
    // otherwise be ambiguous between int, qint64 and double.
    return {{"iterations", static_cast<qint64>(statistics.iterations)},
            {"maxNodes", static_cast<qint64>(statistics.maxNodes)},
            {"positions", static_cast<qint64>(statistics.positions)},
            {"seconds", statistics.seconds},
            {"peakMemoryBytes", static_cast<qint64>(statistics.peakMemoryBytes)},
            {"databases", bases}};
}

}

BatchReport BatchReport::ofLastRun(const std::string& game, const std::string& kind, const std::string& traversal,
                                   bool fatal, bool listChildren, double seconds)
{
    BatchReport report;
    report.game = game;
    report.kind = kind;
    report.traversal = traversal;
    report.position = BaseNode(chosenKind, 0).startPositionText();
    report.fatal = fatal;
    // A fatal error takes precedence, so stopped and fatal are never both true.
    report.stopped = !fatal && ComputationRun::wasStopped();
    // Without a finished run there is no result to read: the texts stay empty and childrenListed
    // stays false, which the printers rely on.
    if (!fatal && !report.stopped) {
        report.result = resultText;
        report.resultInWords = rootNode().resultInWords();
        report.detailLines = ComputationSetup::resultDetailLines(false);
        // For the other kinds treeRecord stays empty, and that is what keeps the tree out of the
        // outputs.
        if (chosenKind == FullTreeKind) {
            report.treeRecord = rootNode().resultLetter();
            report.treeNotation = FullTreeNode::rootTreeNotation(maxNotationLength);
        }
        report.childrenListed = listChildren;
        if (listChildren)
            report.children = childrenOfStart();
    }
    // Taken in every case, since the work done is reported even after a stop or a fatal error.
    report.statistics = statisticsNow(seconds);
    // runBatch raises this to BatchBadInput at least when a database could not be saved.
    report.exitStatus = fatal ? BatchFatal : report.stopped ? BatchStopped : BatchComputed;
    return report;
}

QJsonObject BatchReport::resultFields(const std::string& result)
{
    const std::size_t equal = result.find('=');
    if (equal == std::string::npos) {
        // Full tree: "Nim-heap 1".
        int size = 0;
        // rfind with position 0 tests for the prefix only, whose length is the 9 used below:
        // "Nim-heap 1" gives {"nimHeap": 1}.
        if (result.rfind("Nim-heap ", 0) == 0 && readNumber(result.substr(9), size))
            return {{"nimHeap", size}};
        return {};
    }
    const std::string name = result.substr(0, equal);
    const std::string value = result.substr(equal + 1);
    int number = 0;
    // Read once for all the numeric results below. A known name whose value is not a number
    // matches none of them and gives an empty object.
    const bool numeric = readNumber(value, number);
    if (name == "outcome")
        return {{"outcome", QString::fromStdString(value)}};
    if (name == "misere")
        return {{"misereOutcome", QString::fromStdString(value)}};
    if (name == "nimber" && numeric)
        return {{"nimber", number}};
    if (name == "mis. Grundy" && numeric)
        return {{"misereGrundy", number}};
    if (name == "score" && numeric)
        return {{"score", number}};
    // "Rct Level=2" gives the tree "reduced canonical" and the treeLevel 2.
    if ((name == "Rct Level" || name == "Ct Level") && numeric)
        return {{"tree", name == "Rct Level" ? "reduced canonical" : "canonical"}, {"treeLevel", number}};
    return {};
}

QJsonObject BatchReport::toJson() const
{
    QJsonObject object{{"formatVersion", formatVersion},
                       {"version", vinxVersion},
                       {"sourceRevision", vinxSourceRevision},
                       {"game", QString::fromStdString(game)},
                       {"kind", QString::fromStdString(kind)},
                       {"traversal", QString::fromStdString(traversal)},
                       {"position", QString::fromStdString(position)},
                       {"stopped", stopped},
                       {"fatalError", fatal},
                       {"exitStatus", exitStatus},
                       {"statistics", statisticsJson(statistics)}};
    if (!rangeKey.empty())
        object.insert("range", QJsonObject{{"key", QString::fromStdString(rangeKey)}, {"value", rangeValue}});
    // A stopped or failed run has no "result" field at all, rather than an empty one.
    if (!stopped && !fatal) {
        QJsonObject fields = resultFields(result);
        // The full text is added whatever resultFields made of it, so a form it does not recognise
        // still reaches the reader.
        fields.insert("text", QString::fromStdString(result));
        if (contract >= 0)
            fields.insert("contract", contract);
        if (!resultInWords.empty())
            fields.insert("inWords", QString::fromStdString(resultInWords));
        if (!treeRecord.empty())
            fields.insert("treeRecord", QString::fromStdString(treeRecord));
        if (!treeNotation.empty())
            fields.insert("treeNotation", QString::fromStdString(treeNotation));
        object.insert("result", fields);
    }
    // A start position without moves gives an empty array, which differs from the missing field of
    // a run where children were not listed.
    if (childrenListed) {
        QJsonArray list;
        // Values lose their surrounding spaces here, while the plain and CSV outputs print them as
        // stored.
        for (const auto& [child, value] : children)
            list.append(QJsonObject{{"position", QString::fromStdString(child)},
                                    {"value", QString::fromStdString(value).trimmed()}});
        object.insert("children", list);
    }
    return object;
}
