#include "app/batch_arguments.h"

#include <charconv>
#include <filesystem>
#include <set>

const char* const batchUsage =
    "Usage: vinx-batch --game NAME --kind NAME [--traversal NAME] [--set KEY=VALUE ...]\n"
    "                  [--load BASEKEY=FILE ...] [--save BASEKEY=FILE ...]\n"
    "                  [--checkpoint SECONDS] [--memory-limit MB] [--progress] [--children]\n"
    "                  [--workers N | --mpi]\n"
    "Computes a position with the engine of Vinx, without the window.\n"
    "  --game NAME          Cram, Sprouts, ... (the game tab's name)\n"
    "  --kind NAME          WinLoss, Nimber, ... (the computation tab's name)\n"
    "  --traversal NAME     Alpha-beta (default), PN-Search, DF-PN, or Automatic (the\n"
    "                       fastest measured for the game, kind and size)\n"
    "  --set KEY=VALUE      a parameter of the game, kind, traversal or general options,\n"
    "                       by its link name (BoardRows=4, isMisere=true, ...)\n"
    "  --load BASEKEY=FILE  merges a database file before the computation (WinLossBase=...)\n"
    "  --save BASEKEY=FILE  saves a database after the computation\n"
    "  --checkpoint SECONDS also rewrites the --save files every SECONDS during the run\n"
    "  --memory-limit MB    stops the computation when the process holds more memory\n"
    "  --progress           reports progress on standard error even when it is not a terminal\n"
    "  --children           after the result, lists each move of the start position with\n"
    "                       what the databases give its child, best moves first\n"
    "  --workers N          shares the computation with N worker processes of this machine\n"
    "  --mpi                shares it among the processes of mpirun (rank 0 is the master)\n"
    "SIGINT, SIGTERM and SIGHUP stop the computation and save as at its end.\n"
    "Exit status: 0 computed, 1 stopped before the end, 2 bad arguments or file, or a\n"
    "database not saved, 3 fatal error.\n";

namespace {

// More local processes than this would only share the same cores.
constexpr int maxWorkers = 1024;

bool splitPair(const std::string& text, std::pair<std::string, std::string>& pair)
{
    const std::size_t equal = text.find('=');
    if (equal == std::string::npos || equal == 0)
        return false;
    pair = {text.substr(0, equal), text.substr(equal + 1)};
    return true;
}

template <typename Number>
bool parsePositive(const std::string& text, Number& number)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() && number > 0;
}

bool takesValue(const std::string& option)
{
    static const std::set<std::string> options = {"--game", "--kind", "--traversal", "--set",
                                                  "--load", "--save", "--checkpoint", "--memory-limit", "--workers"};
    return options.count(option) != 0;
}

// One name per file, however it is written: two saves to it would overwrite each other.
std::string sameFileName(const std::string& fileName)
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::weakly_canonical(fileName, error);
    return error ? fileName : path.string();
}

}

std::string BatchArguments::parse(int argc, const char* const* argv)
{
    std::set<std::string> seen;
    commandLine.assign(argv, argv + argc);
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "-h" || option == "--help") {
            help = true;
            continue;
        }
        if (option == "--progress") {
            progress = true;
            continue;
        }
        if (option == "--children") {
            children = true;
            continue;
        }
        if (option == "--mpi") {
            mpi = true;
            continue;
        }
        if (!takesValue(option))
            return "unknown option " + option;
        if (i + 1 >= argc)
            return "missing value after " + option;
        const bool repeatable = option == "--set" || option == "--load" || option == "--save";
        if (!repeatable && !seen.insert(option).second)
            return option + " is given twice";
        const std::string error = parseOption(option, argv[++i]);
        if (!error.empty())
            return error;
    }
    if (help)
        return {};
    if (game.empty() || kind.empty())
        return "--game and --kind are required";
    return checkConsistency();
}

std::string BatchArguments::parseOption(const std::string& option, const std::string& value)
{
    std::pair<std::string, std::string> pair;
    if (option == "--game") {
        game = value;
    } else if (option == "--kind") {
        kind = value;
    } else if (option == "--traversal") {
        traversal = value;
    } else if (option == "--checkpoint") {
        if (!parsePositive(value, checkpointSeconds))
            return "--checkpoint needs a positive number of seconds, not '" + value + "'";
    } else if (option == "--workers") {
        if (!parsePositive(value, workers) || workers > maxWorkers)
            return "--workers needs a number of processes from 1 to " + std::to_string(maxWorkers) + ", not '" + value
                + "'";
    } else if (option == "--memory-limit") {
        if (!parsePositive(value, memoryLimitMegabytes) || memoryLimitMegabytes > (std::uint64_t{1} << 40))
            return "--memory-limit needs a positive number of megabytes, not '" + value + "'";
    } else {
        if (!splitPair(value, pair))
            return option + " needs KEY=VALUE, not '" + value + "'";
        (option == "--set" ? settings : option == "--load" ? loads : saves).push_back(pair);
    }
    return {};
}

std::string BatchArguments::checkConsistency() const
{
    std::set<std::string> keys;
    for (const auto& setting : settings)
        if (!keys.insert(setting.first).second)
            return "--set " + setting.first + " is given twice";
    std::set<std::string> files;
    for (const auto& save : saves)
        if (!files.insert(sameFileName(save.second)).second)
            return "two --save options name the file " + save.second;
    if (workers > 0 && mpi)
        return "--workers and --mpi exclude each other: under mpirun, its processes are the workers";
    if (checkpointSeconds > 0 && saves.empty())
        return "--checkpoint needs a --save file to write";
    return {};
}
