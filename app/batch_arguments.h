#ifndef VINX_APP_BATCH_ARGUMENTS_H
#define VINX_APP_BATCH_ARGUMENTS_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The command line of the batch front end. Option names are exact; the names of games,
// kinds, traversals and --set keys are matched without regard to case by the run.
struct BatchArguments {
    std::string game;
    std::string kind;
    std::string traversal = "Alpha-beta";
    std::vector<std::pair<std::string, std::string>> settings;
    std::vector<std::pair<std::string, std::string>> loads;
    std::vector<std::pair<std::string, std::string>> saves;
    bool progress = false;
    bool children = false;
    int checkpointSeconds = 0;
    // 0: no limit.
    std::uint64_t memoryLimitMegabytes = 0;
    bool help = false;
    bool version = false;
    // Validates the arguments as a run would, then exits without computing.
    bool checkArguments = false;
    // plain, csv or json.
    std::string format = "plain";
    // --range KEY=A..B: one computation per value of the integer parameter KEY.
    std::string rangeKey;
    int rangeFirst = 0;
    int rangeLast = 0;
    std::string recordFile;
    std::string verifyFile;
    // The arguments as given, for the record and for the workers of this machine.
    std::vector<std::string> commandLine;
    // 0: no workers of this machine.
    int workers = 0;
    // A process of mpirun: rank 0 is the master, the others its workers.
    bool mpi = false;

    bool hasRange() const { return !rangeKey.empty(); }

    // Reads the arguments; returns an error text, empty when they are valid. An option
    // given twice, two saves to one file and a checkpoint without a save are refused.
    std::string parse(int argc, const char* const* argv);

private:
    // The switch that an option without value turns on, or null.
    bool* flagOf(const std::string& option);
    std::string parseOption(const std::string& option, const std::string& value);
    std::string parseRange(const std::string& value);
    std::string checkConsistency() const;
    std::string verifyConsistency() const;
};

extern const char* const batchUsage;

#endif
