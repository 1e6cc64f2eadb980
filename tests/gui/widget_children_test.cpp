/*
 * Compares the search-tree view with the node store while the engine is held still. Each test
 * starts a paused run, lets it advance until the branch or the tree has the shape it needs, then
 * calls showNode and update_display and reads the tables for parents, current node and children.
 * Expected texts and colours are worked out again from the store by the helpers, not written down
 * as constants, so they follow whatever the search did. Presses are checked by their two possible
 * effects: the view moves to another node, or a request is left for the engine.
 */
#include "computation_driver.h"
#include "view_test_support.h"

#include "engine/base_node.h"
#include "engine/computation_control.h"
#include "engine/computation_settings.h"
#include "engine/node_store.h"
#include "gui/display_game_widget.h"
#include "gui/row_colors.h"
#include "gui/widget_children.h"
#include "gui/widget_trace.h"

#include <QTableWidget>
#include <QtTest>

#include <algorithm>

// Lets QTest carry a Settings value in a data column and fetch it back; it has to stand at global
// scope, before the first use as a column type.
Q_DECLARE_METATYPE(Settings)

namespace {

// Expected backgrounds, compared with their alpha: gray for a solved child, blue for a position on
// the branch, light green for the target of proof-number search.
const QColor gray(127, 127, 127, 255);
const QColor blue(127, 127, 255, 255);
const QColor lightGreen(127, 255, 127, 150);

const Settings cram5x5{{"isClassicPosition", "false"}, {"GivenPosition", "00000*00000000000000000000E"}};

// Starts the run held and lets it advance until the branch has at least the given number of nodes.
// On return the engine is paused again, so store and views can be compared without the tree
// changing in between. The trace view is initialized after the start and before the engine takes
// its turns.
void startPaused(ComputationDriver& driver, ShownViews& views, const std::string& traversal, std::size_t depth,
                 const std::string& game = "Cram", const Settings& settings = cram5x5)
{
    driver.choose(game, "WinLoss", traversal, settings);
    driver.start(true);
    views.trace->initialize(false);
    QVERIFY(driver.runUntil([depth] { return ComputationDriver::branch().size() >= depth; }));
}

// The smallest positive number of unknown children among the node's unknown children; -1 when none.
int smallestUnknownCount(int id)
{
    // -1 doubles as "nothing found yet". Solved children are passed over, and so are those with a
    // count of zero, as a child not yet expanded has. With a solved child at 1 and unknown ones at
    // 0, 7 and 4, the result is 4.
    int smallest = -1;
    for (int child : childrenOf(id)) {
        const NodeData data = nodeDataOf(child);
        if (!data.known && data.unknownChildren > 0 && (smallest < 0 || data.unknownChildren < smallest))
            smallest = data.unknownChildren;
    }
    return smallest;
}

int rowOfId(QTableWidget* table, int id)
{
    // Searches the displayed ids, so it holds whatever the order of the rows.
    for (int row = 0; row < table->rowCount(); ++row)
        if (cellText(table, row, WidgetChildren::storeIdColumn) == QString::number(id))
            return row;
    return -1;
}

// A node of the branch whose child on the branch has been expanded, with another child
// solved before all its own children were, or -1.
int branchNodeWithEarlySolvedChild()
{
    const std::vector<int> branch = ComputationDriver::branch();
    // Two more levels must follow, so that the child on the branch has a child there itself and is
    // thus expanded: with four nodes in the branch, levels 0 and 1 qualify. Adding to the level
    // instead of subtracting from the size keeps an empty branch from wrapping the unsigned value
    // around.
    for (std::size_t level = 0; level + 2 < branch.size(); ++level)
        for (int child : childrenOf(branch[level]))
            if (nodeDataOf(child).known && nodeDataOf(child).unknownChildren > 0)
                return branch[level];
    return -1;
}

// A node of the branch with a child already solved, or -1.
int branchNodeWithSolvedChild()
{
    // Goes from the root down, so the node nearest the root is returned when several qualify.
    for (int id : ComputationDriver::branch())
        for (int child : childrenOf(id))
            if (nodeDataOf(child).known)
                return id;
    return -1;
}

}

// Each test creates its views before its driver, so the driver is destroyed first, while the views
// still exist.
class WidgetChildrenTest : public QObject {
    Q_OBJECT

private slots:
    void rowsOfANodeAndItsChildren_data();
    void rowsOfANodeAndItsChildren();
    void withoutAPromisingChildTheParentsAreScrolled();
    void storeIdPressRequestsTheChild_data();
    void storeIdPressRequestsTheChild();
    void otherPressesWalkTheTree();
    void solvedChildrenAreGrayAndIgnorePresses();
    void theMostPromisingChildIsNeverASolvedOne();
    void currentTableGrowsToItsDrawing();
};

