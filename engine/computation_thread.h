#ifndef VINX_ENGINE_COMPUTATION_THREAD_H
#define VINX_ENGINE_COMPUTATION_THREAD_H

#include <QMutex>
#include <QThread>

#include <string>

class BaseNode;

// Runs one computation, or a check computation of several cycles, away from the
// interface thread, and publishes the result text.
class ComputationThread : public QThread {
    Q_OBJECT

public:
    explicit ComputationThread(QObject* parent = nullptr) : QThread(parent) {}

    QMutex mutex;
    bool running = false;
    bool minimalRecursion = false;
    // True when the run ended through a fatal error: nothing was published.
    bool endedByFatalError = false;

    // One run from the start position: with the node store, or by minimal recursion.
    void runOnce();

    // Runs the whole computation in the calling thread; run() does this in the worker.
    void compute();

protected:
    void run() override;

private:
    void endByFatalError();
};

// Computes a node depth-first without the node store; abandons it on a stop request.
void evaluate(BaseNode& node);

#endif
