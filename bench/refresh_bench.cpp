// How long one refresh of the computing-branch and search-tree views keeps the interface
// thread busy while a proof-number search grows the node store to a million nodes (the
// window must stay responsive). Both views are shown, the search tree on the root, whose
// many children make the largest table. The run is stopped at the target, and refreshes
// go on while the engine empties the store.
//
//   refresh_bench [spots [target nodes [seconds at most]]]    default: 14 1000000 900

#include "engine/computation_control.h"
#include "engine/computation_thread.h"
#include "engine/general_options.h"
#include "engine/node_store.h"
#include "foundation/error_slot.h"
#include "gui/widget_children.h"
#include "gui/widget_trace.h"
#include "setup/computation_setup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Figures of one phase of the run: how long each refresh took, and the longest gap between the
// starts of two ticks, which also contains whatever else kept the interface thread busy.
struct Refreshes {
    std::vector<double> milliseconds;
    double longestInterval = 0;

    void add(double ms) { milliseconds.push_back(ms); }

    // Takes the sample at the truncated rank, without interpolation: with 10 samples, 0.99 gives
    // index 8 (from 8.91) and 1.0 gives index 9, the largest. The fraction must lie between 0 and
    // 1.
    double percentile(double fraction) const
    {
        // Besides giving a printable value, this keeps size() - 1 from wrapping around on an empty
        // list.
        if (milliseconds.empty())
            return 0;
        std::vector<double> sorted = milliseconds;
        std::sort(sorted.begin(), sorted.end());
        return sorted[static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1))];
    }
};

}

int main(int argc, char** argv)
{
    // Must come before the QApplication, whose constructor loads the platform plugin. A platform
    // already chosen in the environment is respected.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int spots = argc > 1 ? std::atoi(argv[1]) : 14;
    const int target = argc > 2 ? std::atoi(argv[2]) : 1000000;
    const int seconds = argc > 3 ? std::atoi(argv[3]) : 900;

    ComputationThread thread;
    ComputationSetup setup(thread.minimalRecursion);
    const int game = setup.findGame("Sprouts");
    const int kind = setup.findKind("WinLoss");
    const int traversal = setup.findTraversal("PN-Search");
    setup.setParameter("StartingSpots", std::to_string(spots), kind, game, traversal);
    setup.commit(kind, game, traversal);

    QWidget window;
    auto* box = new QHBoxLayout(&window);
    // The layout makes the window the parent of both widgets, and the window deletes them.
    auto* trace = new WidgetTrace();
    box->addWidget(trace);
    box->addWidget(trace->searchTreeView());
    window.resize(1900, 1100);
    window.show();

    ComputationControl& control = ComputationControl::instance();
    // Control and views are prepared before start(), because from then on the search runs beside
    // this thread.
    control.resetControl();
    trace->initialize(false);
    trace->branchTable()->setEnabled(true);
    control.setStopRequested(false);
    thread.running = true;
    thread.start();

    Refreshes during;
    Refreshes ending;
    // Zero means that no stop has been recorded; a positive value also switches the statistics to
    // the second phase.
    int storedAtStop = 0;
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer sinceTick;
    sinceTick.start();
    QTimer refresh;
    QObject::connect(&refresh, &QTimer::timeout, [&] {
        // Chosen at the start of the tick, so the refresh that leads to the stop still counts as
        // running and the next one as stopping.
        Refreshes& phase = storedAtStop > 0 ? ending : during;
        phase.longestInterval = std::max(phase.longestInterval, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
        // Times the update of the views alone; serving errors and checking the limits stay
        // outside.
        QElapsedTimer one;
        one.start();
        trace->update_display();
        phase.add(one.nsecsElapsed() / 1e6);
        ErrorSlot::instance().serve();
        const int stored = NodeStore::instance().storedNodes();
        // The factor is a long long so that a large limit in seconds does not overflow int; 900 s
        // become 900000 ms.
        if (storedAtStop == 0 && (stored >= target || clock.elapsed() > seconds * 1000LL)) {
            storedAtStop = stored;
            control.setStopRequested(true);
        }
        // Quits when the thread has ended, not when the stop is requested, so the refreshes made
        // meanwhile are measured. A search that ends before either limit also quits here, and 0 is
        // then printed as the stored count.
        if (thread.isFinished())
            application.quit();
    });
    // Qt's default coarse timer may shift ticks by some percent, which would blur the measured
    // intervals.
    refresh.setTimerType(Qt::PreciseTimer);
    refresh.start(refreshTime * 100);
    application.exec();
    // A QThread must not be destroyed while it still runs.
    thread.wait();

    std::printf("Sprouts %d spots, WinLoss, PN-Search: stopped at %d stored nodes after %.1f s\n", spots,
                storedAtStop, clock.elapsed() / 1000.0);
    // The pairs hold references, so the sample vectors are not copied.
    for (const auto& [name, phase] : {std::pair<const char*, const Refreshes&>{"running", during},
                                      std::pair<const char*, const Refreshes&>{"stopping", ending}})
        std::printf("%-9s refreshes %5zu  median %7.2f ms  99%% %7.2f ms  longest %7.2f ms"
                    "  longest interval between ticks %7.2f ms (period %d ms)\n",
                    name, phase.milliseconds.size(), phase.percentile(0.5), phase.percentile(0.99),
                    phase.percentile(1.0), phase.longestInterval, refreshTime * 100);
    return 0;
}