void WidgetChildrenTest::rowsOfANodeAndItsChildren_data()
{
    QTest::addColumn<QString>("game");
    QTest::addColumn<Settings>("settings");
    // The two games cover both ways to show a position: Cram has an active drawing in the cell,
    // Sprouts shows the position as text.
    QTest::newRow("Cram") << "Cram" << cram5x5;
    QTest::newRow("Sprouts") << "Sprouts" << Settings{{"StartingSpots", "8"}};
}

void WidgetChildrenTest::rowsOfANodeAndItsChildren()
{
    QFETCH(QString, game);
    QFETCH(Settings, settings);
    ShownViews views;
    ComputationDriver driver;
    // Four levels ensure that the root's child on the branch is expanded, which gives the root a
    // smallest count to show.
    startPaused(driver, views, "Alpha-beta", 4, game.toStdString(), settings);
    const int root = NodeStore::instance().getRootId();
    const std::vector<int> branch = ComputationDriver::branch();
    views.search->showNode(root);
    views.search->update_display();

    // The root is the start of the tree and has no parent to list.
    QCOMPARE(views.search->parentsView()->rowCount(), 0);
    QTableWidget* current = views.search->currentView();
    QCOMPARE(current->rowCount(), 1);
    QCOMPARE(cellText(current, 0, WidgetChildren::storeIdColumn), QString::number(root));
    QCOMPARE(cellText(current, 0, WidgetChildren::unknownColumn),
             QStringLiteral("%1 ").arg(nodeDataOf(root).unknownChildren));
    QCOMPARE(cellText(current, 0, WidgetChildren::bcuColumn), QStringLiteral("%1 ").arg(smallestUnknownCount(root)));
    QCOMPARE(cellBackground(current, 0, WidgetChildren::positionColumn), blue);

    QTableWidget* children = views.search->childrenView();
    const std::vector<int> ids = childrenOf(root);
    QCOMPARE(children->rowCount(), static_cast<int>(ids.size()));
    for (int row = 0; row < children->rowCount(); ++row) {
        // Rows stand in the order in which the store lists the children, so the row number also
        // indexes ids.
        const NodeData data = nodeDataOf(ids[row]);
        QCOMPARE(cellText(children, row, WidgetChildren::storeIdColumn), QString::number(ids[row]));
        QCOMPARE(cellText(children, row, WidgetChildren::unknownColumn), QStringLiteral("%1 ").arg(data.unknownChildren));
        const int smallest = smallestUnknownCount(ids[row]);
        // The helper returns either -1 or a positive number, so "below 1" means that there is no
        // candidate. A child whose own unknown children have counts 7 and 4 shows "4 ", one not
        // yet expanded shows "?".
        QCOMPARE(cellText(children, row, WidgetChildren::bcuColumn),
                 smallest < 1 ? QStringLiteral("?") : QStringLiteral("%1 ").arg(smallest));
        // Solved rows are left out here because their gray background replaces these colours.
        if (!data.known) {
            QCOMPARE(cellBackground(children, row, WidgetChildren::unknownColumn), colorForCount(data.unknownChildren));
            QCOMPARE(cellBackground(children, row, WidgetChildren::bcuColumn), colorForCount(smallest));
        }
        const bool onBranch = ids[row] == branch[1];
        if (!data.known)
            QCOMPARE(cellBackground(children, row, WidgetChildren::positionColumn),
                     onBranch ? blue : colorFromName("transparent"));
        auto* drawing = qobject_cast<DisplayGameWidget*>(children->cellWidget(row, WidgetChildren::positionColumn));
        QCOMPARE(drawing->isActive(), game == "Cram");
        const QString position = QString::fromStdString(positionTextOf(ids[row]));
        QCOMPARE(cellText(children, row, WidgetChildren::positionColumn), game == "Cram" ? QString() : position);
    }
    // Only the child on the branch has been expanded: it is the most promising one.
    const int branchRow = rowOfId(children, branch[1]);
    // The current item marks the row that was scrolled to, and it must be set without selecting
    // anything.
    QCOMPARE(children->currentItem(), children->item(branchRow, WidgetChildren::unknownColumn));
    QVERIFY(children->selectedItems().isEmpty());
    // The flag is down after the update; the press on the current node's row below raises it again
    // for the next one.
    QVERIFY(!views.search->scrollsToBest());

    pressCell(current, 0, WidgetChildren::bcuColumn);
    QVERIFY(views.search->scrollsToBest());
}

