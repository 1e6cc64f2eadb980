#include "engine/computation_thread.h"

#include "engine/base_node.h"
#include "engine/computation_control.h"
#include "engine/computation_settings.h"
#include "engine/node_store.h"
#include "engine/traversal_loop.h"
#include "foundation/error_slot.h"
#include "foundation/fatal_error.h"

#include <cstdlib>
#include <ctime>
#include <new>
#include <vector>

namespace {

bool stopOrPause() { return ComputationControl::instance().waitIfPausedAndCheckStop(); }

}

void evaluate(BaseNode& node)
{
    if (node.tryImmediateResult())
        return;
    std::vector<BaseNode> children;
    if (node.computeChildren(children))
        return;
    for (BaseNode& child : children) {
        do {
            evaluate(child);
            if (stopOrPause())
                return;
        } while (!child.resultIsComplete());
        if (node.updateWithChild(child))
            return;
    }
    node.computeResultFromChildren(children);
}

void ComputationThread::runOnce()
{
    BaseNode root(chosenKind, rootPart);
    root.initStartPosition();
    rootNode() = root;
    if (minimalRecursion) {
        do {
            evaluate(rootNode());
        } while (!rootNode().resultIsComplete() && !stopOrPause());
    } else {
        NodeStore::instance().clear();
        runTraversalLoop();
        NodeStore::instance().clear();
    }
    QMutexLocker lock(&mutex);
    resultText = rootNode().resultString();
}

void ComputationThread::compute()
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    runOnce();
    if (isCheck && randomCheckCycles > 0) {
        const bool several = randomCheckCycles != 1;
        --randomCheckCycles;
        if (several) {
            while (!stopOrPause()) {
                BaseNode(chosenKind, rootPart).promoteCheckBases();
                runOnce();
                --randomCheckCycles;
                if (randomCheckCycles <= 0)
                    break;
            }
        }
    }
}

// A fatal error unwinds the computation to here: running stays set and no
// result is published, so the interface knows the run ended abnormally. Memory
// exhaustion is one: the search tree is freed first, so that the error can be shown
// and the databases, which hold only proved results, can still be saved.
void ComputationThread::run()
{
    try {
        compute();
    } catch (const FatalError&) {
        endByFatalError();
        return;
    } catch (const std::bad_alloc&) {
        NodeStore::instance().clear();
        try {
            reportError("Out of memory", true);
        } catch (const FatalError&) {
        }
        endByFatalError();
        return;
    }
    QMutexLocker lock(&mutex);
    running = false;
}

void ComputationThread::endByFatalError()
{
    NodeStore::instance().clear();
    QMutexLocker lock(&mutex);
    endedByFatalError = true;
}
