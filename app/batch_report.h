#ifndef VINX_APP_BATCH_REPORT_H
#define VINX_APP_BATCH_REPORT_H

#include <QJsonObject>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// What one computation of vinx-batch produced: its result, its children and its
// statistics, read once the run has ended, for every output format and the record.
struct BatchReport {
    struct Statistics {
        std::int64_t iterations = 0;
        std::int64_t maxNodes = 0;
        std::int64_t positions = 0;
        double seconds = 0;
        std::uint64_t peakMemoryBytes = 0;
        // The short name and size of every database that is not empty.
        std::vector<std::pair<std::string, std::int64_t>> bases;
    };

    std::string game;
    std::string kind;
    std::string traversal;
    std::string position;
    // The parameter that a --range varies and its value in this run; empty outside a range.
    std::string rangeKey;
    int rangeValue = 0;
    bool stopped = false;
    bool fatal = false;
    // The result as the result box says it ("outcome=Win", "nimber=3", "score= 3").
    std::string result;
    std::string resultInWords;
    // The lines that follow the result box in the plain text: the result in words, who
    // the first player is, the traversal chosen for an Automatic run.
    std::string detailLines;
    // Full tree: the root's record and its tree, empty when it is too long to print.
    std::string treeRecord;
    std::string treeNotation;
    // The contract asked of a Score computation by outcome, or -1.
    int contract = -1;
    bool childrenListed = false;
    // Each child of the start position in the game's notation, with what the databases give it.
    std::vector<std::pair<std::string, std::string>> children;
    Statistics statistics;
    int exitStatus = 0;

    // Reads the run that has just ended; children only when asked, and never after a stop.
    static BatchReport ofLastRun(const std::string& game, const std::string& kind, const std::string& traversal,
                                 bool fatal, bool listChildren, double seconds);

    // The report as one JSON object, the result split into typed fields.
    QJsonObject toJson() const;
    // The result text split into fields: {"outcome": "Win"}, {"nimber": 3}, {"score": 3}, ...
    static QJsonObject resultFields(const std::string& result);
    // The version of the JSON layout, raised when a field changes meaning or goes away.
    static constexpr int formatVersion = 1;
};

#endif
