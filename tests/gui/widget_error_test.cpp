/*
 * Checks how an error travels from reportError to a message box and what becomes of the thread
 * that reported it. Two fake kinds, registered after the real ones, raise a fatal and a non-fatal
 * error from inside a run. The tests also report errors directly, from the interface thread and
 * from a plain worker. A BoxAnswerer has to exist before a box opens, since it records the title
 * and text, runs the whileOpen hook and counts boxes over its whole life.
 */
#include "box_answerer.h"
#include "engine/base_node.h"
#include "engine/computation_control.h"
#include "foundation/error_slot.h"
#include "gui/vinx_widget.h"
#include "gui/widget_error.h"
#include "kinds/unbuilt_kind.h"
#include "setup/module_registry.h"
#include "window_test_support.h"

#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// A computation kind whose every position reports a fatal error, offered for every game.
class FailingKind : public UnbuiltKind {
public:
    FailingKind() : UnbuiltKind("Failing") {}

    BaseNode* clone() const override { return new FailingKind(*this); }
    // With all bits set, the test against familyBit succeeds whatever the family, so the tab is
    // enabled for each game.
    unsigned possibleGames() override { return ~0u; }
    bool tryImmediateResult() override
    {
        reportError("The failing kind cannot compute.", true);
        return true;
    }
};

// A computation kind that reports one non-fatal error at its root and then decides it.
class WarningKind : public UnbuiltKind {
public:
    WarningKind() : UnbuiltKind("Warning") {}

    BaseNode* clone() const override { return new WarningKind(*this); }
    unsigned possibleGames() override { return ~0u; }
    bool tryImmediateResult() override
    {
        reportError("The warning kind has a remark.", false);
        // Reached only once reportError has returned, so the flag tells whether the reporting
        // thread is still held by its box.
        resumed = true;
        return true;
    }
    std::string resultString() override { return "remarked"; }

    // Static because the registry owns the registered object and clone makes further ones, so a
    // test has no instance to ask. Atomic because the computation writes it while the interface
    // thread reads it.
    static inline std::atomic<bool> resumed = false;
};

bool errorPending() { return ErrorSlot::instance().isPending(); }

}

class WidgetErrorTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // After the registry's own kinds, as a kind that lands later would be.
        registerAllModules();
        registerNodeKind(std::make_unique<FailingKind>());
        registerNodeKind(std::make_unique<WarningKind>());
    }

    void init() { useFreshTestSettings(); }

    // The two kinds above are offered for every family; Nimber is not for Dots-and-Boxes (4).
    void anotherFamilyKeepsAnOfferedTabElseTakesTheFirstOffered()
    {
        VinxWidget window;
        QTabWidget* tabs = window.nodeTabWidget();
        // Tab numbers and kind numbers are the same here. The search ends at the latest at the
        // Failing tab, which is offered for every family.
        int firstOffered = 0;
        while (!(BaseNode(firstOffered, 0).possibleGames() & familyBit(StringsAndCoinsFamily)))
            ++firstOffered;
        chooseKind(window, "Nimber");
        window.selectPossibleNode(4);
        QCOMPARE(tabs->currentIndex(), firstOffered);
        chooseKind(window, "Warning");
        window.selectPossibleNode(4);
        QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("Warning"));
        for (int tab = 0; tab < tabs->count(); ++tab)
            QCOMPARE(tabs->isTabEnabled(tab), (BaseNode(tab, 0).possibleGames() & familyBit(StringsAndCoinsFamily)) != 0);
        // Warning is offered for family 0 too, yet the tab expected is Nimber, the one selected
        // before the first switch of family.
        window.selectPossibleNode(0);
        QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("Nimber"));
    }

    void anErrorOfTheInterfaceThreadIsShownAtOnce()
    {
        WidgetError receiver(nullptr);
        BoxAnswerer answerer;
        reportError("Shown at once.", false);
        // No waiting comes before this check: the box must have opened and closed within
        // reportError itself.
        QCOMPARE(answerer.boxesSeen, 1);
        QCOMPARE(answerer.lastTitle, QStringLiteral("Error"));
        QCOMPARE(answerer.lastText, QStringLiteral("Shown at once."));
    }

    void aNonFatalErrorBlocksItsThreadUntilTheBoxIsClosed()
    {
        WidgetError receiver(nullptr);
        std::atomic<bool> resumed = false;
        std::unique_ptr<QThread> worker(QThread::create([&] {
            reportError("Too many letters.", false);
            resumed = true;
        }));
        worker->start();
        // The error must be in the slot before receive_error is called by hand, or there would be
        // nothing to show.
        QVERIFY(waitUntil(errorPending));

        BoxAnswerer answerer;
        bool blockedWhileOpen = false;
        answerer.whileOpen = [&] {
            // The pause gives a worker that is wrongly let go the time to set resumed while the
            // box is still open.
            QThread::msleep(100);
            blockedWhileOpen = !resumed && worker->isRunning();
        };
        receiver.receive_error();
        QCOMPARE(answerer.lastTitle, QStringLiteral("Error"));
        QCOMPARE(answerer.lastText, QStringLiteral("Too many letters."));
        QVERIFY(blockedWhileOpen);
        QVERIFY(worker->wait(5000));
        QVERIFY(resumed);
    }

    void aNonFatalErrorOfARunHoldsItUntilTheBoxIsClosed()
    {
        VinxWidget window;
        chooseCramBoard(window, 2, 3);
        chooseKind(window, "Warning");
        // The flag is static and keeps its value from any earlier run, so it is cleared before the
        // start.
        WarningKind::resumed = false;
        BoxAnswerer answerer;
        bool heldWhileOpen = false;
        answerer.whileOpen = [&] {
            // The hook runs for both boxes. Without this filter the Result box, opened after the
            // kind has resumed, would overwrite heldWhileOpen with false.
            if (answerer.lastTitle != "Error")
                return;
            QThread::msleep(100);
            heldWhileOpen = !WarningKind::resumed && window.isComputingNow();
        };
        window.startButtonWidget()->click();
        QVERIFY(waitUntil([&] { return answerer.boxesSeen == 2; }));
        QVERIFY(heldWhileOpen);
        QVERIFY(WarningKind::resumed);
        QCOMPARE(answerer.lastTitle, QStringLiteral("Result"));
        QVERIFY(answerer.lastText.contains("\nResult    : remarked\n"));
    }

    void aFatalErrorEndsTheRunAndTheWindowCanStartAgain()
    {
        purgeAllBases();
        VinxWidget window;
        chooseCramBoard(window, 2, 3);
        chooseKind(window, "Failing");
        BoxAnswerer answerer;
        window.startButtonWidget()->click();
        QVERIFY(waitUntil([&] { return !window.isComputingNow(); }));
        QCOMPARE(answerer.boxesSeen, 1);
        QCOMPARE(answerer.lastTitle, QStringLiteral("Fatal error"));
        QCOMPARE(answerer.lastText, QStringLiteral("The failing kind cannot compute."));
        QVERIFY(window.startButtonWidget()->isEnabled());
        QVERIFY(!window.stopButtonWidget()->isEnabled());
        // Lets the event loop run on, so that a late second box, such as a result for the failed
        // run, would be counted.
        QTest::qWait(100);
        QCOMPARE(answerer.boxesSeen, 1);

        chooseKind(window, "WinLoss");
        window.startButtonWidget()->click();
        // The count goes on from the fatal box, so the result of the second run is box 2.
        QVERIFY(waitUntil([&] { return answerer.boxesSeen == 2; }));
        QCOMPARE(answerer.lastTitle, QStringLiteral("Result"));
        QVERIFY(answerer.lastText.contains("\nResult    : outcome=Win\n"));
    }

    void aFatalErrorWhilePausedLeavesNothingLocked()
    {
        VinxWidget window;
        chooseCramBoard(window, 2, 3);
        chooseKind(window, "Failing");
        // Holds back the timer's signals so that the error stays pending until the pause has been
        // requested; they are let through again afterwards.
        window.timer()->blockSignals(true);
        window.startComputation();
        QVERIFY(waitUntil(errorPending));
        window.pause_computing();
        window.timer()->blockSignals(false);
        BoxAnswerer answerer;
        QVERIFY(waitUntil([&] { return !window.isComputingNow(); }));
        QVERIFY(!window.isPaused());
        QCOMPARE(window.pauseButtonWidget()->text(), QStringLiteral("Pause"));
        // tryLock returns at once, so a mutex left locked fails the test instead of hanging it.
        // The unlock gives it back.
        QVERIFY(ComputationControl::instance().pauseMutex.tryLock());
        ComputationControl::instance().pauseMutex.unlock();
    }
};

QTEST_MAIN(WidgetErrorTest)
#include "widget_error_test.moc"
