#include "app/batch_arguments.h"
#include "app/batch_output.h"
#include "app/batch_run.h"
#include "app/record_verification.h"
#include "app/version.h"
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
    if (arguments.version && error.empty()) {
        std::cout << versionLine("vinx-batch") << std::endl;
        return BatchComputed;
    }
    if (!error.empty()) {
        BatchOutput(arguments.format).refusal(error, BatchBadInput);
        if (arguments.format != "json")
            std::cerr << batchUsage;
        return BatchBadInput;
    }
    // The computation thread ends itself on memory exhaustion; this is for the steps
    // around it, a load of a huge file for one.
    try {
        if (!arguments.verifyFile.empty())
            return RecordVerification(arguments.format, arguments.progress).run(arguments.verifyFile);
        return runBatch(arguments);
    } catch (const std::bad_alloc&) {
        if (arguments.format == "json")
            BatchOutput(arguments.format).refusal("Fatal error : Out of memory", BatchFatal);
        else
            std::cerr << "Fatal error : Out of memory" << std::endl;
        return BatchFatal;
    }
}
