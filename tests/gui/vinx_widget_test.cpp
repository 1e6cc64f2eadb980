/*
 * These tests drive the main window through its own widgets and check what a user would see: which
 * panels and tabs appear, what a run reports, and when the window refuses or asks. Most follow one
 * path: choose a game and a kind, edit parameter views, start, let the event loop run until a box
 * has been answered, then compare its text. Chosen game, board settings and stored positions are
 * shared by the whole process, so they are reset before each test. Any step that can open a box
 * needs a living BoxAnswerer, or the box would wait for a user.
 */
#include "bases/base_registry.h"
#include "box_answerer.h"
#include "engine/base_node.h"
#include "engine/computation_settings.h"
#include "engine/general_options.h"
#include "games/base_game.h"
#include "games/boards/board.h"
#include "games/start_position.h"
#include "gui/data_base_button.h"
#include "gui/interface_widget.h"
#include "gui/vinx_widget.h"
#include "window_test_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

#include <algorithm>

namespace {

// Starts the window's computation and answers its result box; returns the box's text.
QString runToResult(VinxWidget& window)
{
    // The answerer must exist before the click, because a refused start opens its box during the
    // click itself.
    BoxAnswerer answerer;
    window.startButtonWidget()->click();
    // A timeout comes back as ordinary text, so the caller's comparison fails and prints it
    // instead of hanging.
    if (!waitUntil([&] { return answerer.boxesSeen > 0; }))
        return QStringLiteral("no result box");
    // Title and text are joined by a bar, so one comparison covers both, as in "Result|Computation
    // stopped.".
    return answerer.lastTitle + "|" + answerer.lastText;
}

// The "outcome" radio button of the Score kind's tab.
QRadioButton* scoreKindOutcome(VinxWidget& window)
{
    // Finds the panel by its name, then the button by its link name. A parameter's rank in the
    // description is also the index of its view, which is what links the two lists.
    for (InterfaceWidget* panel : window.kindPanels()) {
        const std::vector<Parameter>& parameters = panel->currentDescription().parameters;
        if (panel->currentDescription().name != "Score")
            continue;
        for (std::size_t rank = 0; rank < parameters.size(); ++rank)
            if (parameters[rank].linkName == "computeOutcome")
                return static_cast<QRadioButton*>(panel->viewOf(static_cast<int>(rank)));
    }
    // Reached when no panel named Score has the parameter; callers use the pointer without testing
    // it.
    return nullptr;
}

}

class VinxWidgetTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test method. The tests that count positions or look for
    // unsaved bases depend on starting with empty ones.
    void init()
    {
        purgeAllBases();
        useFreshTestSettings();
    }

    void opensOnTheFirstGameThatCanComputeWithEveryKindOfTheRegistry()
    {
        VinxWidget window;
        QCOMPARE(window.windowTitle(), QStringLiteral("VINX " VINX_PROJECT_VERSION));
        // The expected first game is worked out from the registry rather than fixed: Dots and
        // Boxes needs some kind whose game mask has the StringsAndCoins bit, and an entry in the
        // chooser. If either is absent, the window must open on Cram.
        bool dotsReady = false;
        for (int kind = 0; kind < nodeKindCount(); ++kind)
            dotsReady = dotsReady || (BaseNode(kind, 0).possibleGames() & familyBit(StringsAndCoinsFamily));
        dotsReady = dotsReady && window.gameChooser()->findText("Dots and Boxes") >= 0;
        QCOMPARE(window.gameChooser()->currentText(), dotsReady ? QStringLiteral("Dots and Boxes") : "Cram");
        for (int entry = 0; entry < window.gameChooser()->count(); ++entry)
            QVERIFY(!window.gameChooser()->itemText(entry).isEmpty());

        QTabWidget* kinds = window.nodeTabWidget();
        QCOMPARE(kinds->count(), nodeKindCount());
        for (int kind = 0; kind < nodeKindCount(); ++kind) {
            QCOMPARE(kinds->tabText(kind), QString::fromStdString(BaseNode(kind, 0).getInterface().name));
            // A kind's tab is enabled exactly when its mask of possible games contains the bit of
            // the chosen game's family. For instance, a mask of 6 and a family bit of 2 give 2, so
            // enabled; a family bit of 1 gives 0, so disabled.
            const unsigned family = familyBit(BaseGame(chosenGame).gameFamily());
            QCOMPARE(kinds->isTabEnabled(kind), (BaseNode(kind, 0).possibleGames() & family) != 0);
        }
        // The list order matters: the rank of a title is the index of its tab.
        const QStringList pages{"Parameters", "Computing branch", "Search tree", "Children", "Information"};
        for (int page = 0; page < pages.size(); ++page)
            QCOMPARE(window.mainTabWidget()->tabText(page), pages[page]);
        QVERIFY(!window.pauseButtonWidget()->isEnabled());
        QVERIFY(!window.stopButtonWidget()->isEnabled());
    }

    void choosingAGameShowsItsPanelAndTheNimberTab()
    {
        VinxWidget window;
        // Leaves the Nimber tab first, so that finding it selected later proves that the change of
        // game moved the selection. The loop does the same again before its second game.
        chooseKind(window, "WinLoss");
        for (const char* name : {"Sprouts", "Cram"}) {
            const int entry = window.gameChooser()->findText(name);
            QVERIFY(entry >= 0);
            window.gameChooser()->setCurrentIndex(entry);
            // The entry's data, not its place in the list, is the game number, and that number is
            // also the index of the game's panel.
            const int game = window.gameChooser()->itemData(entry).toInt();
            QCOMPARE(chosenGame, game);
            for (int panel = 0; panel < static_cast<int>(window.gamePanelList().size()); ++panel)
                QCOMPARE(window.gamePanelList()[panel]->isHidden(), panel != game);
            QCOMPARE(window.nodeTabWidget()->tabText(window.nodeTabWidget()->currentIndex()), QStringLiteral("Nimber"));
            chooseKind(window, "WinLoss");
        }
    }

    void onlyTheChosenTraversalShowsItsPanel()
    {
        VinxWidget window;
        QComboBox* traversals = window.traversalChooser();
        // With fewer than two traversals there is nothing to choose, so the chooser must be
        // hidden.
        QCOMPARE(traversals->isHidden(), traversals->count() < 2);
        QCOMPARE(traversals->currentText(), QStringLiteral("Automatic"));
        for (int index = 0; index < traversals->count(); ++index) {
            // One index serves three lists here: the chooser's entries, the value of
            // chosenTraversal and the traversal panels.
            traversals->setCurrentIndex(index);
            QCOMPARE(chosenTraversal, index);
            for (int panel = 0; panel < traversals->count(); ++panel)
                QCOMPARE(window.traversalPanelList()[panel]->isHidden(), panel != index);
        }
    }

    void aWinLossRunEndsWithTheResultBoxAndEditsReachTheGameOnlyAtStart()
    {
        VinxWidget window;
        chooseCramBoard(window, 2, 3);
        chooseKind(window, "WinLoss");
        const int rowsBefore = boardSettings().rows;
        // If the game already had 2 rows, the checks below could not tell an edit that was held
        // back from one that was passed on.
        QVERIFY(rowsBefore != 2);
        // Refreshing the panel must not push the edited values into the game; the 2 rows arrive
        // only with the start click.
        window.gamePanelList()[CramGame]->refreshValues();
        QCOMPARE(boardSettings().rows, rowsBefore);

        BoxAnswerer answerer;
        // These checks run while the result box is still open: the window must be back in its idle
        // state before it shows the box, not after the answer. A failed QVERIFY leaves only the
        // lambda, yet it still marks the test as failed.
        answerer.whileOpen = [&] {
            QVERIFY(!window.isComputingNow());
            QVERIFY(window.startButtonWidget()->isEnabled());
            QVERIFY(window.nodeTabWidget()->isEnabled());
            QVERIFY(!window.stopButtonWidget()->isEnabled());
        };
        window.startButtonWidget()->click();
        QCOMPARE(boardSettings().rows, 2);
        QCOMPARE(boardSettings().columns, 3);
        // Checked straight after the click, before waitUntil lets the window handle the end of
        // this very short run.
        QVERIFY(window.isComputingNow());
        QVERIFY(!window.startButtonWidget()->isEnabled());
        QVERIFY(!window.nodeTabWidget()->isEnabled());
        QVERIFY(window.stopButtonWidget()->isEnabled());
        QVERIFY(waitUntil([&] { return answerer.boxesSeen > 0; }));
        QCOMPARE(answerer.lastTitle, QStringLiteral("Result"));
        // The first player splits the board into two single moves with a middle domino.
        QCOMPARE(answerer.lastText, QStringLiteral("Game     : Cram\nPosition : 2x3 board\nResult    : outcome=Win\n"
                                                   "First player: the player to move at the start (2x3 board).\n"
                                                   "Traversal : Alpha-beta (chosen by Automatic)\n"));
        // The refresh timer must stop with the run, or it would keep updating views that no longer
        // change.
        QVERIFY(!window.timer()->isActive());
        QVERIFY(window.nodeStoreSummary()->text().contains("Iterations : "));
        const std::vector<Parameter>& winLoss = window.kindPanels()[WinLossKind]->currentDescription().parameters;
        // The outcome is also written into the kind's own parameter list. It is looked up by link
        // name, so the test does not depend on its rank.
        const auto result = std::find_if(winLoss.begin(), winLoss.end(),
                                         [](const Parameter& parameter) { return parameter.linkName == "Result"; });
        QVERIFY(result != winLoss.end());
        QCOMPARE(result->text, std::string("outcome=Win"));
    }

    void aDotsAndBoxesScoreRunEndsWithTheResultBox()
    {
        VinxWidget window;
        window.gameChooser()->setCurrentIndex(window.gameChooser()->findText("Dots and Boxes"));
        // Choosing the game must also select the Score tab, since the test never does so itself.
        QCOMPARE(window.nodeTabWidget()->tabText(window.nodeTabWidget()->currentIndex()), QStringLiteral("Score"));
        static_cast<QSpinBox*>(parameterView(window, "BoxRows"))->setValue(2);
        static_cast<QSpinBox*>(parameterView(window, "BoxColumns"))->setValue(3);
        InterfaceWidget* score = window.kindPanels()[ScoreKind];
        const std::vector<Parameter>& parameters = score->currentDescription().parameters;
        // The kind is tested before the cast, so only a real radio button is treated as one. The
        // click replaces the outcome choice by a full score.
        for (std::size_t rank = 0; rank < parameters.size(); ++rank)
            if (parameters[rank].kind == Parameter::Radio && parameters[rank].text == "score")
                static_cast<QRadioButton*>(score->viewOf(static_cast<int>(rank)))->click();
        BoxAnswerer answerer;
        window.startButtonWidget()->click();
        QVERIFY(waitUntil([&] { return answerer.boxesSeen > 0; }));
        QCOMPARE(answerer.lastTitle, QStringLiteral("Result"));
        // A score of 2 on a 2x3 board means 2 of its 6 boxes for the first player. The other 4 go
        // to the second, hence 4-2.
        QCOMPARE(answerer.lastText,
                 QStringLiteral("Game     : Dots and Boxes\nPosition : 2x3 boxes\nResult    : score= 2\n"
                                "First player secures 2 of 6 boxes: the second player wins 4-2.\n"
                                "First player: the player to move at the start (2x3 boxes, American start).\n"
                                "Traversal : Alpha-beta (chosen by Automatic)\n"));
    }

    void theDatabaseButtonsFollowARunningComputation()
    {
        VinxWidget window;
        // The test needs a board large enough for the run to be still going when the button's
        // count has changed.
        chooseCramBoard(window, 7, 7);
        chooseKind(window, "Nimber");
        auto* nimber = static_cast<DataBaseButton*>(parameterView(window, "NimberBase"));
        // The count starts at 0 because init has emptied the bases, so any other text later comes
        // from this run.
        QCOMPARE(nimber->pushButton()->text(), QStringLiteral("Nimber : 0 "));
        window.startButtonWidget()->click();
        QVERIFY(waitUntil([&] { return nimber->pushButton()->text() != "Nimber : 0 "; }));
        QVERIFY(window.isComputingNow());
        // The answerer is made only now but still before the stop, whose box would otherwise stay
        // open.
        BoxAnswerer answerer;
        window.stop_computing();
        QVERIFY(waitUntil([&] { return answerer.boxesSeen > 0; }));
    }

    void aRefusedStartPositionSaysWhyAndStartsNothing()
    {
        VinxWidget window;
        chooseCramBoard(window, 2, 3);
        chooseKind(window, "WinLoss");
        const std::vector<Parameter>& cram = window.gamePanelList()[CramGame]->currentDescription().parameters;
        // The Dots-and-Boxes tab has a GivenPosition of its own: the field is Cram's.
        for (std::size_t rank = 0; rank < cram.size(); ++rank) {
            QWidget* view = window.gamePanelList()[CramGame]->viewOf(static_cast<int>(rank));
            if (cram[rank].kind == Parameter::Radio && cram[rank].text == "Given start position")
                static_cast<QRadioButton*>(view)->click();
            if (cram[rank].linkName == "GivenPosition")
                static_cast<QLineEdit*>(view)->setText("00*0x0E");
        }
        BoxAnswerer answerer;
        window.startButtonWidget()->click();
        // No wait is needed: the warning opens and is answered inside the click. Exactly one box
        // also shows that no result box followed.
        QCOMPARE(answerer.boxesSeen, 1);
        QCOMPARE(answerer.lastTitle, QStringLiteral("Warning"));
        QVERIFY(!answerer.lastText.isEmpty());
        QVERIFY(!window.isComputingNow());
        QVERIFY(window.startButtonWidget()->isEnabled());
        QVERIFY(!window.timer()->isActive());
    }

    // What the Score kind cannot serve is refused at the start, as a bad position is.
    void aDotsAndBoxesSettingBeyondTheScoreKindSaysWhyAndStartsNothing()
    {
        // Each case breaks one limit: 16 x 16 is 256 boxes, above 249, while its contract of 4 is
        // well within the board. 2 x 2 is only 4 boxes, fewer than the contract of 9.
        const struct {
            int rows;
            int columns;
            int contract;
            const char* says;
        } cases[] = {
            {16, 16, 4, "the board has 256 boxes; the Score kind computes at most 249"},
            {2, 2, 9, "startContractPart=9 asks for more than the 4 boxes of the board"},
        };
        for (const auto& c : cases) {
            // init runs once for the whole method, so each case gets a window of its own in place
            // of a fresh start.
            VinxWidget window;
            window.gameChooser()->setCurrentIndex(window.gameChooser()->findText("Dots and Boxes"));
            static_cast<QSpinBox*>(parameterView(window, "BoxRows"))->setValue(c.rows);
            static_cast<QSpinBox*>(parameterView(window, "BoxColumns"))->setValue(c.columns);
            static_cast<QSpinBox*>(parameterView(window, "startContractPart"))->setValue(c.contract);
            // The window opens Dots-and-Boxes on the score; a contract is asked for with the outcome.
            scoreKindOutcome(window)->setChecked(true);
            BoxAnswerer answerer;
            window.startButtonWidget()->click();
            QCOMPARE(answerer.boxesSeen, 1);
            QCOMPARE(answerer.lastTitle, QStringLiteral("Warning"));
            QCOMPARE(answerer.lastText, QString::fromLatin1(c.says));
            QVERIFY(!window.isComputingNow());
        }
    }

    void aStopWhilePausedReleasesThePauseAndSaysStopped()
    {
        VinxWidget window;
        chooseCramBoard(window, 7, 7);
        chooseKind(window, "WinLoss");
        window.startButtonWidget()->click();
        window.pauseButtonWidget()->click();
        QVERIFY(window.isPaused());
        QCOMPARE(window.pauseButtonWidget()->text(), QStringLiteral("Resume"));
        // Leaves a paused run time to go wrong: it must neither finish nor be taken for finished.
        QTest::qWait(200);
        QVERIFY(window.isComputingNow());

        BoxAnswerer answerer;
        window.stopButtonWidget()->click();
        // Both pause checks come before any wait, so the stop click itself must have lifted the
        // pause and reset the button's text.
        QVERIFY(!window.isPaused());
        QCOMPARE(window.pauseButtonWidget()->text(), QStringLiteral("Pause"));
        QVERIFY(waitUntil([&] { return answerer.boxesSeen > 0; }));
        QCOMPARE(answerer.lastText, QStringLiteral("Computation stopped."));
        QVERIFY(!window.isComputingNow());
    }

    void thePositionsLimitStopsARun()
    {
        BaseRegistry& registry = BaseRegistry::instance();
        // The static keeps one base for the life of the process, so calling the method again would
        // not register a second one.
        static const int filler = registry.createBasePair(PositionMap::PositionSet, "Filler", "filler", "[Filler]", -1);
        // The texts "0" to "999999" are all different, so the set really grows by a million. The
        // run then meets the limit without having to find that many positions itself.
        for (int i = 0; i < 1000000; ++i)
            registry.storePosition(std::to_string(i), filler, false, false);

        VinxWidget window;
        chooseCramBoard(window, 7, 7);
        chooseKind(window, "WinLoss");
        static_cast<QSpinBox*>(parameterView(window, "positionsLimit"))->setValue(1);
        // Nobody presses stop here, so the "stopped" text shows that the limit ended the run.
        QCOMPARE(runToResult(window), QStringLiteral("Result|Computation stopped."));
        QCOMPARE(positionsLimit, 1);
        static_cast<QSpinBox*>(parameterView(window, "positionsLimit"))->setValue(0);
        registry.purgeBase(filler);
    }

    void f10HidesTheUpperPartButPauseAndTheEndShowsItAgain()
    {
        VinxWidget window;
        window.show();
        QTest::keyClick(&window, Qt::Key_F10);
        QVERIFY(!window.upperPartShown());
        // isHidden asks whether the widget itself was hidden, so the check names each widget
        // rather than relying on its parent.
        QVERIFY(window.nodeTabWidget()->isHidden());
        QVERIFY(window.startButtonWidget()->isHidden());
        QVERIFY(window.stopButtonWidget()->isHidden());
        QVERIFY(window.nodeStoreSummary()->isHidden());
        QVERIFY(!window.pauseButtonWidget()->isHidden());

        chooseCramBoard(window, 2, 2);
        chooseKind(window, "WinLoss");
        // The start button is hidden at this point, so the run is started by a direct call. The
        // answerer may follow, because the box comes only once waitUntil lets events run.
        window.startComputation();
        BoxAnswerer answerer;
        QVERIFY(waitUntil([&] { return answerer.boxesSeen > 0; }));
        QVERIFY(window.upperPartShown());
        QVERIFY(!window.nodeTabWidget()->isHidden());
        QVERIFY(!window.startButtonWidget()->isHidden());
    }

    void quittingWithAnUnsavedBaseAsksFirst()
    {
        VinxWidget window;
        window.show();
        // The first parameter of this panel holds the number of the kind's base in the registry.
        const int winLoss = window.kindPanels()[WinLossKind]->currentDescription().parameters[0].intValue;
        // A single position is enough to make the base count as unsaved.
        BaseRegistry::instance().storePosition("00E", winLoss, false, false);
        {
            // The block limits the answerer's life, so its No cannot reach a later box. After a
            // No, close returns false and the window stays.
            BoxAnswerer no(QMessageBox::No);
            QVERIFY(!window.close());
            QCOMPARE(no.lastTitle, QStringLiteral("Confirmation"));
            QCOMPARE(no.lastText, QString::fromStdString(BaseRegistry::instance().base(winLoss)->shortName)
                                      + " base has not been saved.\nDo you really want to quit?");
        }
        QVERIFY(window.isVisible());
        // An emptied base leaves nothing to save, so the second close must go through without a
        // question.
        BaseRegistry::instance().purgeBase(winLoss);
        // This one expects to stay idle; it is there so that an unwanted box is answered and
        // counted instead of blocking the test.
        BoxAnswerer none;
        QVERIFY(window.close());
        QCOMPARE(none.boxesSeen, 0);
    }

    void quittingDuringAComputationAsksFirst()
    {
        VinxWidget window;
        window.show();
        chooseCramBoard(window, 7, 7);
        chooseKind(window, "WinLoss");
        window.startComputation();
        // The pause keeps the run from ending by itself before the question is asked.
        window.pause_computing();
        {
            BoxAnswerer no(QMessageBox::No);
            QVERIFY(!window.close());
            QCOMPARE(no.lastText, QStringLiteral("A computation is running.\nDo you really want to quit?"));
        }
        // Refusing to quit must leave the computation as it was.
        QVERIFY(window.isComputingNow());
        BoxAnswerer answerer;
        // The run is ended and its box answered before the window is destroyed.
        window.stop_computing();
        QVERIFY(waitUntil([&] { return answerer.boxesSeen > 0; }));
    }
};

QTEST_MAIN(VinxWidgetTest)
#include "vinx_widget_test.moc"
