/*
 * Drives the complete window as a user would: it picks a board and a kind of computation, presses
 * the buttons and reads the tables in the tabs. A run goes on while waitUntil lets events through,
 * and its end is recognised by the message box that a BoxAnswerer counts. The tests follow the
 * tabs through that cycle, checking when they are enabled, what they show during and after a run,
 * and when a displayed result stops applying to what is chosen.
 */
#include "box_answerer.h"
#include "view_test_support.h"
#include "window_test_support.h"

#include "gui/children_page.h"
#include "gui/interface_widget.h"
#include "gui/vinx_widget.h"
#include "gui/widget_children.h"
#include "gui/widget_trace.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <algorithm>

// The window hosts the views in its tabs and drives them from its timer.
class ViewsInWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The tests expect children that are not computed, so results left by an earlier test must be
    // gone before a window is made.
    void init()
    {
        purgeAllBases();
        useFreshTestSettings();
    }

    void theTimerFillsTheBranchAndAPositionPressOpensTheSearchTree()
    {
        VinxWidget window;
        window.show();
        chooseCramBoard(window, 7, 7);
        chooseKind(window, "WinLoss");
        window.mainTabWidget()->setCurrentIndex(VinxWidget::ComputingBranchTab);
        QTableWidget* branch = window.computingBranchView()->branchTable();
        QVERIFY(!branch->isEnabled());
        window.startButtonWidget()->click();
        QVERIFY(branch->isEnabled());
        QVERIFY(window.computingBranchView()->searchTreeView()->isEnabled());
        // Nothing here calls for a refresh, so text in the third row shows that the window updates
        // the view by itself.
        QVERIFY(waitUntil([&] { return !cellText(branch, 2, WidgetTrace::cellsColumn).isEmpty(); }));
        QCOMPARE(cellText(branch, 0, WidgetTrace::indexColumn), QStringLiteral(" 1 / 1 "));

        // Paused first, so that the branch stands still while its cell is pressed and the result
        // is read.
        window.pauseButtonWidget()->click();
        pressCell(branch, 0, WidgetTrace::positionColumn);
        QCOMPARE(window.mainTabWidget()->currentIndex(), int(VinxWidget::SearchTreeTab));
        QTableWidget* current = window.computingBranchView()->searchTreeView()->currentView();
        QVERIFY(current->isVisible());
        QCOMPARE(cellText(current, 0, WidgetChildren::storeIdColumn), QStringLiteral("0"));

        // Must exist before the click that leads to the box, or nothing would be there to answer
        // it.
        BoxAnswerer answerer;
        window.stopButtonWidget()->click();
        QVERIFY(waitUntil([&] { return answerer.boxesSeen > 0; }));
        // Stopping disables the branch table but leaves its rows, so the last state can still be
        // read.
        QVERIFY(!branch->isEnabled());
        QCOMPARE(cellText(branch, 0, WidgetTrace::indexColumn), QStringLiteral(" 1 / 1 "));
    }

    void theChildrenTabShowsTheSolvedStartPosition()
    {
        VinxWidget window;
        window.show();
        chooseCramBoard(window, 3, 5);
        chooseKind(window, "WinLoss");
        window.mainTabWidget()->setCurrentIndex(VinxWidget::ChildrenTab);
        ChildrenPage* page = window.childrenView();
        QCOMPARE(page->history().size(), 1);
        QVERIFY(page->childrenTable()->rowCount() > 0);
        QCOMPARE(cellText(page->childrenTable(), 0, ChildrenPage::valueColumn), ChildrenPage::notComputedText);

        BoxAnswerer answerer;
        window.startButtonWidget()->click();
        // Checked right after the click, before events are processed again, so even a very short
        // run can't have finished and enabled the page.
        QVERIFY(!page->isEnabled());
        QVERIFY(waitUntil([&] { return answerer.boxesSeen > 0; }));
        QVERIFY(page->isEnabled());
        // The page comes back on the same start position; refreshing it after the run must not add
        // a history entry.
        QCOMPARE(page->history().size(), 1);
        // One losing child is enough. Text and colour are tested on the same row, and the item is
        // looked up only when the text matches.
        bool redLoss = false;
        for (int row = 0; row < page->childrenTable()->rowCount(); ++row)
            redLoss |= cellText(page->childrenTable(), row, ChildrenPage::valueColumn) == QStringLiteral("Loss")
                && page->childrenTable()->item(row, ChildrenPage::valueColumn)->foreground().color() == QColor(255, 0, 0);
        QVERIFY(redLoss);
    }

    // The half-turn rule decides the 4x5 board in one turn, and the databases keep nothing of
    // the start: its row shows the run's result, and each child its nimber or that it was not
    // computed, in gray, which a copy leaves out.
    void aStartDecidedByARuleShowsTheRunsResult()
    {
        VinxWidget window;
        window.show();
        chooseCramBoard(window, 4, 5);
        chooseKind(window, "Nimber");
        window.mainTabWidget()->setCurrentIndex(VinxWidget::ChildrenTab);
        BoxAnswerer answerer;
        window.startButtonWidget()->click();
        QVERIFY(waitUntil([&] { return answerer.boxesSeen > 0; }));
        // The result is cut out of the box's text, from just after this label to the next line
        // break: in "\nResult    : 3\n" that leaves "3". The table is then compared with what the
        // run reported, not with a fixed value.
        const QString resultLine = QStringLiteral("\nResult    : ");
        const qsizetype from = answerer.lastText.indexOf(resultLine) + resultLine.size();
        const QString result = answerer.lastText.mid(from, answerer.lastText.indexOf('\n', from) - from);
        QVERIFY2(!result.isEmpty(), qPrintable(answerer.lastText));

        ChildrenPage* page = window.childrenView();
        QCOMPARE(cellText(page->parentTable(), 0, ChildrenPage::valueColumn), result + ", found by the last run");
        QTableWidget* children = page->childrenTable();
        // Both counters are needed: the checks below the loop demand at least one child of each
        // sort, so neither branch goes untested. The last row not computed is kept for the copy
        // and the press that follow.
        int known = 0;
        int unknown = -1;
        for (int row = 0; row < children->rowCount(); ++row) {
            const QString value = cellText(children, row, ChildrenPage::valueColumn);
            QVERIFY(!value.isEmpty());
            if (value != ChildrenPage::notComputedText) {
                ++known;
                continue;
            }
            unknown = row;
            QCOMPARE(children->item(row, ChildrenPage::valueColumn)->foreground().color(), QColor(127, 127, 127));
        }
        QVERIFY(known > 0);
        QVERIFY(unknown >= 0);
        page->copyChild(unknown, true);
        QCOMPARE(QGuiApplication::clipboard()->text(), cellText(children, unknown, ChildrenPage::textColumn));

        // Another position is not the run's start, and another choice of parameters makes
        // the start another question.
        pressCell(children, unknown, ChildrenPage::textColumn);
        // The press has made the child the page's parent position, so the run's result must not
        // follow it there.
        QCOMPARE(cellText(page->parentTable(), 0, ChildrenPage::valueColumn), ChildrenPage::notComputedText);
        // Takes the page back to the start position, where the result applies again.
        page->initChildrenTab();
        QCOMPARE(cellText(page->parentTable(), 0, ChildrenPage::valueColumn), result + ", found by the last run");
        // The panel of the kind chosen above; panels and tabs share the same index.
        InterfaceWidget* nimber = window.kindPanels()[window.nodeTabWidget()->currentIndex()];
        const std::vector<Parameter>& parameters = nimber->currentDescription().parameters;
        const auto check = std::find_if(parameters.begin(), parameters.end(),
                                        [](const Parameter& parameter) { return parameter.linkName == "isCheck"; });
        QVERIFY(check != parameters.end());
        // viewOf takes a parameter's place in the description, hence the distance from begin().
        // Ticking the box changes the question but not the position, which separates this case
        // from the child pressed above.
        qobject_cast<QAbstractButton*>(nimber->viewOf(static_cast<int>(check - parameters.begin())))->setChecked(true);
        page->initChildrenTab();
        QCOMPARE(cellText(page->parentTable(), 0, ChildrenPage::valueColumn), ChildrenPage::notComputedText);
    }
};

QTEST_MAIN(ViewsInWindowTest)
#include "views_in_window_test.moc"
