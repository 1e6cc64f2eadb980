/*
 * The tests run a whole window and check that its start, pause and stop buttons, its timer and its
 * tabs keep the hosted views up to date. Each test picks a board and a kind, clicks start, waits
 * with the event loop running, then reads cells back as text. An answerer object has to be alive
 * when a run ends, because the window then opens a box that waits for a reply.
 */
#include "box_answerer.h"
#include "view_test_support.h"
#include "window_test_support.h"

#include "gui/children_page.h"
#include "gui/vinx_widget.h"
#include "gui/widget_children.h"
#include "gui/widget_trace.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

// The window hosts the views in its tabs and drives them from its timer.
class ViewsInWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test method, so a test does not build on what the previous
    // one stored.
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
        QVERIFY(waitUntil([&] { return !cellText(branch, 2, WidgetTrace::cellsColumn).isEmpty(); }));
        QCOMPARE(cellText(branch, 0, WidgetTrace::indexColumn), QStringLiteral(" 1 / 1 "));

        // The pause comes before the press so that the branch does not move on under the mouse.
        window.pauseButtonWidget()->click();
        pressCell(branch, 0, WidgetTrace::positionColumn);
        QCOMPARE(window.mainTabWidget()->currentIndex(), int(VinxWidget::SearchTreeTab));
        QTableWidget* current = window.computingBranchView()->searchTreeView()->currentView();
        QVERIFY(current->isVisible());
        QCOMPARE(cellText(current, 0, WidgetChildren::storeIdColumn), QStringLiteral("0"));

        // Created before the stop click, so that the box announcing the end finds its answerer.
        BoxAnswerer answerer;
        window.stopButtonWidget()->click();
        QVERIFY(waitUntil([&] { return answerer.boxesSeen > 0; }));
        // A stopped run disables the table but leaves its last content readable.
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
        // This also proves that the item exists, since cellText would return "<no item>" for a
        // missing one.
        QCOMPARE(cellText(page->childrenTable(), 0, ChildrenPage::valueColumn), QString());

        BoxAnswerer answerer;
        window.startButtonWidget()->click();
        QVERIFY(!page->isEnabled());
        QVERIFY(waitUntil([&] { return answerer.boxesSeen > 0; }));
        QVERIFY(page->isEnabled());
        QCOMPARE(page->history().size(), 1);
        // One red Loss among the rows is enough: a player wins by moving to a single position that
        // is lost for the opponent. The text is compared first, so the item is dereferenced only
        // in a row where it exists.
        bool redLoss = false;
        for (int row = 0; row < page->childrenTable()->rowCount(); ++row)
            redLoss |= cellText(page->childrenTable(), row, ChildrenPage::valueColumn) == QStringLiteral("Loss")
                && page->childrenTable()->item(row, ChildrenPage::valueColumn)->foreground().color() == QColor(255, 0, 0);
        QVERIFY(redLoss);
    }
};

QTEST_MAIN(ViewsInWindowTest)
#include "views_in_window_test.moc"