void WidgetChildrenTest::withoutAPromisingChildTheParentsAreScrolled()
{
    ShownViews views;
    ComputationDriver driver;
    startPaused(driver, views, "Alpha-beta", 4);
    const std::vector<int> branch = ComputationDriver::branch();
    // The end of the branch has no expanded children, so no count can be shown and no child is
    // worth scrolling to. The parent's row becomes the current item instead: with a branch of four
    // nodes, the view shows branch[3] and its parent is branch[2].
    const int deepest = branch.back();
    views.search->showNode(deepest);
    views.search->update_display();
    QCOMPARE(cellText(views.search->currentView(), 0, WidgetChildren::bcuColumn), QStringLiteral("?"));
    QTableWidget* parents = views.search->parentsView();
    QCOMPARE(parents->rowCount(), 1);
    QCOMPARE(cellText(parents, 0, WidgetChildren::storeIdColumn), QString::number(branch[branch.size() - 2]));
    QCOMPARE(parents->currentItem(), parents->item(0, WidgetChildren::unknownColumn));
    QVERIFY(!views.search->scrollsToBest());

    // A child never expanded is a leaf of the stored tree.
    const std::vector<int> siblings = childrenOf(branch[1]);
    // Any child of branch[1] that is not on the branch will do, as the depth-first search has not
    // gone into it yet.
    const auto leaf = std::find_if(siblings.begin(), siblings.end(), [&](int id) { return id != branch[2]; });
    QVERIFY(leaf != siblings.end());
    views.search->showNode(*leaf);
    views.search->update_display();
    QCOMPARE(views.search->childrenView()->rowCount(), 0);
}

void WidgetChildrenTest::storeIdPressRequestsTheChild_data()
{
    QTest::addColumn<QString>("traversal");
    QTest::newRow("depth-first") << "Alpha-beta";
    QTest::newRow("proof numbers") << "PN-Search";
}

// A press on a child's store id makes the engine compute it next: the branch is
// rebuilt through it, and proof-number search marks it as its target.
void WidgetChildrenTest::storeIdPressRequestsTheChild()
{
    QFETCH(QString, traversal);
    ShownViews views;
    ComputationDriver driver;
    startPaused(driver, views, traversal.toStdString(), 3);
    const std::vector<int> branch = ComputationDriver::branch();
    const int root = branch[0];
    views.search->showNode(root);
    views.search->update_display();
    QTableWidget* children = views.search->childrenView();
    int chosen = -1;
    // Goes up from the last row and stops after one press. The child on the branch is skipped
    // because finding it there afterwards would prove nothing, and solved children because they
    // ignore presses.
    for (int row = children->rowCount() - 1; row >= 0 && chosen < 0; --row) {
        const int id = cellText(children, row, WidgetChildren::storeIdColumn).toInt();
        if (id != branch[1] && !nodeDataOf(id).known) {
            chosen = id;
            pressCell(children, row, WidgetChildren::storeIdColumn);
        }
    }
    QVERIFY(chosen >= 0);
    // A press on the store id leaves a request without moving the view.
    QCOMPARE(views.search->currentNodeId(), root);
    // One turn is enough for the engine to pick up the request and rebuild the branch.
    QVERIFY(driver.runTurns(1));

    const std::vector<int> after = ComputationDriver::branch();
    QVERIFY(after.size() >= 2);
    QCOMPARE(after[0], root);
    QCOMPARE(after[1], chosen);
    // The chosen node is now on the branch as well, so green here also shows that the target's
    // colour wins over the branch's blue. Each view needs its own update before its cells are
    // read.
    if (traversal == "PN-Search") {
        views.trace->update_display();
        QCOMPARE(cellBackground(views.trace->branchTable(), 1, WidgetTrace::positionColumn), lightGreen);
        views.search->update_display();
        QCOMPARE(cellBackground(children, rowOfId(children, chosen), WidgetChildren::positionColumn), lightGreen);
    }
}

