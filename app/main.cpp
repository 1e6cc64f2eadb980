#include "app/command_line.h"
#include "app/self_tests.h"
#include "gui/vinx_widget.h"
#include "setup/module_registry.h"

#include <QApplication>

#include <cstdlib>
#include <ctime>

namespace {

// Qt gets an argument count of 1 so that none of our options reaches it.
void runWindow(char** argv)
{
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    VinxWidget window;
    window.show();
    application.exec();
}

}

int main(int argc, char** argv)
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    registerAllModules();

    const CommandLine line = CommandLine::parse(argc, argv);
    switch (line.action) {
    case CommandLine::Window:
        runWindow(argv);
        break;
    case CommandLine::Help:
        printOptionList();
        break;
    case CommandLine::TestAll:
        runAllSelfTests();
        break;
    case CommandLine::TestTarget:
        if (!runSelfTestTarget(line.target))
            printInvalidParameter();
        break;
    case CommandLine::Invalid:
        printInvalidParameter();
        break;
    }
    return 0;
}
