/*
 * Drives complete VinxWidget windows as a user does, through choosers, menus, buttons and tabs,
 * and checks what they show and remember. Each test starts from purged bases, fresh settings and a
 * reset process state, since all three outlive a window. Runs are started from the menu or the
 * button; those that end in a message box need something to answer it, a BoxAnswerer or a timer,
 * set up before the box appears. What is remembered is tested by closing one window and building
 * another, and the layout by showing the window at 800x600 and measuring its widgets.
 */
#include "bases/base_registry.h"
#include "box_answerer.h"
#include "engine/base_node.h"
#include "engine/base_traversal.h"
#include "engine/computation_settings.h"
#include "games/base_game.h"
#include "games/boards/board.h"
#include "gui/children_page.h"
#include "gui/data_base_button.h"
#include "gui/display_game_widget.h"
#include "gui/interface_widget.h"
#include "gui/vinx_settings.h"
#include "gui/vinx_widget.h"
#include "gui/widget_children.h"
#include "gui/widget_trace.h"
#include "setup/computation_setup.h"
#include "window_test_support.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

namespace {

// Looks the radio button up by its visible text in the panel of that kind; a parameter's rank in
// the description is also the rank of its view. A text that no radio button bears gives false as
// well.
bool radioChecked(VinxWidget& window, int kind, const char* text)
{
    InterfaceWidget* panel = window.kindPanels()[kind];
    const std::vector<Parameter>& parameters = panel->currentDescription().parameters;
    for (std::size_t rank = 0; rank < parameters.size(); ++rank)
        if (parameters[rank].kind == Parameter::Radio && parameters[rank].text == text)
            return static_cast<QRadioButton*>(panel->viewOf(static_cast<int>(rank)))->isChecked();
    return false;
}

// The cast is unchecked, so linkName must belong to a parameter shown as a spin box.
int spinValue(VinxWidget& window, const char* linkName)
{
    return static_cast<QSpinBox*>(parameterView(window, linkName))->value();
}

// Reads the default from the game's own description, without a window, so it is independent of
// settings. A name the game does not have gives -1.
int defaultOf(int game, const char* linkName)
{
    for (const Parameter& parameter : BaseGame(game).interface().parameters)
        if (parameter.linkName == linkName)
            return parameter.intValue;
    return -1;
}

QString currentKind(VinxWidget& window)
{
    return window.nodeTabWidget()->tabText(window.nodeTabWidget()->currentIndex());
}

// Drops the ampersands that mark the keyboard mnemonics, so "&File" reads "File". text() returns a
// copy, and the menu itself keeps its mark.
QStringList menuTitles(VinxWidget& window)
{
    QStringList titles;
    for (QAction* action : window.menuBar()->actions())
        titles << action->text().remove(QLatin1Char('&'));
    return titles;
}

// Runs the window's computation to its result box and answers it.
QString runToResult(VinxWidget& window)
{
    // Must exist before the run starts, so that it is there to answer the box when it opens.
    BoxAnswerer answerer;
    window.startMenuAction()->trigger();
    if (!waitUntil([&] { return answerer.boxesSeen > 0; }))
        return QStringLiteral("no result box");
    // On a timeout the text returned above takes the place of the result, so the caller's
    // comparison fails with a readable message.
    return answerer.lastText;
}

}

