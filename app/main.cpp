/*
 * Chooses between the window, printed information and self-tests from one parsed command line, and
 * gives the exit status. The modules are registered before the parsing, so that is done whichever
 * branch runs.
 */
#include "app/command_line.h"
#include "app/self_test_output.h"
#include "app/self_tests.h"
#include "app/version.h"
#include "gui/vinx_widget.h"
#include "setup/module_registry.h"

#include <QApplication>

#include <cstdlib>
#include <ctime>
#include <iostream>

namespace {

// Qt gets an argument count of 1 so that none of our options reaches it.
void runWindow(char** argv)
{
    // QApplication keeps a reference to this count, so it has to outlive the application object.
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("vinx"));
    VinxWidget window;
    window.show();
    application.exec();
}

// Exit statuses: 0 done, 1 a self-test check failed, 2 an invalid parameter.
enum ExitStatus { Done = 0, CheckFailed = 1, InvalidParameter = 2 };

int endOfSelfTests()
{
    testSummary();
    // Three failed checks still give 1, not 3.
    return testCounts().failed > 0 ? CheckFailed : Done;
}

int invalidParameter()
{
    printInvalidParameter();
    return InvalidParameter;
}

}

int main(int argc, char** argv)
{
    // The time counts whole seconds, so two runs started within the same second get the same seed.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    registerAllModules();

    const CommandLine line = CommandLine::parse(argc, argv);
    switch (line.action) {
    case CommandLine::Window:
        runWindow(argv);
        return Done;
    case CommandLine::Help:
        printOptionList();
        return Done;
    case CommandLine::Version:
        std::cout << versionLine("vinx") << std::endl;
        return Done;
    case CommandLine::TestAll:
        runAllSelfTests();
        return endOfSelfTests();
    case CommandLine::TestTarget:
        // A refused target ends with status 2 and no summary.
        if (!runSelfTestTarget(line.target))
            return invalidParameter();
        return endOfSelfTests();
    case CommandLine::Invalid:
        return invalidParameter();
    }
    return Done;
}
