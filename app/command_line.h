/*
 * Describes the start-up choice read from the arguments.
 */
#ifndef VINX_APP_COMMAND_LINE_H
#define VINX_APP_COMMAND_LINE_H

#include <string>

// What the command line asks for.
struct CommandLine {
    enum Action { Window, Help, Version, TestAll, TestTarget, Invalid };

    Action action = Window;
    // Filled only for TestTarget; empty for the other actions.
    std::string target;

    static CommandLine parse(int argc, const char* const* argv);
};

void printOptionList();
void printInvalidParameter();

#endif
