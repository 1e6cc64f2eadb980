/*
 * Sorts the program arguments into one action without acting on it, and holds the help and error
 * texts for the caller to print.
 */
#include "app/command_line.h"

#include <iostream>

namespace {

bool isHelp(const std::string& argument) { return argument == "-h" || argument == "--help"; }
bool isTest(const std::string& argument) { return argument == "-t" || argument == "--test"; }

}

// With no argument the default action Window stands. Options must match whole and in case, and an
// extra argument makes even -h Invalid.
CommandLine CommandLine::parse(int argc, const char* const* argv)
{
    CommandLine line;
    if (argc <= 1)
        return line;
    const std::string first = argv[1];
    if (argc == 2) {
        line.action = isHelp(first) ? Help : first == "--version" ? Version : isTest(first) ? TestAll : Invalid;
    } else if (argc == 3 && isTest(first)) {
        line.action = TestTarget;
        // Stored as typed: a name that fits no test still gives TestTarget, not Invalid.
        line.target = argv[2];
    } else {
        line.action = Invalid;
    }
    return line;
}

void printOptionList()
{
    // The target names below are plain text that parse does not consult, so a change of targets
    // must be repeated here by hand.
    std::cout << "Available options for Vinx :\n"
                 "\n"
                 "nothing               :  start graphical interface\n"
                 "-h or --help          :  print this help list\n"
                 "-t or --test          :  test suite for Vinx\n"
                 "-t or --test [Target] :  test only a specific Target part of Vinx\n"
                 "--version             :  print the version and the source revision\n"
                 "\n"
                 "Possible Target for test : StringConverter, Sprouts, Board, Cram, DotsBoxes, Memory\n"
                 "\n"
                 "Computations without the window, for servers and scripts: vinx-batch (vinx-batch --help)\n"
                 "\n"
              << std::flush;
}

void printInvalidParameter()
{
    std::cout << "This parameter is not valid.\n"
                 "Use option \"-h\" or \"--help\" to print a list of available parameters."
              << std::endl;
}
