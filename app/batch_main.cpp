#include "app/batch_arguments.h"
#include "app/batch_run.h"

#include <cstdlib>
#include <ctime>
#include <iostream>

int main(int argc, char** argv)
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    BatchArguments arguments;
    const std::string error = arguments.parse(argc, argv);
    if (arguments.help) {
        std::cout << batchUsage;
        return BatchComputed;
    }
    if (!error.empty()) {
        std::cerr << "vinx-batch: " << error << "\n" << batchUsage;
        return BatchBadInput;
    }
    return runBatch(arguments);
}