// What a user of a desktop program expects of the window: its defaults, menus, status
// bar, remembered settings, and views that never show another game's positions.
class WindowConventionsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, ahead of any window. Without it, stored
    // positions, saved settings and process-wide state would pass from one test to the next, and
    // the checks on defaults would depend on their order.
    void init()
    {
        purgeAllBases();
        useFreshTestSettings();
        ComputationSetup::resetProcessState();
    }

    void theWindowOpensOnFastDefaults()
    {
        VinxWidget window;
        QCOMPARE(window.traversalChooser()->currentText(), QStringLiteral("Automatic"));
        QCOMPARE(window.gameChooser()->currentText(), QStringLiteral("Dots and Boxes"));
        QCOMPARE(currentKind(window), QStringLiteral("Score"));
        // The window opens the Score kind on "score", although the description of that kind has
        // "outcome" as its default; the loop further down checks the latter.
        QVERIFY(radioChecked(window, ScoreKind, "score"));
        QVERIFY(!radioChecked(window, ScoreKind, "outcome"));
        // The kind's own default, and so vinx-batch's, stays the contract.
        bool contract = false;
        // Asks the kind for its description directly, past the window. The flag turns true only if
        // a radio named "outcome" exists and is set by default.
        for (const Parameter& parameter : BaseNode(ScoreKind, 0).getInterface().parameters)
            if (parameter.kind == Parameter::Radio && parameter.text == "outcome")
                contract = parameter.boolValue;
        QVERIFY(contract);
        QCOMPARE(window.pauseButtonWidget()->text(), QStringLiteral("Pause"));
    }

    void automaticRunsDfpnForLargeSproutsOutcomesOnly()
    {
        bool minimalRecursion = false;
        ComputationSetup setup(minimalRecursion);
        struct Case {
            const char* kind;
            int spots;
            // Null here or in outcome means that the case does not touch this parameter.
            const char* misere;
            const char* outcome;
            int expected;
        };
        // The limit lies between 11 and 12 spots: a Nimber run that computes the outcome takes
        // DF-PN at 12 and Alpha-beta at 11. A misere game, or a Nimber run with computeOutcome set
        // to false, stays with Alpha-beta even at 14.
        const Case cases[] = {
            {"Nimber", 12, nullptr, "true", DepthFirstPnTraversal},   {"Nimber", 11, nullptr, "true", AlphaBetaTraversal},
            {"WinLoss", 12, "false", nullptr, DepthFirstPnTraversal}, {"WinLoss", 14, "true", nullptr, AlphaBetaTraversal},
            {"Nimber", 14, nullptr, "false", AlphaBetaTraversal},
        };
        const int sprouts = setup.findGame("Sprouts");
        for (const Case& c : cases) {
            const int kind = setup.findKind(c.kind);
            QVERIFY(setup.setParameter("StartingSpots", std::to_string(c.spots), kind, sprouts, AutomaticChoice).empty());
            if (c.misere)
                QVERIFY(setup.setParameter("isMisere", c.misere, kind, sprouts, AutomaticChoice).empty());
            if (c.outcome)
                QVERIFY(setup.setParameter("computeOutcome", c.outcome, kind, sprouts, AutomaticChoice).empty());
            QCOMPARE(setup.traversalToRun(kind, sprouts, AutomaticChoice), c.expected);
            // An explicit choice wins over the rule: PN-Search stays PN-Search, also in the cases
            // where Automatic picks something else.
            QCOMPARE(setup.traversalToRun(kind, sprouts, PnSearchTraversal), int(PnSearchTraversal));
        }
        const int cram = setup.findGame("Cram");
        // The rule is about Sprouts; for a Cram outcome, Automatic means Alpha-beta.
        QCOMPARE(setup.traversalToRun(setup.findKind("WinLoss"), cram, AutomaticChoice), int(AlphaBetaTraversal));
    }

    void theMenusOfferTheActionsWithTheirShortcuts()
    {
        VinxWidget window;
        QCOMPARE(menuTitles(window), (QStringList{"File", "Computation", "View", "Help"}));
        struct Case {
            QAction* action;
            QKeySequence keys;
        };
        const Case cases[] = {
            {window.startMenuAction(), QKeySequence(Qt::Key_F5)},
            {window.pauseMenuAction(), QKeySequence(Qt::Key_F6)},
            {window.stopMenuAction(), QKeySequence(Qt::Key_F7)},
            {window.fullScreenMenuAction(), QKeySequence(Qt::Key_F11)},
            {window.upperPartMenuAction(), QKeySequence(Qt::Key_F10)},
        };
        for (const Case& c : cases)
            QCOMPARE(c.action->shortcut(), c.keys);
        QStringList shortcuts;
        // Each entry of the menu bar must own a submenu, because menu() is dereferenced without a
        // test. An action put straight into the bar would give null here.
        for (QAction* menu : window.menuBar()->actions())
            for (QAction* action : menu->menu()->actions())
                shortcuts << action->shortcut().toString();
        // Quit and help use the platform's standard keys, which differ between systems, so they
        // are compared through QKeySequence and not with a fixed key.
        QVERIFY(shortcuts.contains(QKeySequence(QKeySequence::Quit).toString()));
        QVERIFY(shortcuts.contains(QKeySequence(QKeySequence::HelpContents).toString()));
        // Before a run only Start makes sense; the next test checks how this turns round once a
        // run is going.
        QVERIFY(window.startMenuAction()->isEnabled());
        QVERIFY(!window.pauseMenuAction()->isEnabled());
        QVERIFY(!window.stopMenuAction()->isEnabled());

        window.upperPartMenuAction()->trigger();
        QVERIFY(!window.upperPartShown());
        // isVisibleTo is needed because this window was never shown: isVisible would be false for
        // both buttons. Hiding the upper part takes Start away but must leave Pause within reach.
        QVERIFY(window.pauseButtonWidget()->isVisibleTo(&window));
        QVERIFY(!window.startButtonWidget()->isVisibleTo(&window));
        window.upperPartMenuAction()->trigger();
        QVERIFY(window.upperPartShown());
    }

    void theComputationMenuStartsPausesResumesAndStops()
    {
        VinxWidget window;
        window.gameChooser()->setCurrentIndex(window.gameChooser()->findText("Sprouts"));
        // The steps below need a run that is still going when it is paused and stopped. If it
        // finished first, the box would carry a result and not "Computation stopped."
        static_cast<QSpinBox*>(parameterView(window, "StartingSpots"))->setValue(14);
        BoxAnswerer answerer;
        window.startMenuAction()->trigger();
        QVERIFY(window.isComputingNow());
        QVERIFY(!window.startMenuAction()->isEnabled());
        QVERIFY(window.pauseMenuAction()->isEnabled());
        // One action serves both ways: it pauses, then resumes, and its text changes with the
        // state, as does the text of the pause button.
        window.pauseMenuAction()->trigger();
        QVERIFY(window.isPaused());
        QCOMPARE(window.pauseButtonWidget()->text(), QStringLiteral("Resume"));
        QCOMPARE(window.pauseMenuAction()->text(), QStringLiteral("Resume"));
        window.pauseMenuAction()->trigger();
        QVERIFY(!window.isPaused());
        QCOMPARE(window.pauseMenuAction()->text(), QStringLiteral("Pause"));
        window.stopMenuAction()->trigger();
        QVERIFY(waitUntil([&] { return answerer.boxesSeen > 0; }));
        QCOMPARE(answerer.lastText, QStringLiteral("Computation stopped."));
        // The end of the run must give Start back, or no second computation could be launched from
        // the menu.
        QVERIFY(window.startMenuAction()->isEnabled());
    }

    void theStatusBarFollowsARun()
    {
        VinxWidget window;
        chooseCramBoard(window, 3, 5);
        chooseKind(window, "WinLoss");
        // Nothing has run yet, so whatever the label shows later comes from this run.
        QVERIFY(window.runStatusLabel()->text().isEmpty());
        const QString result = runToResult(window);
        QVERIFY2(result.contains("Result    : outcome="), qPrintable(result));
        const QString status = window.runStatusLabel()->text();
        // Leaves only the last digit of the time open, so the run has to end within ten seconds:
        // "Ran 0:00:07" passes, "Ran 0:00:12" does not.
        QVERIFY2(status.startsWith("Ran 0:00:0"), qPrintable(status));
        // A space followed by a minus sign would mean a negative figure in the status.
        QVERIFY2(!status.contains(" -"), qPrintable(status));
        QVERIFY2(status.contains(" iterations/s  |  "), qPrintable(status));
        // Formatted with the default locale, because the grouping of digits varies: 12345 may read
        // "12,345" or "12.345".
        const QString positions = QLocale().toString(static_cast<qlonglong>(BaseRegistry::instance().totalPositions()));
        QVERIFY2(status.endsWith(positions + " positions stored"), qPrintable(status));
        // Guards the check before it, which an empty registry could also satisfy with a zero.
        QVERIFY(BaseRegistry::instance().totalPositions() > 0);
    }

    void aMisereWinLossRunHintsOnceAtTheTreeKind()
    {
        VinxWidget window;
        chooseCramBoard(window, 2, 3);
        chooseKind(window, "WinLoss");
        qobject_cast<QAbstractButton*>(parameterView(window, "isMisere"))->setChecked(true);
        runToResult(window);
        const QString hint = window.statusBar()->currentMessage();
        QVERIFY2(hint.startsWith("Hint: the \"Rct Misere\" computation finds misere outcomes much faster"),
                 qPrintable(hint));
        // The first hint has to go before the second run; otherwise the last check could not tell
        // a hint left standing from one given again.
        window.statusBar()->clearMessage();
        runToResult(window);
        QVERIFY(window.statusBar()->currentMessage().isEmpty());
    }

    void whatTheUserSetIsKeptAndRestoreDefaultsPutsItBack()
    {
        // Not the test location shared by every copy of this program that runs at the same time.
        const QString shared = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QVERIFY2(!VinxSettings().fileName().startsWith(shared), qPrintable(VinxSettings().fileName()));
        {
            // This window lives in its own block and is gone before the next one is built, so what
            // the second shows can only come from the saved settings. Each value chosen differs
            // from the default that is checked after the restore.
            VinxWidget window;
            chooseCramBoard(window, 5, 6);
            chooseKind(window, "WinLoss");
            window.traversalChooser()->setCurrentIndex(window.traversalChooser()->findText("PN-Search"));
            qobject_cast<QAbstractButton*>(parameterView(window, "isMisere"))->setChecked(true);
            window.mainTabWidget()->setCurrentIndex(VinxWidget::InformationTab);
            window.resize(780, 560);
            window.close();
        }
        VinxWidget reopened;
        QCOMPARE(reopened.gameChooser()->currentText(), QStringLiteral("Cram"));
        QCOMPARE(currentKind(reopened), QStringLiteral("WinLoss"));
        QCOMPARE(reopened.traversalChooser()->currentText(), QStringLiteral("PN-Search"));
        QCOMPARE(spinValue(reopened, "BoardRows"), 5);
        QCOMPARE(spinValue(reopened, "BoardColumns"), 6);
        QVERIFY(qobject_cast<QAbstractButton*>(parameterView(reopened, "isMisere"))->isChecked());
        QCOMPARE(reopened.mainTabWidget()->currentIndex(), int(VinxWidget::InformationTab));
        QCOMPARE(reopened.size(), QSize(780, 560));

        // Has to reset the open window at once, without a restart: game, kind, traversal,
        // parameters and the tab shown.
        reopened.restoreDefaultsMenuAction()->trigger();
        QCOMPARE(reopened.gameChooser()->currentText(), QStringLiteral("Dots and Boxes"));
        QCOMPARE(currentKind(reopened), QStringLiteral("Score"));
        QCOMPARE(reopened.traversalChooser()->currentText(), QStringLiteral("Automatic"));
        QVERIFY(!qobject_cast<QAbstractButton*>(parameterView(reopened, "isMisere"))->isChecked());
        QCOMPARE(reopened.mainTabWidget()->currentIndex(), int(VinxWidget::ParametersTab));
        // Another window, built after the restore, shows that the stored values were reset too and
        // not just the widgets of the open window.
        VinxWidget fresh;
        QCOMPARE(fresh.gameChooser()->currentText(), QStringLiteral("Dots and Boxes"));
        QCOMPARE(spinValue(fresh, "BoardRows"), BoardSettings::initialRows);
    }

    void aDamagedSettingsFileCostsOnlyTheValuesItSpoils()
    {
        // Taken first, so that the file can be written by hand at the place where the next window
        // will look for it.
        const QString fileName = VinxSettings().fileName();
        {
            QFile file(fileName);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Mixes spoiled values with sound ones: an unknown game, a tab number out of range, a
            // word where a number belongs, too many spots and a switch that is neither true nor
            // false, next to a valid BoardColumns of 6 and refreshTime of 4. The doubled
            // backslashes put single ones in the file, which separate groups in the keys of
            // QSettings' INI format.
            file.write("[window]\ngame=Chess\nkind=Nimber\nmainTab=77\ngeometry=@ByteArray(junk)\n"
                       "[parameters]\ngame\\Cram\\BoardRows=abc\ngame\\Cram\\BoardColumns=6\n"
                       "game\\Sprouts\\StartingSpots=999\nkind\\WinLoss\\isMisere=maybe\n"
                       "options\\refreshTime=4\n");
        }
        VinxWidget window;
        QCOMPARE(window.gameChooser()->currentText(), QStringLiteral("Dots and Boxes"));
        // The file names Nimber, a real kind, but the window falls back to Dots and Boxes, which
        // Nimber cannot compute, so Score is expected.
        QCOMPARE(currentKind(window), QStringLiteral("Score"));
        QCOMPARE(window.mainTabWidget()->currentIndex(), 0);
        // The 6 survives although the game named in the file is unknown and BoardRows beside it is
        // unreadable: each value is judged alone.
        QCOMPARE(spinValue(window, "BoardColumns"), 6);
        QCOMPARE(spinValue(window, "BoardRows"), BoardSettings::initialRows);
        // 999 is expected to give the game's default, not to be cut down to the largest number
        // allowed.
        QCOMPARE(spinValue(window, "StartingSpots"), defaultOf(SproutsGame, "StartingSpots"));
        QCOMPARE(spinValue(window, "refreshTime"), 4);
        QVERIFY(!qobject_cast<QAbstractButton*>(parameterView(window, "isMisere"))->isChecked());

        // A file that is no settings file at all is passed over.
        {
            QFile file(fileName);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The length is given because the data begins with a zero byte: without it, QByteArray
            // would stop there and the file would be empty. The string holds 9 bytes before its
            // terminator.
            file.write(QByteArray("\x00\xff\xfe[[[=\n\x01", 9));
        }
        VinxWidget afterJunk;
        QCOMPARE(afterJunk.gameChooser()->currentText(), QStringLiteral("Dots and Boxes"));
    }

    void everyParameterSaysWhatItDoesAndAGreyedTabWhy()
    {
        VinxWidget window;
        // A copy of the list, so the panels of games, traversals and options can be added without
        // changing the window's own.
        std::vector<InterfaceWidget*> panels = window.kindPanels();
        for (const auto* list : {&window.gamePanelList(), &window.traversalPanelList()})
            panels.insert(panels.end(), list->begin(), list->end());
        panels.push_back(window.optionsPanel());
        int tips = 0;
        for (InterfaceWidget* panel : panels) {
            const std::vector<Parameter>& parameters = panel->currentDescription().parameters;
            for (std::size_t rank = 0; rank < parameters.size(); ++rank) {
                const Parameter& parameter = parameters[rank];
                // Labels, database entries and hidden parameters are left out before viewOf is
                // called; the other kinds must each have a tip.
                if (parameter.kind == Parameter::Label || parameter.kind == Parameter::Database
                    || parameter.kind == Parameter::Hidden)
                    continue;
                const QString tip = panel->viewOf(static_cast<int>(rank))->toolTip();
                QVERIFY2(!tip.isEmpty(), parameter.linkName.c_str());
                // The tip of a number must end with its limits as the description gives them: a
                // minimum of 1 and a maximum of 60 ask for "From 1 to 60."
                if (parameter.kind == Parameter::Integer)
                    QVERIFY2(tip.endsWith(QStringLiteral("From %1 to %2.").arg(parameter.minimum).arg(parameter.maximum)),
                             qPrintable(tip));
                ++tips;
            }
        }
        // Makes sure the loops met a fair number of parameters; with empty panels they would pass
        // without checking one.
        QVERIFY(tips > 30);
        const QString topology = parameterView(window, "Topology")->toolTip();
        QVERIFY2(topology.contains("0 the plane") && topology.contains("1 the torus")
                     && topology.contains("-1 the projective plane") && topology.contains("-2 the Klein bottle"),
                 qPrintable(topology));

        QTabWidget* tabs = window.nodeTabWidget();
        // Both sides must agree: a greyed tab explains itself in its tip, and an enabled one has
        // none.
        for (int tab = 0; tab < tabs->count(); ++tab)
            QCOMPARE(tabs->tabToolTip(tab).isEmpty(), tabs->isTabEnabled(tab));
        // If no tab has this title the rank is -1, for which QTabWidget returns an empty tip, and
        // the comparison below fails.
        const int nimber = [&] {
            for (int tab = 0; tab < tabs->count(); ++tab)
                if (tabs->tabText(tab) == "Nimber")
                    return tab;
            return -1;
        }();
        QCOMPARE(tabs->tabToolTip(nimber),
                 QStringLiteral("Nimber cannot compute Dots and Boxes: choose another game in \"Parameters\" to use it."));
    }

    // What a user needs at 800x600 shows in full: no widget gets less than its size hint.
    void everythingNeededFitsAt800x600()
    {
        VinxWidget window;
        window.resize(800, 600);
        window.show();
        // Sizes and positions are final only once the window is on screen and its layout has run.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // With a larger minimum the window could not be brought down to 800x600, and the
        // measurements below would be taken at another size.
        QVERIFY2(window.minimumSizeHint().width() <= 800 && window.minimumSizeHint().height() <= 600,
                 qPrintable(QStringLiteral("%1x%2").arg(window.minimumSizeHint().width()).arg(window.minimumSizeHint().height())));
        QCOMPARE(window.size(), QSize(800, 600));
        const QRect inside = window.rect();
        // A widget fits if it gets at least its size hint and lies wholly inside the window. Its
        // corner is first mapped to window coordinates, since its own position is relative to its
        // parent.
        const auto fits = [&](QWidget* widget) {
            const QRect place(widget->mapTo(&window, QPoint(0, 0)), widget->size());
            return widget->width() >= widget->sizeHint().width() && widget->height() >= widget->sizeHint().height()
                && inside.contains(place);
        };
        for (QPushButton* button : {window.startButtonWidget(), window.pauseButtonWidget(), window.stopButtonWidget()})
            QVERIFY2(fits(button), qPrintable(button->text()));
        // The button reads "Pause" now and changes its text during a run. A loose button with the
        // longer word gives the width it will need then.
        QPushButton resume(QStringLiteral("Resume"));
        QVERIFY(window.pauseButtonWidget()->width() >= resume.sizeHint().width());
        QVERIFY2(fits(window.nodeStoreSummary()), qPrintable(window.nodeStoreSummary()->text()));

        QTabWidget* tabs = window.nodeTabWidget();
        QTabBar* bar = tabs->tabBar();
        QVERIFY(bar->width() >= bar->sizeHint().width());
        // Each tab must be wider than its text, so that no title is cut, and must lie inside the
        // window, so that none has to be scrolled to.
        for (int tab = 0; tab < tabs->count(); ++tab)
            QVERIFY2(bar->tabRect(tab).width() > bar->fontMetrics().horizontalAdvance(tabs->tabText(tab))
                         && inside.contains(QRect(
                         bar->mapTo(&window, bar->tabRect(tab).topLeft()), bar->tabRect(tab).size())),
                     qPrintable(tabs->tabText(tab)));
        // Every kind tab's database buttons, each tab shown in turn.
        for (const char* game : {"Dots and Boxes", "Cram"}) {
            // The game decides which kind tabs are enabled, so two games bring more tabs, and with
            // them more database buttons, into view.
            window.gameChooser()->setCurrentIndex(window.gameChooser()->findText(game));
            for (int tab = 0; tab < tabs->count(); ++tab) {
                if (!tabs->isTabEnabled(tab))
                    continue;
                tabs->setCurrentIndex(tab);
                // Lets the layout settle after the change of tab; before that, visibility and
                // sizes could still be those of the former one.
                QApplication::processEvents();
                for (DataBaseButton* button : window.databaseButtons())
                    if (button->isVisible())
                        QVERIFY2(fits(button->pushButton()), qPrintable(button->pushButton()->text()));
            }
        }
    }

    void theResultAndAChildCanBeCopied()
    {
        VinxWidget window;
        chooseCramBoard(window, 2, 3);
        chooseKind(window, "WinLoss");
        QString shown;
        QTimer copier;
        // The repeated timer works the box while the test itself is waiting. A tick does nothing
        // until a visible message box is the active modal widget; the text is then read before
        // Copy is pressed, to be compared with the clipboard.
        connect(&copier, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            shown = box->text();
            for (QAbstractButton* button : box->buttons())
                if (button->text() == QStringLiteral("Copy"))
                    button->click();
        });
        copier.start(10);
        window.startMenuAction()->trigger();
        QVERIFY(waitUntil([&] { return !shown.isEmpty() && !window.isComputingNow(); }));
        // Retries until the box has gone. The copier is stopped only then, and before the next
        // run, whose box must be left to the other timer.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        copier.stop();
        QVERIFY(shown.startsWith("Game     : Cram\n"));
        QCOMPARE(QGuiApplication::clipboard()->text(), shown);

        // Escape still closes the box, which has two buttons now.
        bool closed = false;
        QTimer escaper;
        connect(&escaper, &QTimer::timeout, this, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // QMessageBox ignores close() when it has no escape button, so the wait below
                // would time out if the second button had left the box without one.
                box->close();
                closed = true;
            }
        });
        escaper.start(10);
        window.startMenuAction()->trigger();
        QVERIFY(waitUntil([&] { return closed && !window.isComputingNow() && !QApplication::activeModalWidget(); }));
        escaper.stop();

        // The children page is read after the run, whose positions it shows; the value must be
        // present for the second copy to mean anything.
        window.mainTabWidget()->setCurrentIndex(VinxWidget::ChildrenTab);
        ChildrenPage* page = window.childrenView();
        QVERIFY(page->childrenTable()->rowCount() > 0);
        const QString child = page->childrenTable()->item(0, ChildrenPage::textColumn)->text();
        const QString value = page->childrenTable()->item(0, ChildrenPage::valueColumn)->text();
        QVERIFY(!value.isEmpty());
        // The flag adds the value: false copies the position alone, true appends " : " and the
        // value to it.
        page->copyChild(0, false);
        QCOMPARE(QGuiApplication::clipboard()->text(), child);
        page->copyChild(0, true);
        QCOMPARE(QGuiApplication::clipboard()->text(), child + " : " + value);
    }

    // The Parameters page scrolls down at 800x600, never sideways, whatever the game and the
    // traversal shown: every panel is narrower than the page.
    void theParametersPageNeverScrollsSidewaysAt800x600()
    {
        VinxWidget window;
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.mainTabWidget()->setCurrentIndex(VinxWidget::ParametersTab);
        // The page itself has to be the scroll area. The cast gives null otherwise, and the check
        // that follows stops the test before it is used.
        auto* scroll = qobject_cast<QScrollArea*>(window.mainTabWidget()->currentWidget());
        QVERIFY(scroll);
        // Tries each game with each traversal, because the panels shown, and so the width needed,
        // depend on both.
        for (int game = 0; game < window.gameChooser()->count(); ++game) {
            window.gameChooser()->setCurrentIndex(game);
            for (int traversal = 0; traversal < window.traversalChooser()->count(); ++traversal) {
                window.traversalChooser()->setCurrentIndex(traversal);
                QApplication::processEvents();
                const QString where = window.gameChooser()->currentText() + " / " + window.traversalChooser()->currentText();
                // Compares the width the content needs with the viewport, which excludes a visible
                // vertical scroll bar. This check reports both widths, while the next only tells
                // that a bar appeared.
                QVERIFY2(scroll->widget()->minimumSizeHint().width() <= scroll->viewport()->width(),
                         qPrintable(QStringLiteral("%1: %2 wide in %3").arg(where).arg(scroll->widget()->minimumSizeHint().width())
                                        .arg(scroll->viewport()->width())));
                QVERIFY2(!scroll->horizontalScrollBar()->isVisible(), qPrintable(where));
            }
        }
    }

    // A paused Dots-and-Boxes run at 800x600: three children of the node stand in view
    // under the parents and the node, drawn, the drawings smaller than the window's if need be.
    void theSearchTreeKeepsThreeChildrenInViewAt800x600()
    {
        VinxWidget window;
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A board of 4 by 4 boxes is set before the start, so that its drawings have to share the
        // small height.
        static_cast<QSpinBox*>(parameterView(window, "BoxRows"))->setValue(4);
        static_cast<QSpinBox*>(parameterView(window, "BoxColumns"))->setValue(4);
        window.mainTabWidget()->setCurrentIndex(VinxWidget::SearchTreeTab);
        WidgetChildren* tree = window.computingBranchView()->searchTreeView();
        QTableWidget* children = tree->childrenView();
        window.startButtonWidget()->click();
        QVERIFY(waitUntil([&] { return children->rowCount() >= 3; }));
        window.pauseButtonWidget()->click();
        // Refreshes the tree once the run is paused, so that the rows measured below belong to the
        // state at the pause.
        tree->update_display();
        int bottom = 0;
        for (int row = 0; row < 3; ++row) {
            // A row without a drawing widget gives null, which the check catches before isActive
            // is called.
            auto* drawing = qobject_cast<DisplayGameWidget*>(children->cellWidget(row, WidgetChildren::positionColumn));
            QVERIFY(drawing && drawing->isActive());
            // The tree may shrink its drawings below the shared cell size to make room, but must
            // not exceed it.
            QVERIFY(drawing->cellSize() <= DisplayGameWidget::sharedCellSize());
            // Adds up the first three rows: heights of 90 each make 270, which the viewport must
            // be able to hold without scrolling.
            bottom += children->rowHeight(row);
        }
        QVERIFY2(bottom <= children->viewport()->height(),
                 qPrintable(QStringLiteral("%1 > %2").arg(bottom).arg(children->viewport()->height())));
        // The room must come from smaller drawings, not from a window that grew.
        QCOMPARE(window.size(), QSize(800, 600));

        // Needed only from here on, for the box that a stopped run shows. Waiting for the end
        // keeps the window from being destroyed in the middle of a run.
        BoxAnswerer answerer;
        window.stopButtonWidget()->click();
        QVERIFY(waitUntil([&] { return !window.isComputingNow(); }));
    }

    void aNewGameClearsTheViewsOfTheFormerOne()
    {
        VinxWidget window;
        window.show();
        window.mainTabWidget()->setCurrentIndex(VinxWidget::ComputingBranchTab);
        // The first 23 characters reach into the game's title, enough to tell that the run was on
        // the default game.
        QCOMPARE(runToResult(window).left(23), QStringLiteral("Game     : Dots and Box"));
        window.mainTabWidget()->setCurrentIndex(VinxWidget::ChildrenTab);
        ChildrenPage* children = window.childrenView();
        // The views must hold something of the first game; otherwise finding them empty later
        // would prove nothing.
        QVERIFY(children->childrenTable()->rowCount() > 0);
        QVERIFY(qobject_cast<DisplayGameWidget*>(children->childrenTable()->cellWidget(0, ChildrenPage::drawingColumn))
                    ->isActive());

        window.mainTabWidget()->setCurrentIndex(VinxWidget::ParametersTab);
        // Only the game is changed and no run is started, so the change itself has to clear the
        // views.
        window.gameChooser()->setCurrentIndex(window.gameChooser()->findText("Cram"));
        QCOMPARE(children->childrenTable()->rowCount(), 0);
        QVERIFY(children->positionField()->text().isEmpty());
        WidgetTrace* branch = window.computingBranchView();
        for (int row = 0; row < WidgetTrace::rowCount; ++row) {
            QVERIFY(branch->branchTable()->item(row, WidgetTrace::indexColumn)->text().isEmpty());
            QVERIFY(!branch->drawingAt(row)->isActive());
        }
        // The headers must follow as well: the size column takes the title of the new game even
        // though no row is left to show.
        const QString cramTitle = QString::fromStdString(BaseGame(CramGame).sizeTitle());
        QCOMPARE(branch->branchTable()->horizontalHeaderItem(WidgetTrace::cellsColumn)->text(), cramTitle);
        QVERIFY(branch->branchTable()->isColumnHidden(WidgetTrace::extraColumn));
        WidgetChildren* tree = branch->searchTreeView();
        // Covers the parents, the node and its children, three separate tables, each of which
        // could keep rows or a header of the former game.
        for (QTableWidget* table : {tree->parentsView(), tree->currentView(), tree->childrenView()}) {
            QCOMPARE(table->rowCount(), 0);
            QCOMPARE(table->horizontalHeaderItem(WidgetChildren::cellsColumn)->text(), cramTitle);
        }
    }
};

QTEST_MAIN(WindowConventionsTest)
#include "window_conventions_test.moc"
