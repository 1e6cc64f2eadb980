#include "computation_driver.h"
#include "view_test_support.h"

#include "gui/widget_children.h"
#include "gui/widget_trace.h"

#include <QElapsedTimer>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <random>

namespace {

// The window's refresh period with the refresh time at its smallest value, 1.
constexpr int refreshPeriodMs = 100;
// Work, not time, bounds the test, so that a slow machine or a sanitizer only makes it
// slower: each row runs its computation a fixed number of times and steers each run at most
// a fixed number of times while it runs, letting the engine play at least a fixed number of
// turns between two actions. The engine runs free during an action, so a slow action on a
// loaded machine lets a run end sooner, with fewer actions; the first one always comes.
constexpr int runsPerRow = 2;
constexpr int actionsPerRun = 40;
constexpr int turnsBetweenActions = 20;

// Presses a random cell of a table that has rows.
void pressSomewhere(QTableWidget* table, std::mt19937& random)
{
    if (table->rowCount() == 0)
        return;
    const int row = std::uniform_int_distribution<int>(0, table->rowCount() - 1)(random);
    const int column = std::uniform_int_distribution<int>(0, table->columnCount() - 1)(random);
    if (!table->isColumnHidden(column))
        pressCell(table, row, column);
}

// What a user does while watching: zaps and opens rows of the branch, walks and
// requests nodes of the search tree, pauses and restarts.
void steerOnce(ShownViews& views, ComputationDriver& driver, std::mt19937& random)
{
    QTableWidget* branch = views.trace->branchTable();
    switch (std::uniform_int_distribution<int>(0, 7)(random)) {
    case 0:
    case 1: {
        const int depth = static_cast<int>(ComputationDriver::branch().size());
        const int row = std::uniform_int_distribution<int>(0, std::min(depth, WidgetTrace::rowCount - 1))(random);
        pressCell(branch, row, std::uniform_int_distribution<int>(0, WidgetTrace::aliveColumn)(random));
        break;
    }
    case 2:
        pressSomewhere(branch, random);
        break;
    case 3:
        pressSomewhere(views.search->childrenView(), random);
        break;
    case 4:
        pressSomewhere(views.search->parentsView(), random);
        break;
    case 5:
        pressSomewhere(views.search->currentView(), random);
        break;
    case 6:
        if (driver.isPaused())
            driver.resume();
        else
            driver.pause();
        break;
    default:
        views.trace->update_display();
        break;
    }
}

// Lets the engine play that many turns while the window's events go on; at once when the
// computation is paused or over.
void waitForTurns(ComputationDriver& driver, int turns)
{
    const int target = ComputationDriver::iterations() + turns;
    while (!driver.isPaused() && driver.isRunning() && ComputationDriver::iterations() < target)
        QTest::qWait(1);
}

}

class SteeringStressTest : public QObject {
    Q_OBJECT

private slots:
    void steeringNeverBlocksAndKeepsTheResult_data();
    void steeringNeverBlocksAndKeepsTheResult();
};

void SteeringStressTest::steeringNeverBlocksAndKeepsTheResult_data()
{
    QTest::addColumn<QString>("traversal");
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("expected");
    // No symmetry decides these boards or their children at once (covered corners break it,
    // odd sides have none), so the searches last long enough to be steered, and no longer.
    QTest::newRow("depth-first, 3x8 less two corners") << "Alpha-beta" << "G000000G*0000000000000000E" << "outcome=Win";
    QTest::newRow("proof numbers, 4x5 less a corner") << "PN-Search" << "G0000*000000000000000E" << "outcome=Win";
    QTest::newRow("depth-first proof numbers, 3x7") << "DF-PN" << "0000000*00000000000000E" << "outcome=Win";
}

void SteeringStressTest::steeringNeverBlocksAndKeepsTheResult()
{
    QFETCH(QString, traversal);
    QFETCH(QString, board);
    QFETCH(QString, expected);
    ShownViews views;
    ComputationDriver driver;
    QTimer refresh;
    refresh.setInterval(refreshPeriodMs);
    connect(&refresh, &QTimer::timeout, views.trace, &WidgetTrace::update_display);
    std::mt19937 random(15);
    QElapsedTimer clock;
    clock.start();
    int whileRunning = 0;
    for (int run = 0; run < runsPerRow; ++run) {
        driver.choose("Cram", "WinLoss", traversal.toStdString(),
                      {{"isClassicPosition", "false"}, {"GivenPosition", board.toStdString()}});
        // Held before its first turn and released after the first action: a run started free
        // can end before a starved interface thread acts, and go unsteered.
        driver.start(true);
        views.trace->initialize(false);
        views.trace->branchTable()->setEnabled(true);
        refresh.start();
        for (int action = 0; action < actionsPerRun && driver.isRunning(); ++action) {
            ++whileRunning;
            steerOnce(views, driver, random);
            if (action == 0)
                driver.resume();
            waitForTurns(driver, turnsBetweenActions);
        }
        refresh.stop();
        QVERIFY(driver.finish(600000));
        QCOMPARE(QString::fromStdString(driver.result()), expected);
    }
    qInfo() << traversal << whileRunning << "of" << runsPerRow * actionsPerRun << "steering actions while running, in"
            << clock.elapsed() << "ms";
    QVERIFY(whileRunning >= runsPerRow);
}

QTEST_MAIN(SteeringStressTest)
#include "steering_stress_test.moc"
