#ifndef VINX_APP_BATCH_ARGUMENTS_H
#define VINX_APP_BATCH_ARGUMENTS_H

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
    bool help = false;

    // Reads the arguments; returns an error text, empty when they are valid.
    std::string parse(int argc, const char* const* argv);
};

extern const char* const batchUsage;

#endif