void WidgetChildrenTest::otherPressesWalkTheTree()
{
    ShownViews views;
    ComputationDriver driver;
    startPaused(driver, views, "Alpha-beta", 4);
    const std::vector<int> branch = ComputationDriver::branch();
    views.search->showNode(branch[0]);
    views.search->update_display();
    // Any column but the store id walks: here down to a child, further on up to a parent. Both
    // directions are checked with the engine held, so nothing but the test takes the request.
    pressCell(views.search->childrenView(), rowOfId(views.search->childrenView(), branch[1]),
              WidgetChildren::cellsColumn);
    QCOMPARE(views.search->currentNodeId(), branch[1]);
    QVERIFY(views.search->scrollsToBest());
    views.search->update_display();
    QCOMPARE(cellText(views.search->currentView(), 0, WidgetChildren::storeIdColumn), QString::number(branch[1]));

    pressCell(views.search->parentsView(), 0, WidgetChildren::positionColumn);
    QCOMPARE(views.search->currentNodeId(), branch[0]);
    // -1 means that no request is waiting: walking must not disturb the order of the computation.
    QCOMPARE(ComputationControl::instance().takeRequestedNode(), -1);
    // The last press left the view on the root, which has no parents, so the child is shown again
    // to provide a row to press.
    views.search->showNode(branch[1]);
    views.search->update_display();
    pressCell(views.search->parentsView(), 0, WidgetChildren::storeIdColumn);
    QCOMPARE(ComputationControl::instance().takeRequestedNode(), branch[0]);
    QCOMPARE(views.search->currentNodeId(), branch[1]);
}

void WidgetChildrenTest::solvedChildrenAreGrayAndIgnorePresses()
{
    ShownViews views;
    ComputationDriver driver;
    startPaused(driver, views, "Alpha-beta", 2);
    QVERIFY(driver.runUntil([] { return branchNodeWithSolvedChild() >= 0; }));
    // The engine has stood still since the condition was met, so asking again finds the same node.
    const int parent = branchNodeWithSolvedChild();
    views.search->showNode(parent);
    views.search->update_display();
    QTableWidget* children = views.search->childrenView();
    const std::vector<int> ids = childrenOf(parent);
    // The position in the list serves as the row number. A match is certain, since the parent was
    // picked for having a solved child.
    const int solved = static_cast<int>(std::find_if(ids.begin(), ids.end(), [](int id) { return nodeDataOf(id).known; })
                                        - ids.begin());
    for (int column = 0; column < WidgetChildren::columnCount; ++column)
        QCOMPARE(cellBackground(children, solved, column), gray);
    // One column that would request the node and one that would walk to it: on a solved row
    // neither may have an effect.
    for (int column : {int(WidgetChildren::storeIdColumn), int(WidgetChildren::cellsColumn)}) {
        pressCell(children, solved, column);
        QCOMPARE(views.search->currentNodeId(), parent);
        QCOMPARE(ComputationControl::instance().takeRequestedNode(), -1);
    }
}

// A child decided by one of its children keeps the count of those it never needed, which
// can be the smallest: the view scrolls to the unknown child with the fewest, never to it.
void WidgetChildrenTest::theMostPromisingChildIsNeverASolvedOne()
{
    ShownViews views;
    ComputationDriver driver;
    startPaused(driver, views, "Alpha-beta", 2);
    // The run must reach a node where a wrong choice is possible: a solved child that still has a
    // count, next to an expanded one on the branch.
    QVERIFY(driver.runUntil([] { return branchNodeWithEarlySolvedChild() >= 0; }));
    const int parent = branchNodeWithEarlySolvedChild();
    views.search->showNode(parent);
    views.search->update_display();
    QTableWidget* children = views.search->childrenView();
    // Without a current item there would be no row to read the id from.
    QVERIFY(children->currentItem());
    const int current = cellText(children, children->currentRow(), WidgetChildren::storeIdColumn).toInt();
    QVERIFY(!nodeDataOf(current).known);
    // The count is compared, not the id, because several children may share the smallest one. With
    // a solved child at 2 and unknown ones at 5 and 9, the current row must be one with 5.
    QCOMPARE(nodeDataOf(current).unknownChildren, smallestUnknownCount(parent));
}

void WidgetChildrenTest::currentTableGrowsToItsDrawing()
{
    ShownViews views;
    ComputationDriver driver;
    startPaused(driver, views, "Alpha-beta", 2);
    views.search->showNode(NodeStore::instance().getRootId());
    views.search->update_display();
    QTableWidget* current = views.search->currentView();
    auto* drawing = qobject_cast<DisplayGameWidget*>(current->cellWidget(0, WidgetChildren::positionColumn));
    QVERIFY(drawing && drawing->isActive());
    QCOMPARE(drawing->positionText(), positionTextOf(NodeStore::instance().getRootId()));
    QVERIFY(cellText(current, 0, WidgetChildren::positionColumn).isEmpty());
    QVERIFY(drawing->drawingHeight() + 33 > 50);
    // Both heights follow from the drawing by fixed margins: a drawing 60 pixels high gives a row
    // of 68 and a table of 93. Changing the row's margin or the table's in the view means changing
    // it here too.
    QCOMPARE(current->height(), drawing->drawingHeight() + 33);
    QCOMPARE(current->rowHeight(0), drawing->drawingHeight() + 8);
}

QTEST_MAIN(WidgetChildrenTest)
#include "widget_children_test.moc"
