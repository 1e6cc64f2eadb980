#ifndef VINX_APP_BATCH_ARGUMENTS_H
#define VINX_APP_BATCH_ARGUMENTS_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The command line of the batch front end.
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
    // 0: no workers of this machine.
    int workers = 0;
    // A process of mpirun: rank 0 is the master, the others its workers.
    bool mpi = false;
    // The arguments as given, which the workers of this machine are started with.
    std::vector<std::string> commandLine;

    // Reads the arguments; returns an error text, empty when they are valid. An option
    // given twice, two saves to one file and a checkpoint without a save are refused.
    std::string parse(int argc, const char* const* argv);

private:
    std::string parseOption(const std::string& option, const std::string& value);
    std::string checkConsistency() const;
};

extern const char* const batchUsage;

#endif
