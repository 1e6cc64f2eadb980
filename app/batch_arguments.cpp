#include "app/batch_arguments.h"

#include <charconv>

const char* const batchUsage =
    "Usage: vinx-batch --game NAME --kind NAME [--traversal NAME] [--set KEY=VALUE ...]\n"
    "                  [--load BASEKEY=FILE ...] [--save BASEKEY=FILE ...]\n"
    "                  [--checkpoint SECONDS] [--progress]\n"
    "Computes a position with the engine of Vinx, without the window.\n"
    "  --game NAME          Cram, Sprouts, ... (the game tab's name)\n"
    "  --kind NAME          WinLoss, Nimber, ... (the computation tab's name)\n"
    "  --traversal NAME     Alpha-beta (default), PN-Search or DF-PN\n"
    "  --set KEY=VALUE      a parameter of the game, kind, traversal or general options,\n"
    "                       by its link name (BoardRows=4, isMisere=true, ...)\n"
    "  --load BASEKEY=FILE  merges a database file before the computation (WinLossBase=...)\n"
    "  --save BASEKEY=FILE  saves a database after the computation\n"
    "  --checkpoint SECONDS also rewrites the --save files every SECONDS during the run\n"
    "  --progress           reports progress on standard error even when it is not a terminal\n"
    "Exit status: 0 computed, 1 stopped before the end, 2 bad arguments or file, 3 fatal error.\n";

namespace {

bool splitPair(const std::string& text, std::pair<std::string, std::string>& pair)
{
    const std::size_t equal = text.find('=');
    if (equal == std::string::npos || equal == 0)
        return false;
    pair = {text.substr(0, equal), text.substr(equal + 1)};
    return true;
}

}

std::string BatchArguments::parse(int argc, const char* const* argv)
{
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
        if (i + 1 >= argc)
            return "missing value after " + option;
        const std::string value = argv[++i];
        std::pair<std::string, std::string> pair;
        if (option == "--game") {
            game = value;
        } else if (option == "--kind") {
            kind = value;
        } else if (option == "--traversal") {
            traversal = value;
        } else if (option == "--set" || option == "--load" || option == "--save") {
            if (!splitPair(value, pair))
                return option + " needs KEY=VALUE, not '" + value + "'";
            (option == "--set" ? settings : option == "--load" ? loads : saves).push_back(pair);
        } else if (option == "--checkpoint") {
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), checkpointSeconds);
            if (error != std::errc() || end != value.data() + value.size() || checkpointSeconds <= 0)
                return "--checkpoint needs a positive number of seconds, not '" + value + "'";
        } else {
            return "unknown option " + option;
        }
    }
    if (!help && (game.empty() || kind.empty()))
        return "--game and --kind are required";
    return {};
}
