#include "app/batch_arguments.h"
#include "app/batch_run.h"
#include "foundation/diagnostic.h"

#include <cstdlib>
#include <ctime>
#include <iostream>
#include <new>

int main(int argc, char** argv)
{
    // Standard output carries the result lines; the diagnostics go beside them.
    DiagnosticSink::instance().setStream(std::cerr);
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
    // The computation thread ends itself on memory exhaustion; this is for the steps
    // around it, a load of a huge file for one.
    try {
        return runBatch(arguments);
    } catch (const std::bad_alloc&) {
        std::cerr << "Fatal error : Out of memory" << std::endl;
        return BatchFatal;
    }
}
